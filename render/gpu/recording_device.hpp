/*
 * Tests drive a Renderer with this device and then read its public fields. log holds one line per
 * create, write or submit call, and the vectors hold descriptors or label summaries, all in call
 * order.
 */
#pragma once
// A GPU backend that draws nothing and records every call, for tests of
// what the renderer asks of the GPU.
#include <string>
#include <utility>
#include <vector>

#include "render/gpu/graphics.hpp"

namespace morvalet::graphics {

class RecordingDevice final : public Device {
public:
    // Describes a bind group by labels alone, since its descriptor points at objects. layout is
    // empty when the group had none.
    struct BindGroupRecord {
        std::string label;
        std::string layout;
        std::vector<std::pair<std::uint32_t, std::string>> resources;  // binding, label of what is bound
    };

    // "create_buffer viewport", "write_buffer viewport 16", "submit frame" …
    std::vector<std::string> log;
    // One entry per create_buffer, including the buffers the renderer replaces when its instance
    // buffer grows.
    std::vector<BufferDescriptor> buffers;
    std::vector<TextureDescriptor> textures;
    std::vector<SamplerDescriptor> samplers;
    std::vector<BindGroupLayoutDescriptor> bind_group_layouts;
    std::vector<BindGroupRecord> bind_groups;
    // Each pipeline layout's label, paired with the labels of its bind group layouts.
    std::vector<std::pair<std::string, std::vector<std::string>>> pipeline_layouts;
    std::vector<RenderPipelineDescriptor> pipelines;
    // Only the frames that submit accepted.
    std::vector<FrameCommands> frames;

    // The bytes a buffer holds now.
    static const std::vector<std::uint8_t>& contents(const Buffer& buffer);

    // Shader modules and views are logged but leave no descriptor behind.
    GpuResult<std::shared_ptr<ShaderModule>> create_shader_module(const ShaderModuleDescriptor&) override;
    GpuResult<std::shared_ptr<Buffer>> create_buffer(const BufferDescriptor&) override;
    GpuResult<std::shared_ptr<Texture>> create_texture(const TextureDescriptor&) override;
    GpuResult<std::shared_ptr<TextureView>> create_view(const std::shared_ptr<Texture>&) override;
    GpuResult<std::shared_ptr<Sampler>> create_sampler(const SamplerDescriptor&) override;
    GpuResult<std::shared_ptr<BindGroupLayout>> create_bind_group_layout(const BindGroupLayoutDescriptor&) override;
    GpuResult<std::shared_ptr<BindGroup>> create_bind_group(const BindGroupDescriptor&) override;
    GpuResult<std::shared_ptr<PipelineLayout>> create_pipeline_layout(const PipelineLayoutDescriptor&) override;
    GpuResult<std::shared_ptr<RenderPipeline>> create_render_pipeline(const RenderPipelineDescriptor&) override;
    GpuResult<void> write_buffer(const Buffer&, std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
    GpuResult<void> write_texture(const Texture&, std::span<const std::uint8_t> bytes, std::uint32_t bytes_per_row,
                                  std::uint32_t rows_per_image) override;
    GpuResult<void> submit(const FrameCommands&) override;
    GpuResult<void> wait_idle() override;
    // Returns zeros, four bytes per texel, whatever was written.
    GpuResult<std::vector<std::uint8_t>> read_texture(const Texture&) override;
};

}  // namespace morvalet::graphics
