/*
 * Builds the renderer's fixed GPU objects once, then each frame turns a Painter's quads into
 * instances and draws them. create makes the objects in dependency order, each later one pointing
 * at earlier ones. draw_frame writes the viewport, lets the caller paint, uploads the atlas if it
 * changed, and then either submits one whole-frame draw or, with a kept frame, draws only the
 * damaged tile regions. Both paths share the instance buffer, which reserve_instances replaces
 * when it grows, so commands must re-read instance_buffer after each upload.
 */
#include "render/gpu/renderer.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "base/result.hpp"
#include "render/gpu/quad_es_sources.h"
#include "render/gpu/quad_fragment_spirv.h"
#include "render/gpu/quad_vertex_spirv.h"

namespace morvalet::render {
namespace {

using namespace graphics;

// A byte view over the caller's memory, with no copy. The data must stay alive for the call that
// takes the view.
std::span<const std::uint8_t> bytes_of(const void* data, std::size_t size) {
    return {static_cast<const std::uint8_t*>(data), size};
}

}  // namespace

// The stride is sizeof(Instance), stepped once per instance, with locations 0 to 7 in field order.
// offsetof ties each offset to the struct, so reordering the fields of Instance moves the offsets
// with them.
VertexBufferLayout instance_layout() {
    return {sizeof(Instance),
            StepMode::Instance,
            {{VertexFormat::Float32x2, offsetof(Instance, center), 0},
             {VertexFormat::Float32x2, offsetof(Instance, size), 1},
             {VertexFormat::Float32x2, offsetof(Instance, direction), 2},
             {VertexFormat::Float32x4, offsetof(Instance, color), 3},
             {VertexFormat::Float32x4, offsetof(Instance, clip), 4},
             {VertexFormat::Float32x4, offsetof(Instance, texture_coordinates), 5},
             {VertexFormat::Float32, offsetof(Instance, corner_radius), 6},
             {VertexFormat::Float32, offsetof(Instance, kind), 7}}};
}

GpuResult<std::unique_ptr<Renderer>> Renderer::create(std::shared_ptr<Device> device, TextureFormat target_format) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->device = device;
    Device& gpu = *device;
    r->shader = MORVALET_TRY(gpu.create_shader_module(
        {"morvalet quad shader", quad_vertex_spirv, quad_fragment_spirv, quad_es_vertex_source, quad_es_fragment_source}));

    r->viewport = MORVALET_TRY(gpu.create_buffer({"viewport", 16, usage::uniform | usage::copy_destination, false}));
    // Before the first frame's write the viewport is one pixel: never a division by zero.
    const float initial_viewport[4] = {1, 1, 0, 0};
    MORVALET_CHECK(gpu.write_buffer(*r->viewport, 0, bytes_of(initial_viewport, sizeof initial_viewport)));

    r->atlas_texture = MORVALET_TRY(gpu.create_texture({"glyph atlas", atlas_side, atlas_side, 1, 1, 1,
                                                        TextureFormat::R8Unorm,
                                                        usage::copy_destination | usage::texture_binding}));
    r->atlas_view = MORVALET_TRY(gpu.create_view(r->atlas_texture));
    r->sampler = MORVALET_TRY(gpu.create_sampler({"atlas sampler", AddressMode::ClampToEdge, AddressMode::ClampToEdge,
                                                  AddressMode::ClampToEdge, Filter::Linear, Filter::Linear,
                                                  Filter::Nearest, 0, 32, false, 1}));

    r->bind_group_layout = MORVALET_TRY(gpu.create_bind_group_layout(
        {"frame bindings",
         {{0, stage::vertex, BindingKind::UniformBuffer},
          {1, stage::fragment, BindingKind::FilterableFloatTexture2D},
          {2, stage::fragment, BindingKind::FilteringSampler}}}));
    // Bindings 0, 1 and 2 must match the layout entries just made: viewport, atlas view, sampler.
    r->bind_group = MORVALET_TRY(gpu.create_bind_group(
        {"frame bindings",
         r->bind_group_layout.get(),
         {{0, r->viewport.get()}, {1, r->atlas_view.get()}, {2, r->sampler.get()}}}));
    r->pipeline_layout = MORVALET_TRY(gpu.create_pipeline_layout({"quad pipeline layout", {r->bind_group_layout.get()}}));

    RenderPipelineDescriptor pipeline;
    pipeline.label = "quad pipeline";
    pipeline.layout = r->pipeline_layout.get();
    pipeline.shader = r->shader.get();
    pipeline.vertex_entry = "vertex_main";
    pipeline.fragment_entry = "fragment_main";
    pipeline.buffers = {instance_layout()};
    pipeline.target_format = target_format;
    // Straight-alpha blending on the encoded (non-sRGB) values.
    pipeline.color_blend = {BlendFactor::SourceAlpha, BlendFactor::OneMinusSourceAlpha, BlendOperation::Add};
    // Colour is source × source alpha + destination × (1 − source alpha), and alpha is source +
    // destination × (1 − source alpha). Half-transparent red over transparent black gives colour
    // 0.5 and alpha 0.5.
    pipeline.alpha_blend = {BlendFactor::One, BlendFactor::OneMinusSourceAlpha, BlendOperation::Add};
    r->pipeline = MORVALET_TRY(gpu.create_render_pipeline(pipeline));

    // Starts with room for initial_instance_capacity instances; the CPU list below reserves the
    // same count.
    r->instance_buffer = MORVALET_TRY(gpu.create_buffer(
        {"instances", initial_instance_capacity * sizeof(Instance), usage::vertex | usage::copy_destination, false}));
    r->instance_capacity = initial_instance_capacity;
    r->instances.reserve(initial_instance_capacity);
    return r;
}

GpuResult<void> Renderer::reserve_instances(std::uint64_t count) {
    if (instance_capacity >= count) return {};
    // A count of 0 or 1 gives 1, and 70,000 gives 131,072. The new buffer replaces the old one
    // without a copy, which is enough because every upload rewrites it from offset 0.
    std::uint64_t capacity = count < 2 ? 1 : std::bit_ceil(count);
    instance_buffer = MORVALET_TRY(
        device->create_buffer({"instances", capacity * sizeof(Instance), usage::vertex | usage::copy_destination, false}));
    instance_capacity = capacity;
    return {};
}

GpuResult<void> Renderer::upload_glyph_atlas() {
    // Rows are atlas_side bytes, one per texel, so a 2048-side atlas sends 4,194,304 bytes each
    // time it is dirty.
    MORVALET_CHECK(device->write_texture(*atlas_texture, text.atlas.pixels(), atlas_side, atlas_side));
    uploaded_bytes += text.atlas.pixels().size();
    text.atlas.dirty = false;
    return {};
}

GpuResult<void> Renderer::upload_instances(std::span<const Instance> list) {
    // Room for the whole frame's list, drawn or not: the buffer's size
    // follows what the views draw, not what shows of it.
    MORVALET_CHECK(reserve_instances(std::max(list.size(), instances.size())));
    std::size_t bytes = list.size() * sizeof(Instance);
    MORVALET_CHECK(device->write_buffer(*instance_buffer, 0, bytes_of(list.data(), bytes)));
    uploaded_bytes += bytes;
    return {};
}

GpuResult<std::optional<Rect>> Renderer::draw_frame(const TextureView& target, std::uint32_t width,
                                                    std::uint32_t height, float scale,
                                                    const std::function<void(Painter&)>& draw, KeptFrame* kept) {
    const float size[4] = {static_cast<float>(width), static_cast<float>(height), 0, 0};
    MORVALET_CHECK(device->write_buffer(*viewport, 0, bytes_of(size, sizeof size)));
    uploaded_bytes += sizeof size;

    instances.clear();
    // Reset before painting, so the glyphs this frame needs can be placed again.
    if (text.atlas.full) text.reset_atlas();

    Painter painter{{0, 0, static_cast<float>(width), static_cast<float>(height)}, instances, text, scale,
                    std::nullopt};
    if (draw) draw(painter);

    // A failure below leaves the target's pixels unknown.
    struct Forget {
        // Set only when the caller passed kept and the device draws regions. Otherwise kept is
        // neither used nor forgotten.
        KeptFrame* kept;
        // Runs on every exit from draw_frame, so any early return between here and the end forgets
        // kept.
        ~Forget() {
            if (kept) kept->forget();
        }
    } forget{kept && device->draws_regions() ? kept : nullptr};

    if (text.atlas.dirty) MORVALET_CHECK(upload_glyph_atlas());

    FrameCommands commands;
    commands.encoder_label = "frame";
    commands.pass_label = "frame";
    commands.target = &target;
    commands.pipeline = pipeline.get();
    commands.bind_group = bind_group.get();
    commands.vertex_buffer = instance_buffer.get();
    // Six vertices, the two triangles of one quad, repeated for each instance.
    commands.vertex_count = 6;

    // Fills shown_ with the instances that reach the target and tiles_ with this frame's
    // fingerprints.
    reached_tiles(instances, width, height, shown_, tiles_);

    std::vector<bool> damaged;
    if (forget.kept) {
        fingerprint(shown_, tiles_);
        const AtlasMark atlas = mark_of(text.atlas);
        damaged = damaged_tiles(*kept, tiles_, shown_, width, height, atlas);
        // kept is updated before the submit; if a later step fails, Forget clears it again.
        kept->width = width;
        kept->height = height;
        kept->atlas = atlas;
    }
    const auto damaged_count = static_cast<std::size_t>(std::count(damaged.begin(), damaged.end(), true));
    // Past about half the tiles one whole pass costs less than many parts.
    if (!forget.kept || 2 * damaged_count > damaged.size()) {
        // Whole frame: taken when there is no kept frame, or when more than half the tiles are
        // damaged. For example, 51 damaged of 100 gives 102 > 100 and one whole draw, while 50 of
        // 100 gives 100 and goes to regions.
        MORVALET_CHECK(upload_instances(shown_));
        // Re-read because upload_instances may have replaced the buffer while growing it.
        commands.vertex_buffer = instance_buffer.get();
        commands.instance_count = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(shown_.size(), std::numeric_limits<std::uint32_t>::max()));
        MORVALET_CHECK(device->submit(commands));
        // Pixels are widened to 64 bits before multiplying, so 1920×1080 counts 2,073,600.
        last_frame = {shown_.size(), 0, std::uint64_t{width} * height};
    } else if (damaged_count == 0) {
        // Nothing is damaged, so no pass is submitted and the target keeps its pixels.
        last_frame = {};
    } else {
        region_instances_.clear();
        const auto spans = damaged_spans(damaged, tiles_.columns, tiles_.rows);
        // region_instances_ receives each region's reaching instances back to back, so an instance
        // that reaches two regions is sent twice.
        commands.regions = regions_of(spans, tiles_, shown_, width, height, region_instances_);
        MORVALET_CHECK(upload_instances(region_instances_));
        commands.vertex_buffer = instance_buffer.get();
        MORVALET_CHECK(device->submit(commands));
        last_frame = {region_instances_.size(), commands.regions.size(), 0};
        // Sums the region areas: regions of 64×32 and 32×32 give 3,072 pixels.
        for (const auto& r : commands.regions) last_frame.pixels += std::uint64_t{r.width} * r.height;
    }
    if (forget.kept) {
        // Swapping hands the new fingerprints to kept and leaves the old vector in tiles_.
        kept->tiles.swap(tiles_.tiles);
        // Cleared so Forget does not discard a frame that succeeded.
        forget.kept = nullptr;
    }
    // The caret area that draw set on the painter, or nullopt when it set none.
    return painter.ime_area;
}

}  // namespace morvalet::render
