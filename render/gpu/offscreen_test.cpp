// Frames drawn on software Vulkan and software OpenGL ES, read back and
// probed, and compared with the reference rasteriser, the committed pictures
// and each other.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "base/temporary_folder_for_tests.hpp"
#include "render/gpu/renderer.hpp"
#include "render/gpu/testing/offscreen.hpp"
#include "render/icons.hpp"

namespace morvalet::render {
namespace {

using testing::Rgba;

// Builds an untextured quad from its centre, size, corner radius, colour and clip. The clip is
// read as left, top, right, bottom. The quad starts value-initialised, so `kind` and the texture
// coordinates stay zero unless a caller sets them, as the glyph test does.
Instance solid(float cx, float cy, float w, float h, float radius, Color c, const float clip[4]) {
    Instance q{};
    q.center[0] = cx;
    q.center[1] = cy;
    q.size[0] = w;
    q.size[1] = h;
    q.direction[0] = 1;
    q.color[0] = c.r;
    q.color[1] = c.g;
    q.color[2] = c.b;
    q.color[3] = c.a;
    for (int i = 0; i < 4; ++i) q.clip[i] = clip[i];
    q.corner_radius = radius;
    return q;
}

// The reference scenes: every icon at 16 px, a label, and a mixed scene of
// rounded, fractional and clipped quads with text in the three styles.
void icon_sheet(Painter& p) {
    // Lays the icons out 12 per row on a 20 px pitch with a 2 px inset. Icon 13 lands at x = 1 *
    // 20 + 2 = 22 and y = 1 * 20 + 2 = 22.
    int i = 0;
    for (const Icon* icon : icons::all()) {
        p.draw_icon(*icon, {float(i % 12 * 20 + 2), float(i / 12 * 20 + 2), 16, 16}, {1, 1, 1, 1});
        ++i;
    }
}

void tracks_label(Painter& p) {
    p.fill_rect({0, 0, 48, 16}, {0.12f, 0.12f, 0.14f, 1}, 0);
    p.draw_text("Tracks", {2, 0, 46, 16}, TextStyle::Ui, {0.9f, 0.9f, 0.92f, 1}, 11);
}

void mixed_scene(Painter& p) {
    p.fill_rect({0, 0, 200, 120}, {0.1f, 0.1f, 0.12f, 1}, 0);
    p.fill_rect({4.3f, 4.7f, 60.5f, 30.2f}, {0.8f, 0.2f, 0.3f, 0.9f}, 6);
    {
        // The clip holds until the end of the block. The fill below spans y 30 to 70 but shows
        // only from 40 to 60.
        ClipScope clip(p, {10, 40, 50.5f, 20});
        p.fill_rect({0, 30, 100, 40}, {0.2f, 0.6f, 0.9f, 0.5f}, 12);
        p.draw_text("clipped text", {12, 40, 100, 20}, TextStyle::Ui, {1, 1, 1, 1}, 13);
    }
    p.draw_text("0.371 dB", {70, 4, 80, 16}, TextStyle::Mono, {0.9f, 0.9f, 0.5f, 1}, 11);
    p.draw_text("Display", {70, 20, 90, 30}, TextStyle::Display, {0.3f, 0.3f, 0.3f, 1}, 22);
    p.draw_icon(icons::settings_sliders, {4, 70, 24, 24}, {0.7f, 0.7f, 0.7f, 1});
    p.draw_icon(icons::transport_record, {32, 70, 24, 24}, {0.9f, 0.1f, 0.1f, 0.8f});
}

using testing::Backend;

// On failure this records a non-fatal error naming the backend and returns an empty frame, so the
// test goes on to its own checks.
testing::OffscreenFrame frame_on(Backend backend, std::uint32_t w, std::uint32_t h, float scale,
                                 const std::function<void(Painter&)>& draw) {
    auto drawn = testing::render_offscreen(backend, w, h, scale, draw);
    if (!drawn) ADD_FAILURE() << testing::backend_name(backend) << ": " << drawn.error();
    return drawn ? std::move(*drawn) : testing::OffscreenFrame{};
}

// Every case runs on each backend.
struct Offscreen : ::testing::TestWithParam<Backend> {
    testing::OffscreenFrame frame(std::uint32_t w, std::uint32_t h, float scale,
                                  const std::function<void(Painter&)>& draw) {
        return frame_on(GetParam(), w, h, scale, draw);
    }
};

// With no draw function, a 16x8 frame is 16 * 8 * 4 = 512 bytes, and each byte must be 0.
TEST_P(Offscreen, AnEmptyFrameIsTransparentBlack) {
    auto f = frame(16, 8, 1, {});
    ASSERT_EQ(f.gpu.pixels.size(), 16u * 8 * 4);
    for (auto byte : f.gpu.pixels) ASSERT_EQ(byte, 0);
}

TEST_P(Offscreen, ARadiusLargerThanTheQuadMakesACapsule) {
    // A radius of 50 exceeds half the 10 px height. The quad spans x 10 to 30 and y 5 to 15, and
    // its ends become half-discs.
    auto f = frame(40, 20, 1, [](Painter& p) { p.fill_rect({10, 5, 20, 10}, {1, 1, 1, 1}, 50); });
    EXPECT_EQ(f.gpu.at(10, 5)[3], 0);   // the corners are cut
    EXPECT_EQ(f.gpu.at(29, 14)[3], 0);
    for (std::uint32_t x = 10; x < 30; ++x) EXPECT_GT(f.gpu.at(x, 10)[3], 100) << x;  // the centre row reaches the ends
    EXPECT_EQ(f.gpu.at(20, 10), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(f.gpu.at(20, 5), (Rgba{255, 255, 255, 255}));  // straight top edge on whole pixels
    EXPECT_EQ(f.gpu.at(20, 4)[3], 0);
    EXPECT_LE(testing::largest_difference(f.gpu, f.reference), 2);
}

TEST_P(Offscreen, ClipRectanglesCoverPerPixel) {
    auto f = frame(20, 4, 1, [](Painter& p) {
        const float empty[4] = {10, 0, 10, 4};  // right ≤ left: no fragments
        // Red would show only if the empty clip let fragments through.
        p.instances.push_back(solid(10, 2, 20, 4, 0, {1, 0, 0, 1}, empty));
        const float fractional[4] = {0, 0, 10.25f, 4};
        // Green covers x 0 to 20 but is clipped at 10.25. Pixel 10 spans 10 to 11, so it keeps
        // about 255 / 4 ≈ 64 of alpha.
        p.instances.push_back(solid(10, 2, 20, 4, 0, {0, 1, 0, 1}, fractional));
    });
    EXPECT_EQ(f.gpu.at(9, 1), (Rgba{0, 255, 0, 255}));
    // The pixel whose centre is 0.25 px outside the clip edge keeps a quarter.
    EXPECT_NEAR(f.gpu.at(10, 1)[3], 64, 1);
    EXPECT_EQ(f.gpu.at(11, 1), (Rgba{0, 0, 0, 0}));
    EXPECT_LE(testing::largest_difference(f.gpu, f.reference), 2);
}

// Runs once with light text and once with dark text. A 256-texel ramp of coverage 0 to 255 goes
// into the atlas, and the quad samples it as a glyph. The atlas coordinates are divided by 2048 to
// make them normalised.
TEST_P(Offscreen, GlyphCoverageIsRaisedForLightTextOnly) {
    for (Color color : {Color{1, 1, 1, 1}, Color{0.2f, 0.2f, 0.2f, 1}}) {
        auto f = frame(256, 1, 1, [&](Painter& p) {
            std::vector<std::uint8_t> ramp(256);
            for (int i = 0; i < 256; ++i) ramp[i] = static_cast<std::uint8_t>(i);
            auto at = p.renderer.atlas.insert(256, 1, ramp);
            // A fatal assertion inside the lambda returns only from the lambda.
            ASSERT_TRUE(at);
            const float clip[4] = {0, 0, 256, 1};
            Instance q = solid(128, 0.5f, 256, 1, 0, color, clip);
            q.kind = 1;
            q.texture_coordinates[0] = at->x / 2048.0f;
            q.texture_coordinates[1] = at->y / 2048.0f;
            q.texture_coordinates[2] = (at->x + 256) / 2048.0f;
            q.texture_coordinates[3] = (at->y + 1) / 2048.0f;
            p.instances.push_back(q);
        });
        float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
        // For white, the luminance is 1, the factor is 0.8 + 0.62 = 1.42 and the exponent is about
        // 0.704, so x = 128 expects about 157. For grey 0.2, the factor is 0.924, max raises it to
        // 1, and coverage passes through unchanged.
        float exponent = 1 / std::max(1.0f, 0.8f + 0.62f * luminance);
        for (std::uint32_t x = 0; x < 256; ++x) {
            float expected = std::pow(x / 255.0f, exponent) * 255;
            ASSERT_NEAR(f.gpu.at(x, 0)[3], expected, 1.01) << x << " in " << color.r;
        }
        EXPECT_LE(testing::largest_difference(f.gpu, f.reference), 2);
    }
}

TEST_P(Offscreen, SeventyThousandInstancesDrawTheLast) {
    // Draws 70,000 one-pixel quads row by row, 300 per row. The last one is at x = 69,999 % 300 =
    // 99, y = 233, so rows 234 to 239 are never touched.
    auto f = frame(300, 240, 1, [](Painter& p) {
        for (int i = 0; i < 70'000; ++i)
            p.fill_rect({float(i % 300), float(i / 300), 1, 1}, i == 69'999 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1}, 0);
    });
    EXPECT_EQ(f.instances.size(), 70'000u);
    EXPECT_EQ(f.gpu.at(69'999 % 300, 69'999 / 300), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(f.gpu.at(0, 0), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(f.gpu.at(299, 239), (Rgba{0, 0, 0, 0}));
    auto renderer = testing::offscreen_renderer(GetParam());
    ASSERT_TRUE(renderer);
    // 131,072 is 2^17, which is above the 70,000 just drawn.
    EXPECT_EQ((*renderer)->instance_capacity, 131'072u);
}

TEST_P(Offscreen, PicturesMatchTheReferenceRasteriserAndTheCommittedReferences) {
    base::testing::TemporaryFolder scratch;
    const std::string references = MORVALET_SOURCE_DIR "/render/testdata";
    auto icons = frame(240, 120, 1, icon_sheet);
    EXPECT_LE(testing::largest_difference(icons.gpu, icons.reference), 2);
    // Besides staying within 2 of the reference rasteriser, each picture is compared with a
    // committed PNG, and the test expects a count of 0.
    auto differing = testing::check_reference(icons.gpu, references, "icons-16.png", scratch.path(), 1);
    ASSERT_TRUE(differing) << differing.error();
    EXPECT_EQ(*differing, 0);

    auto label = frame(48, 16, 1, tracks_label);
    EXPECT_LE(testing::largest_difference(label.gpu, label.reference), 2);
    differing = testing::check_reference(label.gpu, references, "label-tracks-11.png", scratch.path(), 1);
    ASSERT_TRUE(differing) << differing.error();
    EXPECT_EQ(*differing, 0);
}

TEST_P(Offscreen, AMixedSceneAgreesWithTheReferenceRasteriser) {
    for (float scale : {1.0f, 1.25f, 2.0f}) {
        auto f = frame(200, 120, scale, mixed_scene);
        EXPECT_GE(f.instances.size(), 20u);
        // When the variable is set, each picture is written to that folder as mixed-100, mixed-125
        // and mixed-200. The write result is ignored.
        if (const char* keep = std::getenv("MORVALET_KEEP_PICTURES"))
            (void)testing::write_png(std::string(keep) + "/mixed-" + std::to_string(int(scale * 100)) + ".png", f.gpu);
        EXPECT_LE(testing::largest_difference(f.gpu, f.reference), 2) << "at scale " << scale;
    }
}

// A weak pointer watches the device. After the test drops its own device, texture and view
// pointers, the device must live on while the renderer exists and expire once the renderer goes.
TEST_P(Offscreen, TheDeviceGoesWithItsLastObject) {
    auto device = testing::open_offscreen_device(GetParam());
    ASSERT_TRUE(device) << device.error();
    std::weak_ptr<graphics::Device> watch = *device;
    auto renderer = Renderer::create(*device, graphics::TextureFormat::Rgba8Unorm);
    ASSERT_TRUE(renderer);
    auto texture = (*device)->create_texture({"target", 8, 8, 1, 1, 1, graphics::TextureFormat::Rgba8Unorm,
                                              graphics::usage::render_attachment | graphics::usage::copy_source});
    ASSERT_TRUE(texture);
    auto view = (*device)->create_view(*texture);
    ASSERT_TRUE((*renderer)->draw_frame(**view, 8, 8, 1, [](Painter& p) { p.fill_rect({0, 0, 4, 4}, {1, 1, 1, 1}, 0); }));
    auto texels = graphics::read_back_texture(**device, **texture);
    ASSERT_TRUE(texels);
    // Byte 3 is the alpha of pixel (0, 0), inside the filled 4x4 corner.
    EXPECT_EQ((*texels)[3], 255);
    // The atlas cannot be read back: it is not a colour target.
    EXPECT_FALSE(graphics::read_back_texture(**device, *(*renderer)->atlas_texture));
    device->reset();
    texture->reset();
    view->reset();
    EXPECT_FALSE(watch.expired());  // the renderer still holds it
    renderer->reset();
    EXPECT_TRUE(watch.expired());
}

TEST(OffscreenBackends, DrawTheReferenceScenesAlike) {
    struct Scene {
        const char* name;
        std::uint32_t width, height;
        float scale;
        void (*draw)(Painter&);
    };
    // The frame size grows with the scale, so the mixed scene is 200x120 at 1, 250x150 at 1.25 and
    // 400x240 at 2.
    const Scene scenes[] = {{"icons", 240, 120, 1, icon_sheet},
                            {"label", 48, 16, 1, tracks_label},
                            {"mixed", 200, 120, 1, mixed_scene},
                            {"mixed", 250, 150, 1.25f, mixed_scene},
                            {"mixed", 400, 240, 2, mixed_scene}};
    for (const Scene& scene : scenes) {
        auto vulkan = frame_on(Backend::Vulkan, scene.width, scene.height, scene.scale, scene.draw);
        auto gles = frame_on(Backend::Gles, scene.width, scene.height, scene.scale, scene.draw);
        // Vulkan and GL ES must agree within 2 per channel, and GL ES must also agree with the
        // reference rasteriser.
        EXPECT_LE(testing::largest_difference(vulkan.gpu, gles.gpu), 2) << scene.name << " at " << scene.scale;
        EXPECT_LE(testing::largest_difference(gles.gpu, gles.reference), 2) << scene.name << " at " << scene.scale;
    }
}

// Each parameterised case runs once per backend and is named by backend_name.
INSTANTIATE_TEST_SUITE_P(Backends, Offscreen, ::testing::Values(Backend::Vulkan, Backend::Gles),
                         [](const ::testing::TestParamInfo<Backend>& info) { return testing::backend_name(info.param); });

}  // namespace
}  // namespace morvalet::render
