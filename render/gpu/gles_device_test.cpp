// What only the OpenGL ES backend does: compiling its shader at run time,
// labelling its objects and refusing what GL ES cannot draw.
#include "render/gpu/gles_device.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "render/gpu/renderer.hpp"
#include "render/gpu/testing/offscreen.hpp"

namespace morvalet::graphics {
namespace {

// Opens an offscreen device on the GL ES backend. EXPECT_TRUE records a non-fatal failure with the
// open error, and a null pointer comes back so that each test's own ASSERT_TRUE(device) stops it.
std::shared_ptr<Device> gles_device() {
    auto device = render::testing::open_offscreen_device(render::testing::Backend::Gles);
    EXPECT_TRUE(device) << device.error();
    return device ? *device : nullptr;
}

// A fragment stage that compiles on its own and writes opaque white, so that in the first case
// only the vertex stage can fail.
constexpr const char* fragment = "#version 300 es\nprecision highp float;\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";

// A vertex stage that names an undeclared value makes module creation fail with kind Failed. Its
// detail names the stage, the module's label and the compiler log, which must mention the bad
// name. Then come a link failure and a module without GL ES sources, and after all three the same
// device must still draw.
TEST(GlesDevice, AShaderThatFailsGivesItsLogAndTheDeviceGoesOn) {
    auto device = gles_device();
    ASSERT_TRUE(device);
    // The fields are, in order: label, vertex SPIR-V, fragment SPIR-V (both empty here), then the
    // GL ES vertex and fragment sources.
    auto broken = device->create_shader_module(
        {"broken shader", {}, {}, "#version 300 es\nvoid main() { gl_Position = no_such_value; }\n", fragment});
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().kind, GpuError::Kind::Failed);
    EXPECT_NE(broken.error().detail.find("the vertex stage of \"broken shader\" did not compile: "), std::string::npos)
        << broken.error().detail;
    EXPECT_NE(broken.error().detail.find("no_such_value"), std::string::npos) << broken.error().detail;

    // Stages that compile but do not fit together fail at the link.
    auto unmatched = device->create_shader_module(
        {"unmatched", {}, {}, "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n",
         "#version 300 es\nprecision highp float;\nin vec4 missing;\nout vec4 c;\nvoid main() { c = missing; }\n"});
    // Each stage compiles alone, so the module is made. The fragment input `missing`, which no
    // vertex stage writes, only shows up when the pipeline links the two.
    ASSERT_TRUE(unmatched) << describe(unmatched.error());
    RenderPipelineDescriptor pipeline;
    pipeline.label = "unmatched pipeline";
    pipeline.shader = unmatched->get();
    pipeline.buffers = {render::instance_layout()};
    auto linked = device->create_render_pipeline(pipeline);
    ASSERT_FALSE(linked);
    EXPECT_NE(linked.error().detail.find("\"unmatched pipeline\" did not link: "), std::string::npos)
        << linked.error().detail;

    // A shader without its GL ES form is refused before GL sees it.
    auto spirv_only = device->create_shader_module({"spir-v only", {}, {}, {}, {}});
    ASSERT_FALSE(spirv_only);
    EXPECT_EQ(spirv_only.error().kind, GpuError::Kind::Unsupported);

    auto renderer = render::Renderer::create(device, TextureFormat::Rgba8Unorm);
    ASSERT_TRUE(renderer) << describe(renderer.error());
    auto texture = device->create_texture(
        {"target", 4, 4, 1, 1, 1, TextureFormat::Rgba8Unorm, usage::render_attachment | usage::copy_source});
    ASSERT_TRUE(texture);
    auto view = device->create_view(*texture);
    // A 4x4 frame at scale 1 fills x 0 to 2 over the full height with opaque red.
    ASSERT_TRUE((*renderer)->draw_frame(**view, 4, 4, 1,
                                        [](render::Painter& p) { p.fill_rect({0, 0, 2, 4}, {1, 0, 0, 1}, 0); }));
    // Read back as RGBA8 rows of 4 pixels, 16 bytes each: pixel (x, y) channel c sits at (y * 4 +
    // x) * 4 + c, so pixel (3, 0) alpha is 3 * 4 + 3 = 15.
    auto texels = read_back_texture(*device, **texture);
    ASSERT_TRUE(texels);
    EXPECT_EQ((*texels)[0], 255);  // top left drawn
    EXPECT_EQ((*texels)[3 * 4 + 3], 0);  // top right left clear
}

// Each GL object the renderer makes is checked for its label, read back with gles_object_label.
// The instance buffer is checked only after reserve_instances(70'000), so the buffer the renderer
// holds after that call must still carry "instances".
TEST(GlesDevice, ObjectsCarryTheirLabels) {
    auto device = gles_device();
    ASSERT_TRUE(device);
    auto made = render::Renderer::create(device, TextureFormat::Rgba8Unorm);
    ASSERT_TRUE(made);
    render::Renderer& r = **made;
    EXPECT_EQ(gles_object_label(*r.atlas_texture), "glyph atlas");
    EXPECT_EQ(gles_object_label(*r.viewport), "viewport");
    EXPECT_EQ(gles_object_label(*r.sampler), "atlas sampler");
    EXPECT_EQ(gles_object_label(*r.pipeline), "quad pipeline");
    ASSERT_TRUE(r.reserve_instances(70'000));
    EXPECT_EQ(gles_object_label(*r.instance_buffer), "instances");
    EXPECT_EQ(gles_object_label(*r.bind_group), std::nullopt);  // GL has no such object
}

// The device and renderer are made on another thread, and that thread releases the GL ES context
// before it ends. A GL context can be current on only one thread at a time, so the main thread can
// then make a texture and draw with the same device.
TEST(GlesDevice, ADeviceMadeOnOneThreadDrawsOnAnother) {
    std::shared_ptr<Device> device;
    std::unique_ptr<render::Renderer> renderer;
    // Captured by reference. The join makes the thread's writes to `device` and `renderer` visible
    // before the asserts read them.
    std::thread opener([&] {
        device = gles_device();
        // Returning here leaves `device` null, so the ASSERT_TRUE after the join fails.
        if (!device) return;
        auto made = render::Renderer::create(device, TextureFormat::Rgba8Unorm);
        if (made) renderer = std::move(*made);
        release_gles_context(*device);
    });
    opener.join();
    ASSERT_TRUE(device);
    ASSERT_TRUE(renderer);
    auto texture = device->create_texture(
        {"target", 2, 2, 1, 1, 1, TextureFormat::Rgba8Unorm, usage::render_attachment | usage::copy_source});
    ASSERT_TRUE(texture) << describe(texture.error());
    auto view = device->create_view(*texture);
    // Fills the whole 2x2 target with opaque green. Byte 1 is the green channel of pixel (0, 0).
    ASSERT_TRUE(renderer->draw_frame(**view, 2, 2, 1, [](render::Painter& p) { p.fill_rect({0, 0, 2, 2}, {0, 1, 0, 1}, 0); }));
    auto texels = read_back_texture(*device, **texture);
    ASSERT_TRUE(texels);
    EXPECT_EQ((*texels)[1], 255);
}

TEST(GlesDevice, RefusesWhatGlEsCannotDraw) {
    auto device = gles_device();
    ASSERT_TRUE(device);
    // The descriptor fields are: label, width, height, layers, mip levels, sample count, format
    // and usage.
    auto bgra = device->create_texture({"bgra", 4, 4, 1, 1, 1, TextureFormat::Bgra8Unorm, usage::render_attachment});
    ASSERT_FALSE(bgra);
    EXPECT_EQ(bgra.error().kind, GpuError::Kind::Unsupported);
    // Two layers in an otherwise plain 4x4 RGBA8 texture are refused as Unsupported.
    auto layered = device->create_texture({"layered", 4, 4, 2, 1, 1, TextureFormat::Rgba8Unorm, usage::texture_binding});
    ASSERT_FALSE(layered);
    EXPECT_EQ(layered.error().kind, GpuError::Kind::Unsupported);

    auto atlas = device->create_texture({"atlas", 8, 8, 1, 1, 1, TextureFormat::R8Unorm,
                                         usage::copy_destination | usage::texture_binding});
    ASSERT_TRUE(atlas);
    std::vector<std::uint8_t> short_bytes(8 * 7);
    // An 8x8 R8 texture at 8 bytes per row needs 64 bytes. Here only 8 * 7 = 56 bytes are given,
    // so the write fails.
    EXPECT_FALSE(device->write_texture(**atlas, short_bytes, 8, 8));
    auto buffer = device->create_buffer({"small", 16, usage::uniform | usage::copy_destination, false});
    ASSERT_TRUE(buffer);
    std::vector<std::uint8_t> bytes(12);
    // The buffer is 16 bytes. Writing 12 bytes at offset 4 ends exactly at 16 and succeeds.
    // Writing them at offset 8 would end at 20, so that write fails.
    EXPECT_TRUE(device->write_buffer(**buffer, 4, bytes));
    EXPECT_FALSE(device->write_buffer(**buffer, 8, bytes));
}

}  // namespace
}  // namespace morvalet::graphics
