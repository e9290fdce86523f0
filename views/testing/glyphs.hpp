#pragma once
// For tests: where the painter laid out the glyphs of one colour, to hold a
// text's laid-out extent against the box it must stay in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/geometry.hpp"

namespace morvalet::views::testing {

struct GlyphSpan {
    float left = 0;
    float right = 0;
    bool any = false;
};

// The horizontal extent of the glyphs of `color` whose centres lie in
// `band` (at scale 1, where physical px are logical px).
inline GlyphSpan glyphs_in(const std::vector<render::Instance>& instances, render::Color color, render::Rect band) {
    GlyphSpan span;
    for (const render::Instance& instance : instances) {
        if (static_cast<render::InstanceKind>(instance.kind) != render::InstanceKind::Glyph) continue;
        if (std::abs(instance.color[0] - color.r) > 0.002f || std::abs(instance.color[1] - color.g) > 0.002f ||
            std::abs(instance.color[2] - color.b) > 0.002f)
            continue;
        const float x = instance.center[0], y = instance.center[1];
        if (x < band.x || x >= band.right() || y < band.y || y >= band.bottom()) continue;
        const float left = x - instance.size[0] / 2, right = x + instance.size[0] / 2;
        span.left = span.any ? std::min(span.left, left) : left;
        span.right = span.any ? std::max(span.right, right) : right;
        span.any = true;
    }
    return span;
}

// The glyphs lie within left … right; a glyph's bitmap may reach a pixel
// past its advance.
inline void expect_glyphs_inside(const GlyphSpan& span, float left, float right, const std::string& what) {
    constexpr float slack = 1.5f;
    EXPECT_TRUE(span.any) << what << " drew nothing";
    if (!span.any) return;
    EXPECT_GE(span.left, left - slack) << what;
    EXPECT_LE(span.right, right + slack) << what;
}

}  // namespace morvalet::views::testing
