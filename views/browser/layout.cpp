/*
 * Places each part of the browser pane from top to bottom using the pane and the view state, then
 * maps between list rows and points at a given scroll offset. pointer and hover_help rebuild the
 * layout on every event, so hit tests always use the rectangles as currently drawn.
 */
#include "views/browser/layout.hpp"

#include <algorithm>
#include <cmath>

namespace morvalet::browser {

BrowserLayout browser_layout(const views::BrowserState& state, Rect pane, bool library_link) {
    const float x = pane.x, y = pane.y, w = pane.width;
    // The header is 36 px tall, or the whole pane's height when the pane is shorter than that.
    const float hh = std::min(pane.height, 36.0f);
    // Until the first drawing has measured the labels.
    const float t0 = state.tab_widths[0] > 0 ? state.tab_widths[0] : 64;
    const float t1 = state.tab_widths[1] > 0 ? state.tab_widths[1] : 64;
    // Buttons keep an 8 px margin on each side; the width is 0 rather than negative in narrow
    // panes.
    const float inner = std::max(w - 16, 0.0f);

    BrowserLayout out;
    out.header = {x, y, w, hh};
    out.search_icon = {x + 8, y + (hh - 12) / 2, 12, 12};
    out.search_field = {x + 28, y, std::max(w - 36, 0.0f), hh};
    // The second tab starts 1 px after the first one ends.
    out.tabs = {Rect{x + 4, y + hh + 4, t0, 20}, Rect{x + 5 + t0, y + hh + 4, t1, 20}};
    out.separator = {x, y + hh + 28, w, 1};
    const bool samples = state.tab == views::BrowserTab::Samples;
    if (samples) {
        out.load_button = Rect{x + 8, y + hh + 33, inner, 24};
        if (library_link) out.library_link = Rect{x + 8, y + hh + 61, inner, 24};
    }
    // The list starts 33 px below the header on the Project tab, 61 px on Samples with the load
    // button alone, and 89 px when the link is shown too. For example, a pane at y 20 puts the
    // list at 20 + 36 + 89 = 145.
    const float top = y + hh + (!samples ? 33 : library_link ? 89 : 61);
    // The footer never rises above the top of the Project list, and the list height is clamped at
    // 0, so tiny panes get no negative sizes.
    const float bottom = std::max(y + pane.height - 24, y + hh + 33);
    out.list = {x, top, w, std::max(bottom - top, 0.0f)};
    out.footer = {x, bottom, w, 24};
    return out;
}

Rect row_rect(const BrowserLayout& layout, float offset, std::size_t index) {
    return {layout.list.x, layout.list.y - offset + row_height * static_cast<float>(index), layout.list.width,
            row_height};
}

std::optional<std::size_t> row_at(const BrowserLayout& layout, float offset, std::size_t count, float x, float y) {
    if (!Rect::contains(layout.list, x, y)) return std::nullopt;
    // For example, with offset 30 and y at the list's top, 30 / 24 = 1.25 floors to row 1.
    const float at = std::floor((y - layout.list.y + offset) / row_height);
    // The conditions are written negated so that a NaN from the offset fails both tests and yields
    // no row.
    if (!(at >= 0) || !(at < static_cast<float>(count))) return std::nullopt;
    return static_cast<std::size_t>(at);
}

}  // namespace morvalet::browser
