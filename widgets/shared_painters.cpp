/*
 * Draws small shared widgets through a render::Painter and updates their pointer state. Shadows
 * and key caps are stateless painters. fitted_text cuts a text to a width with an ellipsis and
 * blanks it when too little would stay readable, and the segmented control uses it for its labels.
 * draw_segmented refreshes the mutable label_widths cache that segment_rects reads, so segment_at
 * and segment_label_shortened follow the layout of the last draw and fall back to equal segments
 * before one. The button and scroll-area routines take one pointer event at a time and keep their
 * state in the caller's ButtonState or ScrollArea.
 */
#include "widgets/shared_painters.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"

namespace morvalet::widgets {

// Example on a light theme: {12, 32, 0.55} becomes {4, 24, 0.1375}. Any other theme gets the
// shadow back unchanged.
Shadow shadow_for(Shadow shadow, const render::Theme& theme) {
    if (!render::is_light(theme)) return shadow;
    return {shadow.offset / 3, shadow.size * 0.75f, shadow.strength * 0.25f};
}

// Stacks twelve rounded black fills from smallest to largest. The area under all of them is
// darkest, and each ring further out gets only the alpha of the layers that reach it.
void draw_shadow(Shadow shadow, render::Painter& painter, const render::Theme& theme, render::Rect rect, float radius) {
    Shadow s = shadow_for(shadow, theme);
    for (int k = 1; k <= 12; ++k) {
        // Layer k grows the rectangle by t on each side, from size/12 − size/4 up to 3·size/4.
        // With size 24 the first layer sits 4 px inside the rectangle and the last reaches 18 px
        // out.
        float t = s.size * static_cast<float>(k) / 12 - s.size / 4;
        // Per layer the alpha works out to (25 − 2k)/144 of strength/2, so the inner layers carry
        // most of the darkness. For k = 1 that is 23/144.
        float before = 1 - static_cast<float>(k - 1) / 12;
        float after = 1 - static_cast<float>(k) / 12;
        // The layers' alphas telescope: together they are strength / 2.
        float alpha = (before * before - after * after) * s.strength / 2;
        // Widths and radius are clamped at zero because a negative t can shrink a small rectangle
        // past nothing. The offset moves every layer down alike.
        render::Rect layer{rect.x - t, rect.y - t + s.offset, std::max(rect.width + 2 * t, 0.0f),
                           std::max(rect.height + 2 * t, 0.0f)};
        painter.fill_rect(layer, {0, 0, 0, alpha}, std::max(t + radius, 0.0f));
    }
}

// Each cap is its monospace caption text plus 10, and at least 16 wide.
KeyCapsMeasure measure_key_caps(const render::Painter& painter, const render::Theme& theme,
                                std::span<const std::string> keys) {
    KeyCapsMeasure result;
    for (const std::string& key : keys) {
        float w = render::text::measure(painter, key, render::TextStyle::Mono, theme.text_caption).width;
        result.widths.push_back(std::max(w + 10, 16.0f));
        result.total += result.widths.back();
    }
    // Caps sit 2 apart. The empty check keeps keys.size() − 1 from wrapping to a huge unsigned
    // value, so no keys give a total of 0.
    if (!keys.empty()) result.total += 2 * static_cast<float>(keys.size() - 1);
    return result;
}

float draw_key_caps(render::Painter& painter, const render::Theme& theme, std::span<const std::string> keys,
                    render::Rect row, float right) {
    KeyCapsMeasure caps = measure_key_caps(painter, theme, keys);
    // One device pixel in logical units, so the cap's rim stays one physical pixel thick at any
    // painter scale.
    float pixel = 1 / painter.scale;
    float x = right - caps.total;
    // Caps are 16 high and centred: a 28-high row at y 0 puts them at y = 6.
    float y = row.y + (row.height - 16) / 2;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        float w = caps.widths[i];
        // The border colour fills the whole cap, then the window colour covers all but a one-pixel
        // rim, which leaves an outlined cap. The inner radius shrinks by the same pixel to follow
        // the outer curve.
        painter.fill_rect({x, y, w, 16}, theme.border_panel, 3);
        painter.fill_rect({x + pixel, y + pixel, w - 2 * pixel, 16 - 2 * pixel}, theme.surface_window,
                          std::max(3 - pixel, 0.0f));
        float text_w = render::text::measure(painter, keys[i], render::TextStyle::Mono, theme.text_caption).width;
        painter.draw_text(keys[i], {x + (w - text_w) / 2, y, text_w + 1, 16}, render::TextStyle::Mono,
                          theme.text_secondary, theme.text_caption);
        // Each step is the cap plus its 2 px gap, the same sum measure_key_caps totals, so the
        // last cap ends exactly at right.
        x += w + 2;
    }
    return caps.total;
}

namespace {

// Code point ranges that readable_letters counts as two letters.
bool wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x20000 && c <= 0x3FFFD);
}

// ASCII that is neither a digit nor a Latin letter counts here, spaces and control characters
// included, along with a few non-ASCII ranges and single code points. The ellipsis U+2026 falls in
// 0x2000–0x206F, so an appended "…" never counts as a letter.
bool punctuation(char32_t c) {
    return (c < 0x80 && !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) ||
           (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F) || c == 0xB7 || c == 0x2212;
}

// The longest prefix with "…" that fits; the whole text does not.
std::string cut_to_width(const render::Painter& painter, std::string_view text, render::TextStyle style, float size,
                         float width) {
    std::vector<std::size_t> ends;  // the byte end of each leading run of characters
    // The loop has no increment of its own and relies on next_code_point moving `at` past one
    // character. Because of that, a cut never splits a multi-byte character.
    for (std::size_t at = 0; at < text.size();) {
        (void)base::next_code_point(text, at);
        ends.push_back(at);
    }
    // cut(n) keeps the first n whole characters and appends the ellipsis. cut(0) is the ellipsis
    // alone.
    auto cut = [&](std::size_t characters) {
        return std::string(text.substr(0, characters == 0 ? 0 : ends[characters - 1])) + "\u2026";
    };
    // Binary search over character counts. cut(fits) is taken to fit, with fits = 0 even when the
    // lone ellipsis does not. cut(over) is taken not to fit, since the caller has seen the whole
    // text fail. With 10 characters it tries 5, then 7 or 2, and so on, about four measurements
    // until over = fits + 1. It assumes the width grows with every added character.
    std::size_t fits = 0, over = ends.size();
    while (over - fits > 1) {
        const std::size_t middle = fits + (over - fits) / 2;
        if (render::text::measure(painter, cut(middle), style, size).width <= width)
            fits = middle;
        else
            over = middle;
    }
    return cut(fits);
}

}  // namespace

// Example: "Ctrl…" counts C, t, r and l as 4 and skips the ellipsis, while "Ab…" counts 2. An
// empty result from next_code_point is skipped without counting.
std::size_t readable_letters(std::string_view text) {
    std::size_t letters = 0;
    for (std::size_t at = 0; at < text.size();) {
        const auto c = base::next_code_point(text, at);
        if (!c || base::is_white_space(*c) || punctuation(*c)) continue;
        letters += wide(*c) ? 2 : 1;
    }
    return letters;
}

std::string fitted_text(const render::Painter& painter, std::string_view text, render::TextStyle style, float size,
                        float width) {
    // The whole text is measured once; only a text that overflows is cut and checked against the
    // readability floor.
    const float whole = render::text::measure(painter, text, style, size).width;
    if (whole <= width) return std::string(text);
    std::string shown = cut_to_width(painter, text, style, size, width);
    // With readable_at_least at 4, "Ctrl…" stays but "Ab…" becomes empty, so the place shows
    // nothing.
    if (readable_letters(shown) < readable_at_least) shown.clear();
    // The optional watcher hears of every shortening, including one blanked to empty, along with
    // the original text and its full width.
    if (painter.text_watch) painter.text_watch->shortened(text, shown, whole);
    return shown;
}

void draw_fitted_line(render::Painter& painter, std::string_view text, render::Rect rect, render::TextStyle style,
                      render::Color color, float size) {
    // Empty text draws nothing and skips measuring. A text blanked by fitted_text still reaches
    // draw_text, as an empty string.
    if (text.empty()) return;
    painter.draw_text(fitted_text(painter, text, style, size, rect.width), rect, style, color, size);
}

float draw_wrapped_text(render::Painter& painter, std::string_view text, render::TextStyle style, render::Color color,
                        float x, float y, float width, float line_height, float size) {
    // Line i is drawn at y + i·line_height. The returned height is that step times the line count,
    // so a text that wraps to no lines gives 0.
    std::vector<std::string> lines = render::text::wrap_lines(painter, text, style, size, width);
    for (std::size_t i = 0; i < lines.size(); ++i)
        painter.draw_text(lines[i], {x, y + static_cast<float>(i) * line_height, width + 1, line_height}, style,
                          color, size);
    return line_height * static_cast<float>(lines.size());
}

// The layout depends on label_widths, which only draw_segmented fills.
std::vector<render::Rect> segment_rects(const Segmented& segmented, render::Rect rect) {
    const std::size_t count = segmented.segments.size();
    std::vector<render::Rect> rects;
    if (count == 0) return rects;
    const float d = rect.width / static_cast<float>(count);
    std::vector<float> widths(count, d);
    // Until the cached widths match the segment count, every segment gets the equal share d.
    if (segmented.label_widths.size() == count) {
        std::vector<float> needed;
        float total = 0;
        for (const float label : segmented.label_widths) {
            needed.push_back(label + 8);
            total += label + 8;
        }
        // Equal shares stay as long as every label plus 8 fits within d.
        if (std::ranges::any_of(needed, [&](float n) { return n > d; })) {
            if (total <= rect.width) {
                // With enough room overall, each segment gets its need plus an equal part of the
                // rest, so the segments still fill rect exactly.
                const float spare = (rect.width - total) / static_cast<float>(count);
                for (std::size_t i = 0; i < count; ++i) widths[i] = needed[i] + spare;
            } else {
                // Not all fit: the short labels keep their width, and the
                // long ones share the rest equally, so as few as can be
                // are shortened.
                std::vector<float> sorted = needed;
                std::ranges::sort(sorted);
                float left = rect.width, cap = d;
                // The loop walks the needs in ascending order. A need at or under an even share of
                // what is left keeps its width, and the first need over that share fixes cap for
                // itself and every longer label. Example: width 100 and needs 20, 30, 60, 70. The
                // first share is 25, which keeps 20. The next is 80/3 ≈ 26.7, which is below 30.
                // The widths become 20 and three of 26.7, summing to 100.
                for (std::size_t k = 0; k < count; ++k) {
                    cap = left / static_cast<float>(count - k);
                    if (sorted[k] > cap) break;
                    left -= sorted[k];
                }
                // min keeps the short needs whole and holds the rest at cap; equal long needs get
                // equal widths.
                for (std::size_t i = 0; i < count; ++i) widths[i] = std::min(needed[i], cap);
            }
        }
    }
    // Segments follow each other from rect.x with no gaps, so the last one ends where the widths
    // sum.
    float x = rect.x;
    for (const float width : widths) {
        rects.push_back({x, rect.y, width, rect.height});
        x += width;
    }
    return rects;
}

bool segment_label_shortened(const Segmented& segmented, render::Rect rect, std::size_t index) {
    // Before any draw label_widths is empty, so no label counts as shortened.
    if (index >= segmented.label_widths.size()) return false;
    const std::vector<render::Rect> rects = segment_rects(segmented, rect);
    // The 4 px margin matches the width draw_segmented hands to fitted_text, so this is true
    // exactly when the drawn label was cut or blanked.
    return index < rects.size() && segmented.label_widths[index] > rects[index].width - 4;
}

std::optional<std::size_t> segment_at(const Segmented& segmented, render::Rect rect, float x, float y) {
    // A point outside rect belongs to no segment, even if it lies in a segment's column.
    if (!render::Rect::contains(rect, x, y)) return std::nullopt;
    const std::vector<render::Rect> rects = segment_rects(segmented, rect);
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (x < rects[i].right()) return i;
    return rects.empty() ? std::nullopt : std::optional<std::size_t>(rects.size() - 1);
}

void draw_segmented(const Segmented& segmented, render::Painter& painter, const render::Theme& theme,
                    render::Rect rect) {
    // The background is the first fill and the selection, when drawn, the second.
    painter.fill_rect(rect, theme.surface_raised, theme.radius_control);
    if (segmented.segments.empty()) return;
    // label_widths is rebuilt on every draw before the layout, so it matches the current labels
    // and the pointer routines see the layout just drawn.
    segmented.label_widths.clear();
    for (const std::string& label : segmented.segments)
        segmented.label_widths.push_back(
            render::text::measure(painter, label, render::TextStyle::Ui, theme.text_caption).width);
    const std::vector<render::Rect> rects = segment_rects(segmented, rect);
    // A selected index out of range draws no highlight.
    if (segmented.selected < rects.size()) {
        const render::Rect& s = rects[segmented.selected];
        painter.fill_rect({s.x + 2, s.y + 2, s.width - 4, s.height - 4}, theme.surface_active, theme.radius_clip);
    }
    {
        // The labels stay inside the control.
        render::ClipScope inside(painter, rect);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const render::Rect& s = rects[i];
            // The selected colour wins over hover when both point at the same segment.
            render::Color color = i == segmented.selected       ? theme.text_primary
                                  : segmented.hovered == i ? theme.text_secondary
                                                           : theme.text_tertiary;
            // Each label is fitted to its segment's width less 4 and then centred on its own
            // measured width. A label too short to read after cutting is drawn empty.
            const std::string label =
                fitted_text(painter, segmented.segments[i], render::TextStyle::Ui, theme.text_caption, s.width - 4);
            float w = render::text::measure(painter, label, render::TextStyle::Ui, theme.text_caption).width;
            painter.draw_text(label, {s.x + (s.width - w) / 2, s.y, w + 1, s.height}, render::TextStyle::Ui, color,
                              theme.text_caption);
        }
    }
    // The ring is drawn after the clip scope ends, so it can sit outside rect. It is four
    // one-device-pixel lines around rect, grown by two device pixels on each side.
    if (segmented.focus_ring) {
        float p = 1 / painter.scale;
        render::Rect r{rect.x - 2 * p, rect.y - 2 * p, rect.width + 4 * p, rect.height + 4 * p};
        painter.fill_rect({r.x, r.y, r.width, p}, theme.accent, 0);
        painter.fill_rect({r.x, r.bottom() - p, r.width, p}, theme.accent, 0);
        painter.fill_rect({r.x, r.y, p, r.height}, theme.accent, 0);
        painter.fill_rect({r.right() - p, r.y, p, r.height}, theme.accent, 0);
    }
}

bool button_pointer(ButtonState& state, const views::PointerEvent& event, render::Rect rect) {
    // Hover follows the position of every event except Leave.
    bool inside = render::Rect::contains(rect, event.x, event.y);
    switch (event.kind) {
    case views::PointerKind::Move: state.hovered = inside; return false;
    // A press outside clears pressed, so a later release inside does not click.
    case views::PointerKind::Press:
        state.hovered = inside;
        state.pressed = inside;
        return false;
    // A release ends the press wherever it lands. It clicks only when the press began inside and
    // the release is inside too.
    case views::PointerKind::Release: {
        bool clicked = state.pressed && inside;
        state.pressed = false;
        state.hovered = inside;
        return clicked;
    }
    // Leave is not tested against the rectangle; hover is simply cleared.
    case views::PointerKind::Leave: state.hovered = false; return false;
    default: return false;
    }
}

namespace {

// Zero when the content fits, which turns off dragging, paging and wheel scrolling.
float scroll_range(const ScrollArea& area) { return std::max(area.content - area.visible, 0.0f); }

float thumb_height(const ScrollArea& area, render::Rect bar) {
    // The thumb takes the visible fraction of the bar, never under 24 px and never over the bar;
    // with no content it fills the bar. For example, 200 visible of 800 on a 200-high bar gives
    // 50.
    float th = area.content > 0 ? std::max(area.visible * bar.height / area.content, 24.0f) : bar.height;
    return std::min(th, bar.height);
}

}  // namespace

render::Rect scroll_thumb(const ScrollArea& area, render::Rect bar) {
    float m = scroll_range(area);
    float th = thumb_height(area, bar);
    // The offset maps linearly onto the track left below the thumb: offset 300 of range 600 with
    // 150 of travel puts the top at 75.
    float top = bar.y + (m > 0 ? area.offset / m * (bar.height - th) : 0);
    // The thumb is inset 2 px on both sides of the bar.
    return {bar.x + 2, top, bar.width - 4, th};
}

void scroll_area_pointer(ScrollArea& area, const views::PointerEvent& event, render::Rect viewport, render::Rect bar) {
    // The range comes from content and visible as they stand when the event arrives, so the owner
    // must update them first.
    float m = scroll_range(area);
    // Every new offset is clamped to [0, range].
    auto limit = [&](float offset) { return std::clamp(offset, 0.0f, m); };
    switch (event.kind) {
    case views::PointerKind::Move: {
        area.hovered = render::Rect::contains(bar, event.x, event.y);
        float travel = bar.height - thumb_height(area, bar);
        // Dragging is relative to the press: the pointer's movement over the track's travel, times
        // the range. A press at 10 moved to 85, with 150 of travel and a range of 600, gives 300.
        if (area.dragging && m > 0 && travel > 0)
            area.offset = limit(area.press_offset + (event.y - area.press_y) / travel * m);
        break;
    }
    case views::PointerKind::Press: {
        // A press is ignored when there is nothing to scroll or when it falls outside the bar.
        if (m <= 0 || !render::Rect::contains(bar, event.x, event.y)) break;
        render::Rect thumb = scroll_thumb(area, bar);
        if (event.y >= thumb.y && event.y < thumb.bottom()) {
            area.dragging = true;
            area.press_y = event.y;
            area.press_offset = area.offset;
        } else {
            // A press on the track above or below the thumb pages by one visible height. From 600
            // with 200 visible, a press above the thumb goes to 400.
            area.offset = limit(area.offset + (event.y < thumb.y ? -area.visible : area.visible));
        }
        break;
    }
    // Release stops a drag wherever the pointer is.
    case views::PointerKind::Release: area.dragging = false; break;
    case views::PointerKind::Wheel:
        // The wheel only acts over the viewport, and wheel_y is added as logical px.
        if (render::Rect::contains(viewport, event.x, event.y)) area.offset = limit(area.offset + event.wheel_y);
        break;
    default: break;
    }
}

}  // namespace morvalet::widgets
