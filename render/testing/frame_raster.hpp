#pragma once
// For tests: the GPU renderer's quad shader run on the CPU over an instance
// list and the atlas, into an RGBA8 picture cleared to transparent black.
// Later drawing tests judge their frames with it; the GPU tests prove the
// GPU agrees.
#include <span>

#include "render/atlas.hpp"
#include "render/geometry.hpp"
#include "render/testing/image.hpp"

namespace morvalet::render::testing {

Image rasterize_frame(std::span<const Instance> instances, const GlyphAtlas& atlas, std::uint32_t width,
                      std::uint32_t height);

}  // namespace morvalet::render::testing
