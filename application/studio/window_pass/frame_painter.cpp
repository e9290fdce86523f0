/*
 * Forwards each FramePainter call to the renderer's painter. Fills and text go straight through,
 * while the clip and scale are the painter's own fields, so views drawn through views_painter
 * share whatever clip the frame set.
 */
#include "application/studio/window_pass/frame_painter.hpp"

#include "render/painter.hpp"

namespace morvalet::studio {

void RenderFramePainter::fill_rect(render::Rect rect, render::Color color, float radius) {
    painter_.fill_rect(rect, color, radius);
}

void RenderFramePainter::draw_text(std::string_view text, render::Rect rect, render::TextStyle style,
                                   render::Color color, float size) {
    painter_.draw_text(text, rect, style, color, size);
}

render::Rect RenderFramePainter::clip() const { return painter_.clip; }

void RenderFramePainter::set_clip(render::Rect clip) { painter_.clip = clip; }

float RenderFramePainter::scale() const { return painter_.scale; }

}  // namespace morvalet::studio
