#pragma once
// The geometry of one studio frame, in window logical px: the two bars, the
// content area between them, the panes' fix-ups, the offer card, the drag
// box and where a menu opens.
#include "render/geometry.hpp"

namespace morvalet::studio::frame {

inline constexpr float transport_height = 36;
inline constexpr float status_height = 22;

// {0, 0, width, 36}
render::Rect transport_band(render::Rect window);
// {0, height − 22, width, 22}
render::Rect status_band(render::Rect window);
// Between the bars, never of negative height; a coordinate that is not
// finite counts as 0.
render::Rect content_area(render::Rect window);

// The timeline pane keeps one pixel free of the panes and dividers at its
// left, right and bottom, except where it meets the content area's edge.
render::Rect timeline_rect(render::Rect laid_out, render::Rect content);

// The logical rectangle scaled to physical px and narrowed to `clip`; the
// empty rectangle when it has no area or is not finite.
render::Rect pane_clip(render::Rect rect, float scale, render::Rect clip);

// At most 320 wide, 12 from the window's right edge and the content
// area's bottom.
render::Rect offer_card_rect(render::Rect window, render::Rect content, double line_count);

// The dragged item's length times the pixels per beat, between 2 and the
// target's largest width (2 when that is smaller).
float drag_box_width(double length_beats, float pixels_per_beat, float largest);

// Below the anchor when it fits with 8 to spare above the window's bottom,
// else above it but not above the window's top + 8; its left (or, aligned
// right, its right) edge on the anchor's, kept 8 inside both window edges
// with the left one winning; whole pixels.
render::Rect place_menu(render::Rect anchor, float width, float height, bool align_right, render::Rect window);

}  // namespace morvalet::studio::frame
