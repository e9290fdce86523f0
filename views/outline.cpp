#include "views/outline.hpp"

#include <algorithm>

#include "render/painter.hpp"

namespace morvalet::views {

void draw_outline(render::Painter& painter, render::Rect box, render::Color outline, render::Color inner,
                  float radius) {
    const float q = radius + 1;
    const render::Rect outer{box.x - 1, box.y - 1, box.width + 2, box.height + 2};
    const float edge_w = std::max(box.width + 2 - 2 * q, 0.0f);
    const float edge_h = std::max(box.height + 2 - 2 * q, 0.0f);
    painter.fill_rect({outer.x + q, outer.y, edge_w, 1}, outline, 0);
    painter.fill_rect({outer.x + q, box.y + box.height, edge_w, 1}, outline, 0);
    painter.fill_rect({outer.x, outer.y + q, 1, edge_h}, outline, 0);
    painter.fill_rect({box.x + box.width, outer.y + q, 1, edge_h}, outline, 0);
    // Each corner: the outer rounded box in the outline colour, the box
    // itself in the inner colour over it, seen only through the corner's
    // square, which leaves a rounded one-pixel ring.
    const render::Rect corners[] = {
        {outer.x, outer.y, q, q},
        {outer.right() - q, outer.y, q, q},
        {outer.x, outer.bottom() - q, q, q},
        {outer.right() - q, outer.bottom() - q, q, q},
    };
    for (const render::Rect& corner : corners) {
        render::ClipScope scope(painter, corner);
        painter.fill_rect(outer, outline, q);
        painter.fill_rect(box, inner, radius);
    }
}

}  // namespace morvalet::views
