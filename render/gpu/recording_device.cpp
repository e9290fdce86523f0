/*
 * Stands in for a GPU without drawing anything. Every create, write and submit call appends one
 * text line to log, most also keep their descriptor or a label summary in a public vector, and the
 * returned objects are built straight from their descriptors. Buffers carry a zero-filled byte
 * vector that write_buffer updates in place and contents reads back, so tests can check the values
 * that were uploaded. Textures hold no pixels: write_texture only logs, and read_texture returns
 * zeros. submit logs every frame but appends it to frames only after check_frame accepts it.
 */
#include "render/gpu/recording_device.hpp"

#include <fmt/format.h>

namespace morvalet::graphics {
namespace {

// Zero-filled to the descriptor's size at creation. contents and write_buffer cast any Buffer to
// this type, so they need buffers that this device made.
struct RecordedBuffer final : Buffer {
    explicit RecordedBuffer(const BufferDescriptor& d) : Buffer(d), bytes(d.size, 0) {}
    std::vector<std::uint8_t> bytes;
};

// The base view holds a reference to the texture, so keep shares ownership and keeps the texture
// alive as long as the view. The view takes the texture's label.
struct RecordedView final : TextureView {
    RecordedView(std::shared_ptr<Texture> t) : TextureView(t->label(), *t), keep(std::move(t)) {}
    std::shared_ptr<Texture> keep;
};

// The resource is a variant of object pointers, each of which has a label. The recorded bind group
// keeps these labels in place of the pointers.
std::string label_of(const BindGroupEntry& entry) {
    return std::visit([](const auto* object) { return object->label(); }, entry.resource);
}

}  // namespace

const std::vector<std::uint8_t>& RecordingDevice::contents(const Buffer& buffer) {
    return static_cast<const RecordedBuffer&>(buffer).bytes;
}

GpuResult<std::shared_ptr<ShaderModule>> RecordingDevice::create_shader_module(const ShaderModuleDescriptor& d) {
    log.push_back("create_shader_module " + d.label);
    return std::make_shared<ShaderModule>(d.label);
}

GpuResult<std::shared_ptr<Buffer>> RecordingDevice::create_buffer(const BufferDescriptor& d) {
    log.push_back("create_buffer " + d.label);
    buffers.push_back(d);
    return std::make_shared<RecordedBuffer>(d);
}

GpuResult<std::shared_ptr<Texture>> RecordingDevice::create_texture(const TextureDescriptor& d) {
    log.push_back("create_texture " + d.label);
    textures.push_back(d);
    return std::make_shared<Texture>(d);
}

GpuResult<std::shared_ptr<TextureView>> RecordingDevice::create_view(const std::shared_ptr<Texture>& texture) {
    log.push_back("create_view " + texture->label());
    return std::make_shared<RecordedView>(texture);
}

GpuResult<std::shared_ptr<Sampler>> RecordingDevice::create_sampler(const SamplerDescriptor& d) {
    log.push_back("create_sampler " + d.label);
    samplers.push_back(d);
    return std::make_shared<Sampler>(d.label);
}

GpuResult<std::shared_ptr<BindGroupLayout>> RecordingDevice::create_bind_group_layout(
    const BindGroupLayoutDescriptor& d) {
    log.push_back("create_bind_group_layout " + d.label);
    bind_group_layouts.push_back(d);
    return std::make_shared<BindGroupLayout>(d.label);
}

GpuResult<std::shared_ptr<BindGroup>> RecordingDevice::create_bind_group(const BindGroupDescriptor& d) {
    log.push_back("create_bind_group " + d.label);
    // A bind group without a layout records an empty layout label.
    BindGroupRecord record{d.label, d.layout ? d.layout->label() : "", {}};
    for (const auto& entry : d.entries) record.resources.emplace_back(entry.binding, label_of(entry));
    bind_groups.push_back(std::move(record));
    return std::make_shared<BindGroup>(d.label);
}

GpuResult<std::shared_ptr<PipelineLayout>> RecordingDevice::create_pipeline_layout(const PipelineLayoutDescriptor& d) {
    log.push_back("create_pipeline_layout " + d.label);
    std::vector<std::string> groups;
    // Recorded as the pipeline layout's label with the labels of its bind group layouts, in order.
    for (const auto* layout : d.bind_group_layouts) groups.push_back(layout->label());
    pipeline_layouts.emplace_back(d.label, std::move(groups));
    return std::make_shared<PipelineLayout>(d.label);
}

GpuResult<std::shared_ptr<RenderPipeline>> RecordingDevice::create_render_pipeline(const RenderPipelineDescriptor& d) {
    log.push_back("create_render_pipeline " + d.label);
    pipelines.push_back(d);
    return std::make_shared<RenderPipeline>(d.label, d.target_format);
}

GpuResult<void> RecordingDevice::write_buffer(const Buffer& buffer, std::uint64_t offset,
                                              std::span<const std::uint8_t> bytes) {
    // Logged before the bounds check, so a refused write still shows in log.
    log.push_back(fmt::format("write_buffer {} {} {}", buffer.label(), offset, bytes.size()));
    // The interface hands in a const Buffer, while the recorded bytes must change.
    auto& stored = const_cast<RecordedBuffer&>(static_cast<const RecordedBuffer&>(buffer)).bytes;
    // Testing offset first keeps stored.size() - offset from wrapping, and comparing against the
    // room left avoids computing offset + size. On a 16-byte buffer, offset 8 takes up to 8 bytes,
    // 9 are refused, and an empty write at offset 16 passes.
    if (offset > stored.size() || bytes.size() > stored.size() - offset)
        return std::unexpected(GpuError{GpuError::Kind::Failed, fmt::format("a write past the end of \"{}\"", buffer.label())});
    std::copy(bytes.begin(), bytes.end(), stored.begin() + static_cast<std::ptrdiff_t>(offset));
    return {};
}

GpuResult<void> RecordingDevice::write_texture(const Texture& texture, std::span<const std::uint8_t> bytes,
                                               std::uint32_t bytes_per_row, std::uint32_t rows_per_image) {
    log.push_back(fmt::format("write_texture {} {} {} {}", texture.label(), bytes.size(), bytes_per_row, rows_per_image));
    return {};
}

GpuResult<void> RecordingDevice::submit(const FrameCommands& commands) {
    log.push_back(fmt::format("submit {} {} {} {}", commands.encoder_label, commands.pass_label, commands.vertex_count,
                              commands.instance_count));
    // A refused frame stays in log but is not appended to frames.
    if (auto checked = check_frame(commands); !checked) return checked;
    frames.push_back(commands);
    return {};
}

GpuResult<void> RecordingDevice::wait_idle() { return {}; }

GpuResult<std::vector<std::uint8_t>> RecordingDevice::read_texture(const Texture& texture) {
    const auto& d = texture.descriptor;
    // Width times height times four bytes, widened to size_t before multiplying. A 64×32 texture
    // yields 8,192 zeros whatever was written to it.
    return std::vector<std::uint8_t>(std::size_t{d.width} * d.height * 4, 0);
}

}  // namespace morvalet::graphics
