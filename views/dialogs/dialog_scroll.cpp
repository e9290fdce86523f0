/*
 * Helpers shared by the dialogs' scrolling lists: clamping an offset, scrolling an item into view,
 * placing the bar strip and painting its thumb. scroll_into_view always ends in limit_scroll, so
 * an item taller than the view, or one past the end, still leaves an offset in range.
 */
#include "views/dialogs/dialog_scroll.hpp"

#include <algorithm>
#include <cmath>

#include "render/painter.hpp"
#include "render/theme.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::dialogs {

void limit_scroll(widgets::ScrollArea& area) {
    if (!std::isfinite(area.offset)) area.offset = 0;
    area.offset = std::clamp(area.offset, 0.0f, std::max(0.0f, area.content - area.visible));
}

void scroll_into_view(widgets::ScrollArea& area, float top, float height) {
    if (!std::isfinite(top)) {
        area.offset = 0;
        return;
    }
    // With visible 416 and offset 0, an item at 624 that is 104 high moves the offset to 624 + 104
    // − 416 = 312.
    if (top < area.offset) area.offset = top;
    else if (top + height > area.offset + area.visible) area.offset = top + height - area.visible;
    limit_scroll(area);
}

render::Rect scroll_bar_strip(render::Rect dialog, float list_top, float list_height) {
    return {dialog.right() - 9, list_top, 8, list_height};
}

void draw_dialog_scroll_thumb(render::Painter& painter, const render::Theme& theme, const widgets::ScrollArea& area,
                              render::Rect strip) {
    if (area.content <= area.visible) return;
    painter.fill_rect(widgets::scroll_thumb(area, strip),
                      area.hovered || area.dragging ? theme.text_tertiary : theme.border_strong, 2);
}

}  // namespace morvalet::dialogs
