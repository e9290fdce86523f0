#pragma once
// For tests: a frame drawn on the GPU into an offscreen RGBA8 texture and
// read back, beside the reference rasteriser's picture of the same
// instances and atlas, on either backend of the GPU layer. Software Vulkan
// and Mesa's software OpenGL ES serve where no GPU is.
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/painter.hpp"
#include "render/testing/image.hpp"

namespace morvalet::render {
class Renderer;
}
namespace morvalet::graphics {
class Device;
}

namespace morvalet::render::testing {

enum class Backend { Vulkan, Gles };

const char* backend_name(Backend backend);

struct OffscreenFrame {
    Image gpu;                        // read back from the GPU
    Image reference;                  // rasterize_frame of the same frame
    std::vector<Instance> instances;  // what the painter appended
};

// One frame of `width` × `height` physical px at `scale`, on one renderer
// per backend kept for the test program (its atlas carries over between
// frames, as a window's does).
std::expected<OffscreenFrame, std::string> render_offscreen(Backend backend, std::uint32_t width,
                                                            std::uint32_t height, float scale,
                                                            const std::function<void(Painter&)>& draw);

// An offscreen target that keeps its pixels between frames, as a window's
// images do: each frame after the first redraws only the tiles that
// changed, on the same renderer as render_offscreen (Vulkan only).
class KeptTarget {
public:
    static std::expected<KeptTarget, std::string> make(Backend backend, std::uint32_t width, std::uint32_t height);
    // Draws the frame and reads the target back.
    std::expected<Image, std::string> draw(float scale, const std::function<void(Painter&)>& draw);

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The renderer render_offscreen uses, for tests that look inside it.
std::expected<Renderer*, std::string> offscreen_renderer(Backend backend);

// A fresh device of the backend, for offscreen drawing.
std::expected<std::shared_ptr<graphics::Device>, std::string> open_offscreen_device(Backend backend);

}  // namespace morvalet::render::testing
