// What the renderer asks of the GPU, seen through the recording backend.
#include "render/gpu/renderer.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "render/gpu/recording_device.hpp"
#include "render/icons.hpp"

namespace morvalet::render {
namespace {

using namespace graphics;

// A renderer built on a recording device for Bgra8Unorm targets, with a 64×32 render-attachment
// surface view.
struct RecordingTest : ::testing::Test {
    std::shared_ptr<RecordingDevice> gpu = std::make_shared<RecordingDevice>();
    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<TextureView> target;

    void SetUp() override {
        auto made = Renderer::create(gpu, TextureFormat::Bgra8Unorm);
        ASSERT_TRUE(made);
        renderer = std::move(*made);
        auto texture = gpu->create_texture({"surface", 64, 32, 1, 1, 1, TextureFormat::Bgra8Unorm, usage::render_attachment});
        target = *gpu->create_view(*texture);
        // Cleared so each test's log starts with its own calls rather than the creation sequence.
        gpu->log.clear();
    }
};

// Uses a fresh device so that the creation calls are the only log entries, in the order create
// makes them.
TEST_F(RecordingTest, CreatesItsObjectsInOrderWithTheirLabels) {
    auto fresh = std::make_shared<RecordingDevice>();
    ASSERT_TRUE(Renderer::create(fresh, TextureFormat::Rgba8Unorm));
    const std::vector<std::string> expected = {
        "create_shader_module morvalet quad shader",
        "create_buffer viewport",
        "write_buffer viewport 0 16",
        "create_texture glyph atlas",
        "create_view glyph atlas",
        "create_sampler atlas sampler",
        "create_bind_group_layout frame bindings",
        "create_bind_group frame bindings",
        "create_pipeline_layout quad pipeline layout",
        "create_render_pipeline quad pipeline",
        "create_buffer instances",
    };
    EXPECT_EQ(fresh->log, expected);

    // Two buffers: the 16-byte viewport uniform and the instance buffer.
    ASSERT_EQ(fresh->buffers.size(), 2u);
    EXPECT_EQ(fresh->buffers[0].size, 16u);
    EXPECT_EQ(fresh->buffers[0].usage, usage::uniform | usage::copy_destination);
    // 65,536 instances × 80-byte stride = 5,242,880 bytes.
    EXPECT_EQ(fresh->buffers[1].size, 5'242'880u);
    EXPECT_EQ(fresh->buffers[1].usage, usage::vertex | usage::copy_destination);
    EXPECT_FALSE(fresh->buffers[1].mapped_at_creation);
    Renderer* r = nullptr;
    // A second renderer on the same device. Its viewport, read back through contents, shows the
    // initial {1, 1, 0, 0} that create writes.
    auto again = Renderer::create(fresh, TextureFormat::Rgba8Unorm);
    r = again->get();
    float viewport[4];
    std::memcpy(viewport, RecordingDevice::contents(*r->viewport).data(), sizeof viewport);
    EXPECT_EQ(viewport[0], 1.0f);
    EXPECT_EQ(viewport[1], 1.0f);
    EXPECT_EQ(viewport[2], 0.0f);
    EXPECT_EQ(viewport[3], 0.0f);
    // The CPU list reserves the same initial capacity as the GPU buffer.
    EXPECT_EQ(r->instances.capacity(), 65'536u);

    // textures[0] is the atlas, the first texture that create makes.
    const TextureDescriptor& atlas = fresh->textures[0];
    EXPECT_EQ(atlas.width, 2048u);
    EXPECT_EQ(atlas.height, 2048u);
    EXPECT_EQ(atlas.layers, 1u);
    EXPECT_EQ(atlas.mip_levels, 1u);
    EXPECT_EQ(atlas.sample_count, 1u);
    EXPECT_EQ(atlas.format, TextureFormat::R8Unorm);
    EXPECT_EQ(atlas.usage, usage::copy_destination | usage::texture_binding);

    const SamplerDescriptor& s = fresh->samplers[0];
    EXPECT_EQ(s.address_u, AddressMode::ClampToEdge);
    EXPECT_EQ(s.address_v, AddressMode::ClampToEdge);
    EXPECT_EQ(s.address_w, AddressMode::ClampToEdge);
    EXPECT_EQ(s.magnification, Filter::Linear);
    EXPECT_EQ(s.minification, Filter::Linear);
    EXPECT_EQ(s.mipmap, Filter::Nearest);
    EXPECT_EQ(s.lod_min, 0);
    EXPECT_EQ(s.lod_max, 32);
    EXPECT_FALSE(s.compare);
    EXPECT_EQ(s.anisotropy, 1);
}

// Checks the bind group layout, bind group, pipeline layout and pipeline that the renderer's
// create records.
TEST_F(RecordingTest, BindingsPipelineAndVertexLayout) {
    auto fresh = std::make_shared<RecordingDevice>();
    ASSERT_TRUE(Renderer::create(fresh, TextureFormat::Rgba8Unorm));
    const auto& entries = fresh->bind_group_layouts[0].entries;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].binding, 0u);
    EXPECT_EQ(entries[0].visibility, stage::vertex);
    EXPECT_EQ(entries[0].kind, BindingKind::UniformBuffer);
    EXPECT_EQ(entries[1].visibility, stage::fragment);
    EXPECT_EQ(entries[1].kind, BindingKind::FilterableFloatTexture2D);
    EXPECT_EQ(entries[2].visibility, stage::fragment);
    EXPECT_EQ(entries[2].kind, BindingKind::FilteringSampler);
    const auto& group = fresh->bind_groups[0];
    EXPECT_EQ(group.layout, "frame bindings");
    // Recording the bindings by label shows which object each slot holds.
    EXPECT_EQ(group.resources, (std::vector<std::pair<std::uint32_t, std::string>>{
                                   {0, "viewport"}, {1, "glyph atlas"}, {2, "atlas sampler"}}));
    EXPECT_EQ(fresh->pipeline_layouts[0].second, std::vector<std::string>{"frame bindings"});

    const RenderPipelineDescriptor& p = fresh->pipelines[0];
    EXPECT_EQ(p.vertex_entry, "vertex_main");
    EXPECT_EQ(p.fragment_entry, "fragment_main");
    EXPECT_EQ(p.target_format, TextureFormat::Rgba8Unorm);
    EXPECT_EQ(p.topology, Topology::TriangleList);
    EXPECT_EQ(p.front_face, FrontFace::CounterClockwise);
    EXPECT_EQ(p.cull, CullMode::None);
    EXPECT_EQ(p.sample_count, 1u);
    EXPECT_EQ(p.sample_mask, 0xFFFFFFFFu);
    EXPECT_FALSE(p.alpha_to_coverage);
    EXPECT_EQ(p.write_mask, 0xFu);
    EXPECT_EQ(p.color_blend, (BlendComponent{BlendFactor::SourceAlpha, BlendFactor::OneMinusSourceAlpha}));
    EXPECT_EQ(p.alpha_blend, (BlendComponent{BlendFactor::One, BlendFactor::OneMinusSourceAlpha}));
    ASSERT_EQ(p.buffers.size(), 1u);
    // Stride 80: three Float32x2 (24 bytes), three Float32x4 (48) and two Float32 (8).
    EXPECT_EQ(p.buffers[0].stride, 80u);
    EXPECT_EQ(p.buffers[0].step, StepMode::Instance);
    struct Expected {
        VertexFormat format;
        std::uint64_t offset;
    };
    // The offsets run back to back: 0, 8, 16, then 24, 40, 56, then 72, 76.
    const Expected attributes[] = {{VertexFormat::Float32x2, 0},  {VertexFormat::Float32x2, 8},
                                   {VertexFormat::Float32x2, 16}, {VertexFormat::Float32x4, 24},
                                   {VertexFormat::Float32x4, 40}, {VertexFormat::Float32x4, 56},
                                   {VertexFormat::Float32, 72},   {VertexFormat::Float32, 76}};
    ASSERT_EQ(p.buffers[0].attributes.size(), 8u);
    for (std::uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(p.buffers[0].attributes[i].location, i);
        EXPECT_EQ(p.buffers[0].attributes[i].format, attributes[i].format) << i;
        EXPECT_EQ(p.buffers[0].attributes[i].offset, attributes[i].offset) << i;
    }
}

TEST_F(RecordingTest, InstanceBufferGrowsByPowersOfTwoAndNeverShrinks) {
    ASSERT_TRUE(renderer->reserve_instances(65'536));
    // A request at the current capacity creates nothing, so log stays empty.
    EXPECT_TRUE(gpu->log.empty());
    ASSERT_TRUE(renderer->reserve_instances(70'000));
    EXPECT_EQ(renderer->instance_capacity, 131'072u);
    // 70,000 rounds up to 131,072, and 131,072 × 80 = 10,485,760 bytes.
    EXPECT_EQ(renderer->instance_buffer->size, 10'485'760u);
    EXPECT_EQ(renderer->instance_buffer->label(), "instances");
    EXPECT_EQ(renderer->instance_buffer->usage, usage::vertex | usage::copy_destination);
    // A smaller request keeps the larger buffer; only the one growth was logged.
    ASSERT_TRUE(renderer->reserve_instances(100));
    EXPECT_EQ(renderer->instance_capacity, 131'072u);
    EXPECT_EQ(gpu->log, std::vector<std::string>{"create_buffer instances"});
}

// One rect and one icon make two instances.
TEST_F(RecordingTest, FrameStepsAndTheBytesTheyUpload) {
    auto draw = [](Painter& p) {
        // The painter covers the whole 64×32 surface and carries the scale passed to draw_frame.
        EXPECT_EQ(p.clip, (Rect{0, 0, 64, 32}));
        EXPECT_EQ(p.scale, 1.5f);
        p.fill_rect({1, 1, 10, 10}, {1, 0, 0, 1}, 2);
        p.draw_icon(icons::check, {12, 0, 16, 16}, {1, 1, 1, 1});
        // Set here and returned by draw_frame.
        p.ime_area = Rect{3, 4, 1, 10};
    };
    auto first = renderer->draw_frame(*target, 64, 32, 1.5f, draw);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (Rect{3, 4, 1, 10}));
    // The first frame sends the whole atlas (2048 × 2048 = 4,194,304 bytes, one per texel), two
    // 80-byte instances (160 bytes) and one submit of 6 vertices for 2 instances.
    EXPECT_EQ(gpu->log, (std::vector<std::string>{"write_buffer viewport 0 16",
                                                  "write_texture glyph atlas 4194304 2048 2048",
                                                  "write_buffer instances 0 160", "submit frame frame 6 2"}));
    EXPECT_FALSE(renderer->text.atlas.dirty);
    float viewport[2];
    std::memcpy(viewport, RecordingDevice::contents(*renderer->viewport).data(), sizeof viewport);
    EXPECT_EQ(viewport[0], 64.0f);
    EXPECT_EQ(viewport[1], 32.0f);
    // The submitted commands point at the renderer's own pipeline, bind group and instance buffer.
    const FrameCommands& commands = gpu->frames.back();
    EXPECT_EQ(commands.target, target.get());
    EXPECT_EQ(commands.pipeline, renderer->pipeline.get());
    EXPECT_EQ(commands.bind_group, renderer->bind_group.get());
    EXPECT_EQ(commands.vertex_buffer, renderer->instance_buffer.get());
    // The pass clears to transparent black.
    for (float c : commands.clear) EXPECT_EQ(c, 0.0f);

    // A steady frame uploads its instances and the viewport, not the atlas.
    gpu->log.clear();
    std::uint64_t before = renderer->uploaded_bytes;
    auto second = renderer->draw_frame(*target, 64, 32, 1.5f, draw);
    ASSERT_TRUE(second);
    // A viewport write, an instance write and a submit; there is no atlas write once the atlas is
    // clean.
    EXPECT_EQ(gpu->log.size(), 3u);
    // 16 viewport bytes plus 2 × 80 instance bytes = 176.
    EXPECT_EQ(renderer->uploaded_bytes - before, 16u + 2 * 80u);

    // An empty frame still clears.
    gpu->log.clear();
    // With no draw callable nothing is painted, but a pass with 0 instances is still submitted.
    ASSERT_TRUE(renderer->draw_frame(*target, 64, 32, 1, {}));
    EXPECT_EQ(gpu->log.back(), "submit frame frame 6 0");
}

// Both refusals come from the check_frame that the recording device's submit runs before storing a
// frame.
TEST_F(RecordingTest, AFrameIntoAnUnfitTargetIsAnError) {
    auto texture = gpu->create_texture({"sampled only", 8, 8, 1, 1, 1, TextureFormat::Bgra8Unorm, usage::texture_binding});
    auto not_a_target = *gpu->create_view(*texture);
    // A view without render_attachment usage is refused.
    auto refused = renderer->draw_frame(*not_a_target, 8, 8, 1, {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(describe(refused.error()), "the graphics device failed: \"sampled only\" is not a render target");
    auto other = gpu->create_texture({"rgba", 8, 8, 1, 1, 1, TextureFormat::Rgba8Unorm, usage::render_attachment});
    auto wrong_format = *gpu->create_view(*other);
    // An Rgba8Unorm target against a pipeline made for Bgra8Unorm is refused as Unsupported.
    refused = renderer->draw_frame(*wrong_format, 8, 8, 1, {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, GpuError::Kind::Unsupported);
}

TEST_F(RecordingTest, AFullAtlasIsResetAtTheNextFrame) {
    // 2048 × 1024 bytes, half of the 2048-side atlas.
    std::vector<std::uint8_t> block(2048 * 1024, 1);
    renderer->text.atlas.insert(2048, 1024, block);
    // Two half-atlas blocks fill the atlas.
    renderer->text.atlas.insert(2048, 1024, block);
    // A 1×1 insert into the filled atlas fails, and the atlas is then full.
    EXPECT_FALSE(renderer->text.atlas.insert(1, 1, block));
    ASSERT_TRUE(renderer->text.atlas.full);
    // draw_frame resets a full atlas before painting, so the icon's glyph is placed afresh.
    ASSERT_TRUE(renderer->draw_frame(*target, 64, 32, 1, [](Painter& p) {
        p.draw_icon(icons::plus, {0, 0, 16, 16}, {1, 1, 1, 1});
    }));
    EXPECT_FALSE(renderer->text.atlas.full);
    ASSERT_EQ(renderer->instances.size(), 1u);
    // The glyph sits at the atlas origin, texture coordinates (0, 0).
    EXPECT_EQ(renderer->instances[0].texture_coordinates[0], 0.0f);
    EXPECT_EQ(renderer->instances[0].texture_coordinates[1], 0.0f);
}

}  // namespace
}  // namespace morvalet::render
