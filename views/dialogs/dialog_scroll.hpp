#pragma once
// The scrolling lists of the dialogs: keeping the offset in range, showing
// a chosen row whole, and the thin thumb along the list's right edge.
#include "render/geometry.hpp"

namespace morvalet::render {
struct Painter;
struct Theme;
}  // namespace morvalet::render

namespace morvalet::widgets {
struct ScrollArea;
}

namespace morvalet::dialogs {

// The offset within 0 … content − visible; one that is not a number goes to 0.
void limit_scroll(widgets::ScrollArea& area);

// Scrolls the least that shows the item from `top` (content px) `height` high.
void scroll_into_view(widgets::ScrollArea& area, float top, float height);

// The bar strip the pointer grabs: 8 px wide, 9 px in from the dialog's
// right edge, beside the list.
render::Rect scroll_bar_strip(render::Rect dialog, float list_top, float list_height);

// The thumb, only when the content is taller than the list.
void draw_dialog_scroll_thumb(render::Painter& painter, const render::Theme& theme, const widgets::ScrollArea& area,
                              render::Rect strip);

}  // namespace morvalet::dialogs
