#pragma once
// For the note editor's tests: colours blended as the rasteriser blends
// them, and a probed pixel compared with a colour.
#include <cmath>

#include "render/geometry.hpp"
#include "render/testing/image.hpp"

namespace morvalet::note_editor::test_pixels {

// `color` at its alpha over an opaque `under`.
inline render::Color over(render::Color color, render::Color under) {
    auto mix = [&](float c, float u) { return c * color.a + u * (1 - color.a); };
    return {mix(color.r, under.r), mix(color.g, under.g), mix(color.b, under.b), 1};
}

inline render::Color at_alpha(render::Color color, float a) {
    color.a = a;
    return color;
}

using render::testing::looks_like;

}  // namespace morvalet::note_editor::test_pixels
