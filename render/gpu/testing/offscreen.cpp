#include "render/gpu/testing/offscreen.hpp"

#include <stdlib.h>

#include "render/gpu/gles_device.hpp"
#include "render/gpu/renderer.hpp"
#include "render/testing/frame_raster.hpp"

namespace morvalet::render::testing {
namespace {

struct Offscreen {
    std::shared_ptr<graphics::Device> device;
    std::unique_ptr<Renderer> renderer;
};

std::expected<Offscreen*, std::string> make_offscreen(Backend backend) {
    auto device = open_offscreen_device(backend);
    if (!device) return std::unexpected(device.error());
    auto renderer = Renderer::create(*device, graphics::TextureFormat::Rgba8Unorm);
    if (!renderer) return std::unexpected(graphics::describe(renderer.error()));
    return new Offscreen{*device, std::move(*renderer)};  // kept to the end of the program
}

std::expected<Offscreen*, std::string> offscreen(Backend backend) {
    static std::expected<Offscreen*, std::string> vulkan = make_offscreen(Backend::Vulkan);
    if (backend == Backend::Vulkan) return vulkan;
    static std::expected<Offscreen*, std::string> gles = make_offscreen(Backend::Gles);
    return gles;
}

}  // namespace

const char* backend_name(Backend backend) { return backend == Backend::Vulkan ? "Vulkan" : "Gles"; }

std::expected<std::shared_ptr<graphics::Device>, std::string> open_offscreen_device(Backend backend) {
    // Tests run on software drivers unless told otherwise.
    ::setenv("VK_ICD_FILENAMES", "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json", 0);
    ::setenv("EGL_PLATFORM", "surfaceless", 0);
    auto device = backend == Backend::Vulkan ? graphics::open_device() : graphics::open_gles_device();
    if (!device) return std::unexpected(graphics::describe(device.error()));
    return *device;
}

std::expected<Renderer*, std::string> offscreen_renderer(Backend backend) {
    auto o = offscreen(backend);
    if (!o) return std::unexpected(o.error());
    return (*o)->renderer.get();
}

std::expected<OffscreenFrame, std::string> render_offscreen(Backend backend, std::uint32_t width,
                                                            std::uint32_t height, float scale,
                                                            const std::function<void(Painter&)>& draw) {
    auto o = offscreen(backend);
    if (!o) return std::unexpected(o.error());
    graphics::Device& device = *(*o)->device;
    Renderer& renderer = *(*o)->renderer;
    auto texture = device.create_texture({"offscreen frame", width, height, 1, 1, 1, graphics::TextureFormat::Rgba8Unorm,
                                          graphics::usage::render_attachment | graphics::usage::copy_source});
    if (!texture) return std::unexpected(graphics::describe(texture.error()));
    auto view = device.create_view(*texture);
    if (!view) return std::unexpected(graphics::describe(view.error()));
    auto drawn = renderer.draw_frame(**view, width, height, scale, draw);
    if (!drawn) return std::unexpected(graphics::describe(drawn.error()));
    auto texels = graphics::read_back_texture(device, **texture);
    if (!texels) return std::unexpected(graphics::describe(texels.error()));
    OffscreenFrame frame;
    frame.gpu = Image(width, height);
    frame.gpu.pixels = std::move(*texels);
    frame.instances = renderer.instances;
    frame.reference = rasterize_frame(frame.instances, renderer.text.atlas, width, height);
    return frame;
}

struct KeptTarget::State {
    Offscreen* offscreen = nullptr;
    std::shared_ptr<graphics::Texture> texture;
    std::shared_ptr<graphics::TextureView> view;
    KeptFrame kept;
};

std::expected<KeptTarget, std::string> KeptTarget::make(Backend backend, std::uint32_t width, std::uint32_t height) {
    auto o = offscreen(backend);
    if (!o) return std::unexpected(o.error());
    auto texture = (*o)->device->create_texture({"kept frame", width, height, 1, 1, 1,
                                                 graphics::TextureFormat::Rgba8Unorm,
                                                 graphics::usage::render_attachment | graphics::usage::copy_source});
    if (!texture) return std::unexpected(graphics::describe(texture.error()));
    auto view = (*o)->device->create_view(*texture);
    if (!view) return std::unexpected(graphics::describe(view.error()));
    KeptTarget target;
    target.state_ = std::make_shared<State>(State{*o, *texture, *view, {}});
    return target;
}

std::expected<Image, std::string> KeptTarget::draw(float scale, const std::function<void(Painter&)>& draw) {
    State& s = *state_;
    const auto& d = s.texture->descriptor;
    auto drawn = s.offscreen->renderer->draw_frame(*s.view, d.width, d.height, scale, draw, &s.kept);
    if (!drawn) return std::unexpected(graphics::describe(drawn.error()));
    auto texels = graphics::read_back_texture(*s.offscreen->device, *s.texture);
    if (!texels) return std::unexpected(graphics::describe(texels.error()));
    Image image(d.width, d.height);
    image.pixels = std::move(*texels);
    return image;
}

}  // namespace morvalet::render::testing
