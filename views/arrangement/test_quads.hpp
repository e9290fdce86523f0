#pragma once
// For the arrangement's tests: the frame's instances read back as logical
// rectangles with their colours, and a few ways to pick them out.
#include <vector>

#include "render/geometry.hpp"

namespace morvalet::arrangement::testing {

struct Quad {
    render::Rect rect;  // logical px
    render::Color color;
    float radius = 0;
    render::InstanceKind kind = render::InstanceKind::Solid;
};

inline std::vector<Quad> quads_of(const std::vector<render::Instance>& instances, float scale = 1) {
    std::vector<Quad> out;
    for (const render::Instance& q : instances)
        out.push_back({{(q.center[0] - q.size[0] / 2) / scale, (q.center[1] - q.size[1] / 2) / scale, q.size[0] / scale,
                        q.size[1] / scale},
                       {q.color[0], q.color[1], q.color[2], q.color[3]},
                       q.corner_radius / scale,
                       static_cast<render::InstanceKind>(static_cast<int>(q.kind))});
    return out;
}

inline render::Color alpha(render::Color c, float a) {
    c.a = a;
    return c;
}

// The solid quads of exactly this colour.
inline std::vector<Quad> solids(const std::vector<Quad>& all, render::Color color) {
    std::vector<Quad> out;
    for (const Quad& q : all)
        if (q.kind == render::InstanceKind::Solid && q.color == color) out.push_back(q);
    return out;
}

// The glyphs of this colour inside `area`.
inline std::size_t glyphs_within(const std::vector<Quad>& all, render::Color color, render::Rect area) {
    std::size_t count = 0;
    for (const Quad& q : all)
        if (q.kind == render::InstanceKind::Glyph && q.color == color && q.rect.x >= area.x - 1 &&
            q.rect.right() <= area.right() + 1 && q.rect.y >= area.y - 4 && q.rect.bottom() <= area.bottom() + 4)
            ++count;
    return count;
}

}  // namespace morvalet::arrangement::testing
