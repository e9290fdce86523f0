/*
 * Keeps one device and renderer for the whole test program and draws each test frame with them
 * into a fresh offscreen texture. The first call to either entry point opens the device and
 * creates the renderer. That outcome, success or error, is stored and returned by every later
 * call. render_offscreen draws through the renderer and reads the texture back. It pairs those
 * pixels with the CPU rasteriser's picture of the instances the renderer produced, using the atlas
 * as it stands after the frame.
 */
#include "render/testing/offscreen.hpp"

#include <stdlib.h>

#include "render/gpu/renderer.hpp"
#include "render/testing/frame_raster.hpp"

namespace morvalet::render::testing {
namespace {

struct Offscreen {
    std::shared_ptr<graphics::Device> device;
    std::unique_ptr<Renderer> renderer;
};

std::expected<Offscreen*, std::string> offscreen() {
    // A static local set by a lambda runs once, even when first calls happen concurrently; a
    // failure is cached just as a success is.
    static std::expected<Offscreen*, std::string> made = []() -> std::expected<Offscreen*, std::string> {
        // Tests run on software Vulkan unless told otherwise.
        ::setenv("VK_ICD_FILENAMES", "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json", 0);
        auto device = graphics::open_device();
        if (!device) return std::unexpected(graphics::describe(device.error()));
        auto renderer = Renderer::create(*device, graphics::TextureFormat::Rgba8Unorm);
        if (!renderer) return std::unexpected(graphics::describe(renderer.error()));
        return new Offscreen{*device, std::move(*renderer)};  // kept to the end of the program
    }();
    return made;
}

}  // namespace

std::expected<Renderer*, std::string> offscreen_renderer() {
    auto o = offscreen();
    if (!o) return std::unexpected(o.error());
    return (*o)->renderer.get();
}

std::expected<OffscreenFrame, std::string> render_offscreen(std::uint32_t width, std::uint32_t height, float scale,
                                                            const std::function<void(Painter&)>& draw) {
    auto o = offscreen();
    if (!o) return std::unexpected(o.error());
    graphics::Device& device = *(*o)->device;
    Renderer& renderer = *(*o)->renderer;
    // The texture is both drawn into and copied from for read-back.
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
    // Rasterised after drawing, so the atlas already holds every glyph this frame placed.
    frame.reference = rasterize_frame(frame.instances, renderer.text.atlas, width, height);
    return frame;
}

}  // namespace morvalet::render::testing
