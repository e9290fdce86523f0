#pragma once
// For tests: a frame drawn on the GPU into an offscreen RGBA8 texture and
// read back, beside the reference rasteriser's picture of the same
// instances and atlas. Software Vulkan serves where no GPU is.
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "render/painter.hpp"
#include "render/testing/image.hpp"

namespace morvalet::render {
class Renderer;
}

namespace morvalet::render::testing {

struct OffscreenFrame {
    Image gpu;                        // read back from the GPU
    Image reference;                  // rasterize_frame of the same frame
    std::vector<Instance> instances;  // what the painter appended
};

// One frame of `width` × `height` physical px at `scale`, on one renderer
// kept for the test program (its atlas carries over between frames, as a
// window's does).
std::expected<OffscreenFrame, std::string> render_offscreen(std::uint32_t width, std::uint32_t height, float scale,
                                                            const std::function<void(Painter&)>& draw);

// The renderer render_offscreen uses, for tests that look inside it.
std::expected<Renderer*, std::string> offscreen_renderer();

}  // namespace morvalet::render::testing
