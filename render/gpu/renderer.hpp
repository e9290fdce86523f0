#pragma once
// The GPU renderer: draws a frame of quads with one pipeline, one instance
// buffer and the glyph atlas as its only texture: the whole frame in one
// draw call, or, into a target that keeps its pixels, only the parts that
// changed, one scissored draw each.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "render/geometry.hpp"
#include "render/gpu/damage.hpp"
#include "render/gpu/graphics.hpp"
#include "render/painter.hpp"
#include "render/text_system.hpp"

namespace morvalet::render {

inline constexpr std::uint64_t initial_instance_capacity = 65'536;

class Renderer {
public:
    // Makes the GPU objects (in the order the pipeline needs them) and the
    // text system. `device` holds the queue as well.
    static graphics::GpuResult<std::unique_ptr<Renderer>> create(std::shared_ptr<graphics::Device> device,
                                                                 graphics::TextureFormat target_format);

    // Grows the instance buffer to the smallest power of two ≥ count (1 below
    // 2); never shrinks.
    graphics::GpuResult<void> reserve_instances(std::uint64_t count);

    // Writes the whole atlas to its texture and clears `dirty`.
    graphics::GpuResult<void> upload_glyph_atlas();

    // One frame into `target`: viewport, an emptied instance list (and the
    // atlas reset when it filled up), the painter over the whole surface for
    // `draw`, the atlas upload when it changed, the instances, and one pass
    // cleared to transparent black with one draw. Returns the caret area the
    // painter was given, if any.
    //
    // With `kept` (what the target shows, for a target that keeps its pixels
    // between frames) only the tiles whose instances changed are cleared and
    // drawn, each part with the instances that reach it, and no pass at all
    // when nothing changed; the pixels are the same as a whole frame's.
    // `kept` then describes the new frame, or nothing when the frame failed.
    graphics::GpuResult<std::optional<Rect>> draw_frame(const graphics::TextureView& target, std::uint32_t width,
                                                        std::uint32_t height, float scale,
                                                        const std::function<void(Painter&)>& draw,
                                                        KeptFrame* kept = nullptr);

    TextSystem text;
    std::vector<Instance> instances;

    std::shared_ptr<graphics::Device> device;
    std::shared_ptr<graphics::ShaderModule> shader;
    std::shared_ptr<graphics::Buffer> viewport;
    std::shared_ptr<graphics::Texture> atlas_texture;
    std::shared_ptr<graphics::TextureView> atlas_view;
    std::shared_ptr<graphics::Sampler> sampler;
    std::shared_ptr<graphics::BindGroupLayout> bind_group_layout;
    std::shared_ptr<graphics::BindGroup> bind_group;
    std::shared_ptr<graphics::PipelineLayout> pipeline_layout;
    std::shared_ptr<graphics::RenderPipeline> pipeline;
    std::shared_ptr<graphics::Buffer> instance_buffer;
    std::uint64_t instance_capacity = 0;

    // Bytes written to the GPU so far, counted as they are written.
    std::uint64_t uploaded_bytes = 0;

    // What the last frame drew: the instances sent to the GPU (an instance
    // counted once per region it reaches), the regions (none for a whole
    // frame) and the pixels cleared and drawn.
    struct LastFrame {
        std::uint64_t instances = 0;
        std::size_t regions = 0;
        std::uint64_t pixels = 0;
    } last_frame;

private:
    Renderer() = default;
    graphics::GpuResult<void> upload_instances(std::span<const Instance> list);

    std::vector<Instance> shown_;             // the frame's instances that reach the target
    FrameTiles tiles_;                        // this frame's fingerprints
    std::vector<Instance> region_instances_;  // the instances of a frame's regions, region after region
};

// The pipeline's vertex layout: one buffer of Instance records, per instance.
graphics::VertexBufferLayout instance_layout();

}  // namespace morvalet::render
