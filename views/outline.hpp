#pragma once
// A one-pixel outline just outside a rounded box, drawn as four edges and
// four clipped corner rings, for boxes whose inside the caller paints.
#include "render/geometry.hpp"

namespace morvalet::render {
struct Painter;
}

namespace morvalet::views {

void draw_outline(render::Painter& painter, render::Rect box, render::Color outline, render::Color inner,
                  float radius);

}  // namespace morvalet::views
