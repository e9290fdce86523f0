/*
 * Draws test frames through one device-and-renderer pair per backend, made on first use and kept
 * for the rest of the program. render_offscreen makes a fresh RGBA8 target on each call, draws
 * into it through the shared renderer, reads the texels back and sets them beside the reference
 * rasteriser's picture of the same instances and atlas. KeptTarget instead holds one target and
 * one KeptFrame across calls and hands that KeptFrame to draw_frame. Errors from the GPU layer
 * reach the caller as strings made by graphics::describe.
 */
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

// Opens the device first because the renderer is created on it; a failure at either step becomes
// the error string. The pair is returned as a raw pointer so the cached std::expected in offscreen
// can hand the same pair to every caller.
std::expected<Offscreen*, std::string> make_offscreen(Backend backend) {
    auto device = open_offscreen_device(backend);
    if (!device) return std::unexpected(device.error());
    auto renderer = Renderer::create(*device, graphics::TextureFormat::Rgba8Unorm);
    if (!renderer) return std::unexpected(graphics::describe(renderer.error()));
    return new Offscreen{*device, std::move(*renderer)};  // kept to the end of the program
}

// Each function-local static is initialised once, so every backend gets exactly one pair, and a
// failed attempt is cached too: later calls get the same error without retrying. The Vulkan static
// comes before the backend test, so the first call of any kind makes the Vulkan pair, even when
// Gles was asked for.
std::expected<Offscreen*, std::string> offscreen(Backend backend) {
    static std::expected<Offscreen*, std::string> vulkan = make_offscreen(Backend::Vulkan);
    if (backend == Backend::Vulkan) return vulkan;
    static std::expected<Offscreen*, std::string> gles = make_offscreen(Backend::Gles);
    return gles;
}

struct Target {
    std::shared_ptr<graphics::Texture> texture;
    std::shared_ptr<graphics::TextureView> view;
};

// The texture is usable as a render attachment, so it can be drawn into, and as a copy source, so
// read_back can copy its texels out.
std::expected<Target, std::string> make_target(graphics::Device& device, const char* label, std::uint32_t width,
                                               std::uint32_t height) {
    auto texture = device.create_texture({label, width, height, 1, 1, 1, graphics::TextureFormat::Rgba8Unorm,
                                          graphics::usage::render_attachment | graphics::usage::copy_source});
    if (!texture) return std::unexpected(graphics::describe(texture.error()));
    auto view = device.create_view(*texture);
    if (!view) return std::unexpected(graphics::describe(view.error()));
    return Target{*texture, *view};
}

// The image takes its size from the texture's descriptor, and its pixel vector is replaced
// wholesale by whatever read_back_texture returns.
std::expected<Image, std::string> read_back(graphics::Device& device, const graphics::Texture& texture) {
    auto texels = graphics::read_back_texture(device, texture);
    if (!texels) return std::unexpected(graphics::describe(texels.error()));
    Image image(texture.descriptor.width, texture.descriptor.height);
    image.pixels = std::move(*texels);
    return image;
}

}  // namespace

// Every value other than Vulkan is named "Gles".
const char* backend_name(Backend backend) { return backend == Backend::Vulkan ? "Vulkan" : "Gles"; }

std::expected<std::shared_ptr<graphics::Device>, std::string> open_offscreen_device(Backend backend) {
    // Tests run on software drivers unless told otherwise.
    ::setenv("VK_ICD_FILENAMES", "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json", 0);
    ::setenv("EGL_PLATFORM", "surfaceless", 0);
    // graphics::open_device with no arguments makes its own instance and asks for no surface.
    auto device = backend == Backend::Vulkan ? graphics::open_device() : graphics::open_gles_device();
    if (!device) return std::unexpected(graphics::describe(device.error()));
    return *device;
}

std::expected<Renderer*, std::string> offscreen_renderer(Backend backend) {
    auto o = offscreen(backend);
    if (!o) return std::unexpected(o.error());
    return (*o)->renderer.get();
}

// Each call makes a new target, so a frame never sees an earlier frame's pixels, while the shared
// renderer and its atlas carry over from call to call.
std::expected<OffscreenFrame, std::string> render_offscreen(Backend backend, std::uint32_t width,
                                                            std::uint32_t height, float scale,
                                                            const std::function<void(Painter&)>& draw) {
    auto o = offscreen(backend);
    if (!o) return std::unexpected(o.error());
    graphics::Device& device = *(*o)->device;
    Renderer& renderer = *(*o)->renderer;
    auto target = make_target(device, "offscreen frame", width, height);
    if (!target) return std::unexpected(target.error());
    auto drawn = renderer.draw_frame(*target->view, width, height, scale, draw);
    if (!drawn) return std::unexpected(graphics::describe(drawn.error()));
    auto image = read_back(device, *target->texture);
    if (!image) return std::unexpected(image.error());
    OffscreenFrame frame;
    frame.gpu = std::move(*image);
    // The instances are copied out of the renderer after the draw, and the reference picture is
    // rasterised from that copy with the renderer's current atlas, at the same width and height as
    // the GPU frame.
    frame.instances = renderer.instances;
    frame.reference = rasterize_frame(frame.instances, renderer.text.atlas, width, height);
    return frame;
}

// Held behind a shared_ptr, so copies of a KeptTarget share one texture, one view and one
// KeptFrame.
struct KeptTarget::State {
    Offscreen* offscreen = nullptr;
    std::shared_ptr<graphics::Texture> texture;
    std::shared_ptr<graphics::TextureView> view;
    KeptFrame kept;
};

std::expected<KeptTarget, std::string> KeptTarget::make(Backend backend, std::uint32_t width, std::uint32_t height) {
    auto o = offscreen(backend);
    if (!o) return std::unexpected(o.error());
    auto made = make_target(*(*o)->device, "kept frame", width, height);
    if (!made) return std::unexpected(made.error());
    KeptTarget target;
    // The KeptFrame starts empty, and the pointer to the backend's cached pair stays valid because
    // that pair is never freed.
    target.state_ = std::make_shared<State>(State{*o, made->texture, made->view, {}});
    return target;
}

// The frame size is taken from the texture the target was made with. Passing &s.kept lets
// draw_frame carry state from one frame into the next.
std::expected<Image, std::string> KeptTarget::draw(float scale, const std::function<void(Painter&)>& draw) {
    State& s = *state_;
    const auto& d = s.texture->descriptor;
    auto drawn = s.offscreen->renderer->draw_frame(*s.view, d.width, d.height, scale, draw, &s.kept);
    if (!drawn) return std::unexpected(graphics::describe(drawn.error()));
    return read_back(*s.offscreen->device, *s.texture);
}

}  // namespace morvalet::render::testing
