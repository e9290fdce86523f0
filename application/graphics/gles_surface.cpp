#include <fmt/format.h>

#include "application/graphics/graphics_state.hpp"
#include "render/gpu/gles_device.hpp"

namespace morvalet::graphics {
namespace gles_surface {

// The window's EGL surface belongs to its device's context: a frame draws
// into the window's own framebuffer and is shown by swapping buffers. EGL
// follows the window's size by itself, so the configuration only sets the
// size the frame is drawn at and the swap interval.
class WindowFramebuffer final : public Surface {
public:
    explicit WindowFramebuffer(std::shared_ptr<Device> device) : device_(std::move(device)) {}

    // OpenGL ES draws rgba8unorm only.
    std::vector<TextureFormat> formats() const override { return {TextureFormat::Rgba8Unorm}; }

    GpuResult<void> configure(const SurfaceConfiguration& configuration) override {
        target_ = {};
        if (configuration.format != TextureFormat::Rgba8Unorm)
            return std::unexpected(GpuError{GpuError::Kind::Unsupported,
                                            fmt::format("the window cannot be drawn in {}",
                                                        format_name(configuration.format))});
        // One refresh a frame: vertical synchronisation. A driver that
        // cannot set it still draws, only unpaced.
        (void)gles_set_swap_interval(*device_, 1);
        auto texture = gles_window_texture(*device_, configuration.width, configuration.height);
        if (!texture) return std::unexpected(texture.error());
        auto view = device_->create_view(*texture);
        if (!view) return std::unexpected(view.error());
        target_ = {SurfaceStatus::Optimal, std::move(*texture), std::move(*view)};
        return {};
    }

    SurfaceTexture acquire() override {
        if (!target_.texture) return {SurfaceStatus::Outdated, {}, {}};
        return target_;
    }

    GpuResult<void> present() override { return gles_present(*device_); }

private:
    std::shared_ptr<Device> device_;
    SurfaceTexture target_;  // the window's framebuffer at the configured size
};

}  // namespace gles_surface

std::expected<std::unique_ptr<Surface>, std::string> make_gles_surface(std::shared_ptr<Device> device) {
    if (!device || !gles_renderer_name(*device))
        return std::unexpected(std::string("the device does not draw with OpenGL ES"));
    return std::unique_ptr<Surface>(std::make_unique<gles_surface::WindowFramebuffer>(std::move(device)));
}

}  // namespace morvalet::graphics
