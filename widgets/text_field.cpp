/*
 * Edits and draws a one-line UTF-8 text entry held in a TextField value. key, ime_input and
 * caret_at_x turn keyboard, input-method and pointer events into changes of text, caret, anchor,
 * focus and composition, and draw paints the result. Every edit goes through replace_selection,
 * which swaps the bytes between caret and anchor and collapses both onto the end of the new text.
 * The boundary helpers step over UTF-8 continuation bytes, so caret moves and deletions never
 * split a character. Keys are ignored while a composition is pending, so the input method finishes
 * it through ime_input first.
 */
#include "widgets/text_field.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "widgets/clipboard.hpp"

namespace morvalet::widgets {
namespace {

using views::Key;

// A byte of the form 10xxxxxx, which in UTF-8 only continues a multi-byte character.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t previous_boundary(std::string_view text, std::size_t at) {
    if (at == 0) return 0;
    at = std::min(at, text.size()) - 1;
    while (at > 0 && continuation(text[at])) --at;
    return at;
}

// Start of the character after the one at `at`. From 3 in the same text it steps to 4, skips that
// continuation byte and returns 5; at or past the end it returns the size.
std::size_t next_boundary(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    ++at;
    while (at < text.size() && continuation(text[at])) ++at;
    return at;
}

// Back onto the start of the character it falls in.
std::size_t on_boundary(std::string_view text, std::size_t at) {
    at = std::min(at, text.size());
    while (at > 0 && at < text.size() && continuation(text[at])) --at;
    return at;
}

// Caret and anchor ordered low to high, so callers need not know which end moved.
std::pair<std::size_t, std::size_t> selection(const TextField& field) {
    return {std::min(field.caret, field.anchor), std::max(field.caret, field.anchor)};
}

// The code points 32 to 126 and from 160 up; ill-formed bytes go too.
std::string printable(std::string_view text) {
    std::string kept;
    for (std::size_t at = 0; at < text.size();) {
        std::optional<char32_t> c = base::next_code_point(text, at);
        // Drops C0 controls, DEL and the C1 range up to 159, so a tab or line feed never enters
        // the text. The loop advances only through next_code_point.
        if (!c || *c < 32 || (*c >= 127 && *c < 160)) continue;
        base::append_utf8(kept, *c);
    }
    return kept;
}

// The x of the first stop at or after `offset`.
float stop_x(const render::TextMeasure& measure, std::size_t offset) {
    for (const render::CaretStop& stop : measure.stops)
        if (stop.byte_offset >= offset) return stop.x;
    // Past the last stop the position is the end of the measured text.
    return measure.width;
}

}  // namespace

namespace text_field {

// Both ends are clamped to the text's size so replace stays in range. Replacing from caret 1 to
// anchor 4 in "abcdef" with nothing gives "aef" with caret and anchor at 1. Every call clears
// `invalid`, even one that inserts nothing.
void replace_selection(TextField& field, std::string_view text) {
    auto [start, end] = selection(field);
    start = std::min(start, field.text.size());
    end = std::min(end, field.text.size());
    field.text.replace(start, end - start, text);
    field.caret = field.anchor = start + text.size();
    field.invalid = false;
}

// Moves and copies change only caret, anchor or clipboard and report Unchanged. While the field is
// unfocused or composing every key is left alone, so Enter during a composition cannot submit.
TextFieldResult key(TextField& field, const views::KeyEvent& event, Clipboard& clipboard) {
    if (!field.focused || !field.composition.empty()) return TextFieldResult::Unchanged;
    const std::string& text = field.text;
    auto [start, end] = selection(field);
    switch (event.key) {
    case Key::ArrowLeft:
        // Shift moves only the caret against the fixed anchor. Without shift, a selection
        // collapses onto its left end instead of moving further.
        if (event.shift) field.caret = previous_boundary(text, field.caret);
        else field.caret = field.anchor = start != end ? start : previous_boundary(text, field.caret);
        return TextFieldResult::Unchanged;
    case Key::ArrowRight:
        if (event.shift) field.caret = next_boundary(text, field.caret);
        else field.caret = field.anchor = start != end ? end : next_boundary(text, field.caret);
        return TextFieldResult::Unchanged;
    // The field has a single line, so Up and Down act as Home and End.
    case Key::ArrowUp:
    case Key::Home:
        field.caret = 0;
        if (!event.shift) field.anchor = 0;
        return TextFieldResult::Unchanged;
    case Key::ArrowDown:
    case Key::End:
        field.caret = text.size();
        if (!event.shift) field.anchor = text.size();
        return TextFieldResult::Unchanged;
    case Key::Enter: return TextFieldResult::Submit;
    case Key::Escape: return TextFieldResult::Cancel;
    case Key::Backspace:
    case Key::Delete:
        if (start == end) {
            field.anchor = event.key == Key::Backspace ? previous_boundary(text, field.caret)
                                                       : next_boundary(text, field.caret);
            // At the start for Backspace, or the end for Delete, the boundary equals the caret and
            // nothing is deleted.
            if (field.anchor == field.caret) return TextFieldResult::Unchanged;
        }
        replace_selection(field, {});
        return TextFieldResult::Changed;
    // These keys return before character_of, so they never reach the shortcut switch.
    case Key::PageUp:
    case Key::PageDown:
    case Key::Tab:
    case Key::Space: return TextFieldResult::Unchanged;
    default: break;
    }
    std::optional<char32_t> c = views::character_of(event.key);
    // Only keys pressed with the primary modifier act as shortcuts; plain typing arrives through
    // ime_input.
    if (!c || !event.primary) return TextFieldResult::Unchanged;
    // Folding uppercase to lowercase makes a shifted shortcut such as Ctrl+Shift+A act as the
    // plain one.
    char32_t letter = *c >= U'A' && *c <= U'Z' ? *c - U'A' + U'a' : *c;
    switch (letter) {
    case U'a':
        field.anchor = 0;
        field.caret = text.size();
        return TextFieldResult::Unchanged;
    case U'c':
        if (start != end) clipboard.set_text(std::string_view(text).substr(start, end - start));
        return TextFieldResult::Unchanged;
    case U'x':
        if (start == end) return TextFieldResult::Unchanged;
        clipboard.set_text(std::string_view(text).substr(start, end - start));
        replace_selection(field, {});
        return TextFieldResult::Changed;
    case U'v': {
        std::optional<std::string> pasted = clipboard.get_text();
        if (!pasted) return TextFieldResult::Unchanged;
        std::string_view line = *pasted;
        // Only the first line is pasted: "ab\r\ncd" is cut at the line feed to "ab\r", then the
        // carriage return is dropped, giving "ab". A clipboard starting with a line feed gives an
        // empty line, which still deletes the selection and reports Changed.
        line = line.substr(0, line.find('\n'));
        if (line.ends_with('\r')) line.remove_suffix(1);
        replace_selection(field, line);
        return TextFieldResult::Changed;
    }
    default: return TextFieldResult::Unchanged;
    }
}

// True only when `text` changed. A composition update, or a commit with nothing printable, changes
// only `composition` and returns false.
bool ime_input(TextField& field, const views::TextInput& input) {
    if (!field.focused) return false;
    switch (input.kind) {
    case views::TextInput::Kind::Composing:
        field.composition = input.text;
        return false;
    case views::TextInput::Kind::Committed:
        // The commit replaces the preedit, so the preedit is cleared before the shared insert even
        // when nothing printable remains.
        field.composition.clear();
        [[fallthrough]];
    case views::TextInput::Kind::Typed: {
        std::string kept = printable(input.text);
        if (kept.empty()) return false;
        replace_selection(field, kept);
        return true;
    }
    }
    return false;
}

// Picks the stop nearest the pointer. The strict comparison keeps the earlier stop on a tie, and
// with no stops the position stays 0.
std::pair<std::size_t, std::uint8_t> caret_at_x(TextField& field, const views::PointerEvent& event, render::Rect rect,
                                                std::span<const render::CaretStop> stops, float origin_x) {
    float x = event.x - origin_x;
    std::size_t position = 0;
    float best = INFINITY;
    for (const render::CaretStop& stop : stops) {
        float distance = std::fabs(stop.x - x);
        if (distance < best) best = distance, position = static_cast<std::size_t>(stop.byte_offset);
    }
    // A stop inside a multi-byte character moves back to that character's start.
    position = on_boundary(field.text, position);
    switch (event.kind) {
    case views::PointerKind::Move:
        // Moves change only the caret while a press is held, so the anchor set by the press stays
        // and dragging selects.
        if (field.selecting) field.caret = position;
        break;
    case views::PointerKind::Press:
        // A press outside the rect only takes focus away, leaving caret and anchor as they were.
        if (!render::Rect::contains(rect, event.x, event.y)) {
            field.focused = false;
            break;
        }
        field.focused = true;
        if (event.clicks < 2) {
            field.caret = position;
            if (!event.shift) field.anchor = position;
            field.selecting = true;
        } else {
            field.anchor = 0;
            field.caret = field.text.size();
        }
        break;
    case views::PointerKind::Release: field.selecting = false; break;
    default: break;
    }
    // Position and click count are returned for every event kind, including a press outside the
    // rect.
    return {position, event.clicks};
}

void draw(const TextField& field, render::Painter& painter, const render::Theme& theme, render::Rect rect,
          render::TextStyle style, float size) {
    std::size_t caret = std::min(field.caret, field.text.size());
    std::string shown = field.text;
    // The composition is laid into the text at the caret, so measured offsets after the caret
    // differ from offsets in `text`.
    shown.insert(caret, field.composition);
    render::TextMeasure measure = render::text::measure(painter, shown, style, size);
    // The line box is 1.4 times the font size, cut to the rect's height, and centred. Size 13 in a
    // 20-high rect gives 18.2, with 0.9 above and below.
    float line = std::min(1.4f * size, rect.height);
    float top = rect.y + (rect.height - line) / 2;
    // Offsets past the caret move by the composition shown before them.
    auto in_shown = [&](std::size_t offset) { return offset > caret ? offset + field.composition.size() : offset; };
    auto [start, end] = selection(field);
    if (field.focused && start != end) {
        float left = stop_x(measure, in_shown(start)), right = stop_x(measure, in_shown(end));
        painter.fill_rect({rect.x + left, top, right - left, line}, theme.accent_muted, 0);
    }
    painter.draw_text(shown, rect, style, theme.text_primary, size);
    // One physical pixel in painter units, used for the underline and as the caret's minimum
    // width.
    float pixel = 1 / painter.scale;
    if (!field.composition.empty()) {
        // The underline spans the composition, which starts at the caret in `shown`, along the
        // line box's bottom pixel row.
        float left = stop_x(measure, caret), right = stop_x(measure, caret + field.composition.size());
        painter.fill_rect({rect.x + left, top + line - pixel, right - left, pixel}, theme.text_primary, 0);
    }
    if (field.focused) {
        // The caret bar follows any composition and is at least one unit wide; the same rect is
        // stored in ime_area.
        render::Rect bar{rect.x + stop_x(measure, caret + field.composition.size()), top, std::max(pixel, 1.0f), line};
        painter.fill_rect(bar, theme.text_primary, 0);
        painter.ime_area = bar;
    }
}

// The whole rect is filled in the frame colour, then an inset one physical pixel smaller in the
// window colour, leaving a one-pixel frame. The inner radius shrinks by that pixel, not below
// zero. The text is inset by 6 on each side.
void draw_framed(const TextField& field, render::Painter& painter, const render::Theme& theme, render::Rect rect,
                 render::TextStyle style) {
    float pixel = 1 / painter.scale;
    painter.fill_rect(rect, field.invalid ? theme.warning : theme.border_panel, theme.radius_control);
    painter.fill_rect({rect.x + pixel, rect.y + pixel, rect.width - 2 * pixel, rect.height - 2 * pixel},
                      theme.surface_window, std::max(theme.radius_control - pixel, 0.0f));
    draw(field, painter, theme, {rect.x + 6, rect.y, rect.width - 12, rect.height}, style, theme.text_body);
    if (field.focused) draw_focus_ring(painter, theme, rect);
}

}  // namespace text_field

// The side strips start one pixel down and are two pixels shorter than the grown rect, so they
// meet the top and bottom strips without overlapping at the corners.
void draw_focus_ring(render::Painter& painter, const render::Theme& theme, render::Rect rect) {
    float pixel = 1 / painter.scale;
    render::Rect r{rect.x - 2 * pixel, rect.y - 2 * pixel, rect.width + 4 * pixel, rect.height + 4 * pixel};
    painter.fill_rect({r.x, r.y, r.width, pixel}, theme.accent, 0);
    painter.fill_rect({r.x, r.bottom() - pixel, r.width, pixel}, theme.accent, 0);
    painter.fill_rect({r.x, r.y + pixel, pixel, r.height - 2 * pixel}, theme.accent, 0);
    painter.fill_rect({r.right() - pixel, r.y + pixel, pixel, r.height - 2 * pixel}, theme.accent, 0);
}

}  // namespace morvalet::widgets
