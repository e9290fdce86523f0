/*
 * These helpers are shared by every backend: a readable sentence for a GpuError, a lowercase name
 * for each texture format, a check that a frame's commands are complete and in range before
 * encoding, and a texture read-back as RGBA8. check_frame reaches the target's descriptor through
 * its view and compares its format with the pipeline's. It bounds every instance range by the
 * vertex buffer's size at 80 bytes per instance. read_back_texture relies on Device::read_texture
 * for the texels and only reorders BGRA8 bytes afterwards.
 */
#include "render/gpu/graphics.hpp"

#include <fmt/format.h>

namespace morvalet::graphics {

// Each kind gets its own prefix before the detail. Failed breaks out to the shared final return,
// which also catches any value outside the enum.
std::string describe(const GpuError& error) {
    switch (error.kind) {
    case GpuError::Kind::NoAdapter: return fmt::format("no graphics device was found: {}", error.detail);
    case GpuError::Kind::DeviceLost: return fmt::format("the graphics device was lost: {}", error.detail);
    case GpuError::Kind::OutOfMemory: return fmt::format("the graphics device ran out of memory: {}", error.detail);
    case GpuError::Kind::Unsupported: return fmt::format("the graphics device cannot do this: {}", error.detail);
    case GpuError::Kind::Failed: break;
    }
    return fmt::format("the graphics device failed: {}", error.detail);
}

const char* format_name(TextureFormat format) {
    switch (format) {
    case TextureFormat::R8Unorm: return "r8unorm";
    case TextureFormat::Rgba8Unorm: return "rgba8unorm";
    case TextureFormat::Bgra8Unorm: return "bgra8unorm";
    }
    // Reached only for a value outside the enum.
    return "?";
}

// The first failing check decides the result. The null checks come first so that every later
// dereference is of a present object. Only a format mismatch is Unsupported; every other failure
// is Failed.
GpuResult<void> check_frame(const FrameCommands& c) {
    if (c.target == nullptr || c.pipeline == nullptr || c.bind_group == nullptr || c.vertex_buffer == nullptr)
        return std::unexpected(GpuError{GpuError::Kind::Failed, "a frame lacks its target, pipeline, bindings or instances"});
    const auto& target = c.target->texture.descriptor;
    if (!(target.usage & usage::render_attachment))
        return std::unexpected(GpuError{GpuError::Kind::Failed, fmt::format("\"{}\" is not a render target", target.label)});
    if (target.format != c.pipeline->target_format)
        return std::unexpected(GpuError{GpuError::Kind::Unsupported,
                                        fmt::format("\"{}\" is {} but the pipeline draws {}", target.label,
                                                    format_name(target.format), format_name(c.pipeline->target_format))});
    if (!(c.vertex_buffer->usage & usage::vertex))
        return std::unexpected(GpuError{GpuError::Kind::Failed, fmt::format("\"{}\" is not a vertex buffer", c.vertex_buffer->label())});
    // Each instance takes 80 bytes of the vertex buffer. The count is widened to 64 bits so the
    // product cannot wrap: 70,000 instances need 5,600,000 bytes.
    if (std::uint64_t{c.instance_count} * 80 > c.vertex_buffer->size)
        return std::unexpected(GpuError{GpuError::Kind::Failed, fmt::format("\"{}\" holds fewer instances than drawn", c.vertex_buffer->label())});
    // An empty `regions` list passes. Each region must lie inside the target, so x 190 with width
    // 20 fails on a 200-wide target since 210 > 200. Its instance range must also fit: first
    // instance 100 with 50 instances needs 150 * 80 = 12,000 bytes.
    for (const FrameRegion& r : c.regions) {
        if (std::uint64_t{r.x} + r.width > target.width || std::uint64_t{r.y} + r.height > target.height)
            return std::unexpected(GpuError{GpuError::Kind::Failed, fmt::format("a region reaches outside \"{}\"", target.label)});
        if ((std::uint64_t{r.first_instance} + r.instance_count) * 80 > c.vertex_buffer->size)
            return std::unexpected(GpuError{GpuError::Kind::Failed, fmt::format("\"{}\" holds fewer instances than drawn", c.vertex_buffer->label())});
    }
    return {};
}

GpuResult<std::vector<std::uint8_t>> read_back_texture(Device& device, const Texture& texture) {
    const auto& d = texture.descriptor;
    // R8Unorm is refused even with copy-source usage, and so is any texture without that usage.
    if (d.format == TextureFormat::R8Unorm || !(d.usage & usage::copy_source))
        return std::unexpected(GpuError{GpuError::Kind::Unsupported,
                                        fmt::format("\"{}\" cannot be read back", texture.label())});
    auto texels = device.read_texture(texture);
    // A read failure is passed on unchanged.
    if (!texels) return texels;
    // Swapping bytes 0 and 2 of each 4-byte texel turns BGRA into RGBA. `i + 3 < size` leaves any
    // trailing partial texel untouched.
    if (d.format == TextureFormat::Bgra8Unorm)
        for (std::size_t i = 0; i + 3 < texels->size(); i += 4) std::swap((*texels)[i], (*texels)[i + 2]);
    return texels;
}

}  // namespace morvalet::graphics
