/*
 * Lays out, places, scrolls, draws and routes input for the window's one open pop-up menu, as free
 * functions over an OpenMenu. layout_rows is the one source of row geometry: content height, hit
 * tests, revealing the highlight and drawing each recompute rows from the entries and a width.
 * place stores the room, the width (through scroll_to) and the final rectangle, and pointer
 * hit-tests against that rectangle and width, so placement must come before pointer events.
 * Choosing by key or pointer closes the menu before pushing the entry's action.
 */
#include "widgets/menu.hpp"

#include <algorithm>
#include <cmath>

#include "render/icons.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "widgets/shared_painters.hpp"
#include "widgets/tooltip.hpp"

namespace morvalet::widgets::menu {
namespace {

// Thirteen or more entries cap the menu at 320 px; fewer are limited only by the room placement
// leaves.
constexpr float scrolling_height = 320;
constexpr std::size_t scrolling_entries = 13;

float entry_height(const studio::MenuEntry& entry) { return entry.description ? 44 : 28; }

// 13 entries with room 584 give min(320, 584) = 320; 12 entries with room 384 give 384, the cap
// being infinite; a negative room counts as 0.
float height_limit(const OpenMenu& menu) {
    float limit = menu.entries.size() >= scrolling_entries ? scrolling_height
                                                           : std::numeric_limits<float>::infinity();
    return std::min(limit, std::max(menu.room, 0.0f));
}

float visible_height(const OpenMenu& menu, float width) {
    return std::min(content_height(menu, width), height_limit(menu));
}

// The range is content less the limit, never negative: 20 plain entries give 568 − 320 = 248.
// std::clamp would pass a NaN through, so non-finite scrolls are reset first.
void limit_scroll(OpenMenu& menu, float width) {
    float range = std::max(content_height(menu, width) - height_limit(menu), 0.0f);
    if (!std::isfinite(menu.scroll)) menu.scroll = 0;
    menu.scroll = std::clamp(menu.scroll, 0.0f, range);
}

// An index past the end counts as disabled, so any index may be probed.
bool enabled(const OpenMenu& menu, std::size_t index) {
    return index < menu.entries.size() && !menu.entries[index].disabled;
}

}  // namespace

void open(std::optional<OpenMenu>& menu, Tooltip& tooltip, studio::PopupMenu popup, double now) {
    OpenMenu opened;
    opened.entries = std::move(popup.entries);
    opened.anchor = popup.anchor;
    opened.align_right = popup.align_right;
    // The second pass runs only when no enabled checked entry was found; with every entry disabled
    // the highlight stays empty.
    for (std::size_t i = 0; i < opened.entries.size() && !opened.highlight; ++i)
        if (enabled(opened, i) && opened.entries[i].checked) opened.highlight = i;
    for (std::size_t i = 0; i < opened.entries.size() && !opened.highlight; ++i)
        if (enabled(opened, i)) opened.highlight = i;
    menu = std::move(opened);
    tooltip::dismiss(tooltip, now);
}

// Rows are inset 4 px and start 4 px down. A heading precedes the first entry if it has a section,
// and any later entry whose set section differs from the previous entry's; later headings sit 9 px
// below the row before, so y advances by 33. An entry without a section never gets one.
std::vector<MenuRow> layout_rows(const OpenMenu& menu, float width) {
    std::vector<MenuRow> rows;
    float w = width - 8;
    float y = 4;
    for (std::size_t i = 0; i < menu.entries.size(); ++i) {
        const studio::MenuEntry& entry = menu.entries[i];
        if (i == 0 && entry.section) {
            rows.push_back({MenuRow::Kind::Heading, i, {4, y, w, 24}});
            y += 24;
        } else if (i > 0 && entry.section && entry.section != menu.entries[i - 1].section) {
            rows.push_back({MenuRow::Kind::Heading, i, {4, y + 9, w, 24}});
            y += 33;
        }
        rows.push_back({MenuRow::Kind::Entry, i, {4, y, w, entry_height(entry)}});
        y += entry_height(entry);
    }
    return rows;
}

// The last row's bottom plus 4 px padding; an empty menu is both paddings, 8 px.
float content_height(const OpenMenu& menu, float width) {
    std::vector<MenuRow> rows = layout_rows(menu, width);
    return rows.empty() ? 8 : rows.back().rect.bottom() + 4;
}

// Adds 22 for an icon, the key caps plus an 8 px gap, and a 20 px check column on every row once
// any entry is checked; the final 28 px covers the row inset and text margins on both sides, and
// 160 is the floor.
float measure(const OpenMenu& menu, const render::Painter& painter, const render::Theme& theme) {
    bool any_checked = std::any_of(menu.entries.begin(), menu.entries.end(), [](const auto& e) { return e.checked; });
    float widest = 0;
    for (const studio::MenuEntry& entry : menu.entries) {
        float w = render::text::measure(painter, entry.label, render::TextStyle::Ui, theme.text_body).width;
        if (entry.description)
            w = std::max(w, render::text::measure(painter, *entry.description, render::TextStyle::Ui,
                                                  theme.text_caption).width);
        if (entry.icon) w += 22;
        if (!entry.keys.empty()) w += measure_key_caps(painter, theme, entry.keys).total + 8;
        if (any_checked) w += 20;
        widest = std::max(widest, w);
        if (entry.section)
            widest = std::max(widest, render::text::measure(painter, *entry.section, render::TextStyle::Ui,
                                                            theme.text_caption).width);
    }
    return std::max(widest + 28, 160.0f);
}

float scroll_to(OpenMenu& menu, float width) {
    menu.width = width;
    limit_scroll(menu, width);
    return visible_height(menu, width);
}

// With 20 plain entries, highlight 15 has bottom 4 + 16·28 = 452, so scroll becomes 452 + 4 − 320
// = 136; highlight 0 has top 4 and scrolls to 0. The result is clamped afterwards.
void reveal_highlight(OpenMenu& menu) {
    if (!menu.highlight) return;
    for (const MenuRow& row : layout_rows(menu, menu.width)) {
        if (row.kind != MenuRow::Kind::Entry || row.index != *menu.highlight) continue;
        float top = row.rect.y;
        float bottom = row.rect.bottom();
        float v = visible_height(menu, menu.width);
        if (menu.scroll > top - 4)
            menu.scroll = top - 4;
        else if (bottom + 4 > menu.scroll + v)
            menu.scroll = bottom + 4 - v;
        break;
    }
    limit_scroll(menu, menu.width);
}

MenuKeyResult key(OpenMenu& menu, views::Key key) {
    const std::size_t n = menu.entries.size();
    switch (key) {
    case views::Key::ArrowUp:
    case views::Key::ArrowDown: {
        bool down = key == views::Key::ArrowDown;
        // At most n candidates are tried; step n − 1 lands back on the current highlight, and if
        // nothing is enabled the highlight stays. Adding n before subtracting keeps the unsigned
        // value from wrapping: moving up from 0 of 4 gives (0 + 4 − 1) % 4 = 3. Without a
        // highlight, down starts at the first entry and up at the last.
        for (std::size_t step = 0; step < n; ++step) {
            std::size_t candidate;
            if (!menu.highlight)
                candidate = down ? step : n - 1 - step;
            else
                candidate = down ? (*menu.highlight + 1 + step) % n : (*menu.highlight + n - 1 - step) % n;
            if (enabled(menu, candidate)) {
                menu.highlight = candidate;
                break;
            }
        }
        reveal_highlight(menu);
        return MenuKeyResult::Nothing;
    }
    case views::Key::Enter:
    case views::Key::Space:
        // Choose only for an enabled highlight, which lets key_event dereference it; Escape closes
        // even when nothing is enabled.
        return menu.highlight && enabled(menu, *menu.highlight) ? MenuKeyResult::Choose : MenuKeyResult::Nothing;
    case views::Key::Escape: return MenuKeyResult::Close;
    default: return MenuKeyResult::Nothing;
    }
}

// Points below the visible height miss even where a scrolled row lies; rows are tested in content
// coordinates by adding the scroll, and headings or the gaps between rows hit nothing.
std::optional<std::pair<bool, std::size_t>> hit(const OpenMenu& menu, float width, float x, float y) {
    if (y < 0 || y >= visible_height(menu, width)) return std::nullopt;
    for (const MenuRow& row : layout_rows(menu, width)) {
        if (!render::Rect::contains(row.rect, x, y + menu.scroll)) continue;
        if (row.kind == MenuRow::Kind::Heading) return std::nullopt;
        return std::pair{!menu.entries[row.index].disabled, row.index};
    }
    return std::nullopt;
}

void choose(std::optional<OpenMenu>& menu, std::size_t index, std::vector<studio::Action>& actions) {
    if (!menu) return;
    // Moved out and reset first, so the menu closes even for an out-of-range index or an entry
    // without an action.
    OpenMenu closed = std::move(*menu);
    menu.reset();
    if (index < closed.entries.size() && closed.entries[index].action)
        actions.push_back(std::move(*closed.entries[index].action));
}

views::PointerShape pointer(std::optional<OpenMenu>& menu, const views::PointerEvent& event,
                            std::vector<studio::Action>& actions) {
    if (!menu) return views::PointerShape::Arrow;
    const render::Rect& rect = menu->rect;
    bool inside = render::Rect::contains(rect, event.x, event.y);
    // Menu-relative coordinates come from the rectangle place stored.
    auto under = hit(*menu, menu->width, event.x - rect.x, event.y - rect.y);
    bool on_enabled = inside && under && under->first;
    switch (event.kind) {
    case views::PointerKind::Move:
        if (on_enabled) {
            menu->highlight = under->second;
            return views::PointerShape::Hand;
        }
        return views::PointerShape::Arrow;
    case views::PointerKind::Press:
        // A press inside keeps the menu; choosing happens on a release over an enabled entry, with
        // or without a press before it.
        if (!inside) menu.reset();
        return views::PointerShape::Arrow;
    case views::PointerKind::SecondaryPress: menu.reset(); return views::PointerShape::Arrow;
    case views::PointerKind::Release:
        if (on_enabled) {
            choose(menu, under->second, actions);
            return views::PointerShape::Arrow;
        }
        return views::PointerShape::Arrow;
    case views::PointerKind::Wheel:
        // Wheel input outside the menu is ignored.
        if (inside) {
            menu->scroll += event.wheel_y;
            limit_scroll(*menu, menu->width);
        }
        return views::PointerShape::Arrow;
    case views::PointerKind::Leave: return views::PointerShape::Arrow;
    }
    return views::PointerShape::Arrow;
}

void key_event(std::optional<OpenMenu>& menu, views::Key pressed, std::vector<studio::Action>& actions) {
    if (!menu) return;
    switch (key(*menu, pressed)) {
    case MenuKeyResult::Choose: choose(menu, *menu->highlight, actions); break;
    case MenuKeyResult::Close: menu.reset(); break;
    case MenuKeyResult::Nothing: break;
    }
}

// In the tests, three plain entries under anchor {100, 100, 30, 20} in an 800 × 600 window come
// out {100, 124, 160, 92}: 4 px below the anchor, at the width floor.
render::Rect place(OpenMenu& menu, const render::Painter& painter, const render::Theme& theme, render::Rect window) {
    // Never wider than the window less its margins: what does not fit then
    // ends in an ellipsis.
    float width = std::min(std::max(measure(menu, painter, theme), menu.anchor.width),
                           std::max(window.width - 16, 0.0f));
    menu.room = std::max(window.height - 16, 0.0f);
    float height = scroll_to(menu, width);
    const render::Rect& anchor = menu.anchor;
    float y = anchor.bottom() + 4;
    // Coming within 8 px of the window's bottom flips the menu 4 px above the anchor, but never
    // above 8 px inside the top: anchor y 540 with height 92 gives 444.
    if (y + height + 8 > window.bottom()) y = std::max(anchor.y - 4 - height, window.y + 8);
    float x = menu.align_right ? anchor.right() - width : anchor.x;
    x = std::min(x, window.right() - width - 8);
    x = std::max(x, window.x + 8);
    menu.rect = {x, y, width, height};
    return menu.rect;
}

void draw(const OpenMenu& menu, render::Painter& painter, const render::Theme& theme, render::Rect rect) {
    if (!rect.usable()) return;
    // One device pixel in logical units: the outer fill shows only as a border around the inner
    // fill inset by it.
    const float pixel = 1 / painter.scale;
    draw_shadow({12, 32, 0.55f}, painter, theme, rect, theme.radius_overlay);
    painter.fill_rect(rect, theme.border_strong, theme.radius_overlay);
    render::Rect inside{rect.x + pixel, rect.y + pixel, rect.width - 2 * pixel, rect.height - 2 * pixel};
    painter.fill_rect(inside, theme.surface_raised, std::max(theme.radius_overlay - pixel, 0.0f));

    float content = content_height(menu, rect.width);
    float visible = rect.height;
    // The thumb length is visible × (visible − 8) / content, at least 16, and it slides along a
    // track 8 px shorter by the scroll fraction: 320 visible over 568 content gives about 176 px.
    if (content > visible + 0.5f) {
        float m = std::max(visible * (visible - 8) / content, 16.0f);
        float f = std::clamp(menu.scroll / std::max(content - visible, 1.0f), 0.0f, 1.0f);
        painter.fill_rect({rect.right() - 5, rect.y + 4 + f * (visible - 8 - m), 3, m}, theme.border_strong, 1.5f);
    }

    render::ClipScope clip(painter, inside);
    auto faded = [](render::Color c, bool disabled) {
        if (disabled) c.a *= 0.5f;
        return c;
    };
    const auto ui = render::TextStyle::Ui;
    for (const MenuRow& row : layout_rows(menu, rect.width)) {
        // From menu-relative content space to the screen, shifted up by the scroll.
        render::Rect r{rect.x + row.rect.x, rect.y + row.rect.y - menu.scroll, row.rect.width, row.rect.height};
        if (r.bottom() <= rect.y || r.y >= rect.bottom()) continue;
        const studio::MenuEntry& entry = menu.entries[row.index];
        if (row.kind == MenuRow::Kind::Heading) {
            // Later headings get a separator inside their 9 px gap.
            if (row.index > 0) painter.fill_rect({r.x + 6, r.y - 5, r.width - 12, 1}, theme.border_subtle, 0);
            draw_fitted_line(painter, entry.section.value_or(""), {r.x + 10, r.y + 6, r.width - 20, 14}, ui,
                             theme.text_tertiary, theme.text_caption);
            continue;
        }
        bool off = entry.disabled;
        // Disabled entries never show the hover fill.
        if (!off && menu.highlight == row.index) painter.fill_rect(r, theme.surface_hover, 5);
        float left = r.x + 10;
        if (entry.icon) {
            painter.draw_icon(*entry.icon, {r.x + 10, r.y + (r.height - 14) / 2, 14, 14},
                              faded(theme.text_secondary, off));
            left += 22;
        }
        // The right side fills leftwards: check mark, then key caps with 8 px beyond their
        // returned width, and the label takes what remains, never negative.
        float edge = r.right() - 10;
        if (entry.checked) {
            painter.draw_icon(render::icons::menu_check, {edge - 12, r.y + (r.height - 12) / 2, 12, 12},
                              faded(theme.text_primary, off));
            edge -= 20;
        }
        if (!entry.keys.empty()) {
            // The caps of a disabled entry fade with it: the quads they just
            // appended get half their alpha.
            std::size_t first = painter.instances.size();
            float w = draw_key_caps(painter, theme, entry.keys, r, edge);
            if (off)
                for (std::size_t i = first; i < painter.instances.size(); ++i) painter.instances[i].color[3] *= 0.5f;
            edge -= w + 8;
        }
        float label_width = std::max(edge - left, 0.0f);
        if (entry.description) {
            draw_fitted_line(painter, entry.label, {left, r.y + 6, label_width, 18}, ui,
                             faded(theme.text_primary, off), theme.text_body);
            draw_fitted_line(painter, *entry.description, {left, r.y + 24, label_width, 14}, ui,
                             faded(theme.text_tertiary, off), theme.text_caption);
        } else {
            draw_fitted_line(painter, entry.label, {left, r.y, label_width, r.height}, ui,
                             faded(theme.text_primary, off), theme.text_body);
        }
    }
}

}  // namespace morvalet::widgets::menu
