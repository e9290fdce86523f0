/*
 * Implements number controls: mapping a value to a 0–1 position through a linear, logarithmic or
 * squared scale, turning pointer and key events into ValueEvents, opening and parsing a
 * typed-value entry, and painting knobs, faders and meters. Drags move position and derive the
 * value from it with value_at, while presses, keys and painters read the position back from the
 * value with position_of, so the two must stay inverse over min to max. A press records
 * press_value and moves drag from Idle to Pressed, and the first move makes it Dragging. Escape
 * restores press_value while a press or drag is under way. While edit is open, key hands every key
 * to the text field first.
 */
#include "widgets/value.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/theme.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::widgets::value {
namespace {

using views::Key;
using views::PointerKind;

// An absolute tolerance of about 2.2e-16 on value differences.
constexpr double epsilon = std::numeric_limits<double>::epsilon();

// clamp would pass NaN through, since every comparison with NaN is false, so NaN is mapped to 0
// first.
double limited(double t) { return std::isnan(t) ? 0 : std::clamp(t, 0.0, 1.0); }

// Used so that a reset, a key step or a typed value that leaves the value unchanged reports no
// event.
bool same(double a, double b) { return std::fabs(a - b) < epsilon; }

// A point at `radius` from `centre` at `degrees`, clockwise on screen from
// the positive x axis.
std::pair<float, float> at_angle(std::pair<float, float> centre, double degrees, double radius) {
    // Screen y grows downward, so rising degrees turn clockwise: 90 points straight down and 270
    // straight up.
    double r = degrees * std::numbers::pi / 180;
    return {static_cast<float>(centre.first + radius * std::cos(r)),
            static_cast<float>(centre.second + radius * std::sin(r))};
}

void dot(render::Painter& painter, std::pair<float, float> at, float side, render::Color color) {
    // A corner radius of half the side rounds the square into a circle.
    painter.fill_rect({at.first - side / 2, at.second - side / 2, side, side}, color, side / 2);
}

}  // namespace

// Linear and Logarithmic results are not limited, so callers wrap them in limited. Logarithmic
// takes log(v / min), which needs min and v above zero. Squared example on −60 to 6: −27 gives t =
// 0.5 and position 0.25.
double position_of(const ValueControl& c, double v) {
    switch (c.scale) {
    case ValueScale::Linear: return (v - c.min) / (c.max - c.min);
    case ValueScale::Logarithmic: return std::log(v / c.min) / std::log(c.max / c.min);
    case ValueScale::Squared: {
        double t = limited((v - c.min) / (c.max - c.min));
        return t * t;
    }
    }
    // Reached only for a scale value outside the enum.
    return 0;
}

// The inverse of position_of over 0 to 1. Logarithmic on 20 to 20000 at 0.5 gives 20 · 1000^0.5 ≈
// 632.46. Squared takes the square root, so 0.25 on −60 to 6 gives −60 + 0.5 · 66 = −27.
double value_at(const ValueControl& c, double position) {
    double t = limited(position);
    switch (c.scale) {
    case ValueScale::Linear: return c.min + t * (c.max - c.min);
    case ValueScale::Logarithmic: return c.min * std::pow(c.max / c.min, t);
    case ValueScale::Squared: return c.min + std::sqrt(t) * (c.max - c.min);
    }
    return c.min;
}

// The hit test is computed once and returned with every event kind, including on release outside
// the rect.
std::pair<ValueEvent, bool> drag(ValueControl& c, const views::PointerEvent& event, render::Rect rect, bool vertical) {
    bool inside = render::Rect::contains(rect, event.x, event.y);
    switch (event.kind) {
    case PointerKind::Move: {
        c.hovered = inside;
        // Without a press, a move only updates hover.
        if (c.drag == DragState::Idle) return {ValueEvent::None, inside};
        // Vertical controls rise as the pointer goes up (y falls), and horizontal ones as it goes
        // right. Measuring from last_point makes each move add only its own step.
        double d = vertical ? c.last_point.second - event.y : event.x - c.last_point.first;
        c.last_point = {event.x, event.y};
        // 180 px cover the whole range, or 1800 with shift. For example, a press at y 30 and a
        // move to −60 is d = 90, so the position rises by 0.5.
        c.position = limited(c.position + d / 180 * (event.shift ? 0.1 : 1));
        c.value = value_at(c, c.position);
        // The first move after a press reports DragBegan even if it covers no distance.
        ValueEvent result = c.drag == DragState::Pressed ? ValueEvent::DragBegan : ValueEvent::Changed;
        c.drag = DragState::Dragging;
        return {result, inside};
    }
    case PointerKind::Press:
        if (!inside) return {ValueEvent::None, inside};
        c.focus_visible = false;
        // A primary press resets to default_value and starts no drag. It reports None when the
        // value is already there.
        if (event.primary) {
            if (same(c.value, c.default_value)) return {ValueEvent::None, inside};
            c.value = c.default_value;
            return {ValueEvent::Set, inside};
        }
        // A double press opens the typed entry and ends any drag.
        if (event.clicks >= 2) {
            c.drag = DragState::Idle;
            begin_typing(c);
            return {ValueEvent::None, inside};
        }
        c.press_value = c.value;
        // The position is re-read from the value at each press. Otherwise the drag would continue
        // from where the last drag left position, ignoring later key steps or resets.
        c.press_position = c.position = limited(position_of(c, c.value));
        c.last_point = {event.x, event.y};
        c.drag = DragState::Pressed;
        return {ValueEvent::None, inside};
    case PointerKind::Release: {
        // A release after a press with no move reports None.
        bool dragged = c.drag == DragState::Dragging;
        c.drag = DragState::Idle;
        return {dragged ? ValueEvent::DragEnded : ValueEvent::None, inside};
    }
    // Leave clears hover only; a drag in progress continues.
    case PointerKind::Leave: c.hovered = false; return {ValueEvent::None, inside};
    default: return {ValueEvent::None, inside};
    }
}

ValueEvent key(ValueControl& c, const views::KeyEvent& event, Clipboard& clipboard) {
    if (c.edit) {
        // While the entry is open, every key goes to the field, and none reaches the Escape or
        // stepping code below.
        switch (text_field::key(*c.edit, event, clipboard)) {
        case TextFieldResult::Unchanged:
        case TextFieldResult::Changed: return ValueEvent::None;
        case TextFieldResult::Cancel: c.edit.reset(); return ValueEvent::None;
        case TextFieldResult::Submit: {
            // On a failed parse the entry stays open with the same text and is flagged invalid.
            std::optional<double> typed = parse(c.min, c.max, c.edit->text);
            if (!typed) {
                c.edit->invalid = true;
                return ValueEvent::None;
            }
            c.edit.reset();
            // A submitted value equal to the current one still closes the entry but reports None.
            if (same(*typed, c.value)) return ValueEvent::None;
            c.value = *typed;
            return ValueEvent::Set;
        }
        }
    }
    // Needs no focus. Only value is restored, not position. A press that never moved reports None.
    if (event.key == Key::Escape && c.drag != DragState::Idle) {
        bool dragged = c.drag == DragState::Dragging;
        c.value = c.press_value;
        c.drag = DragState::Idle;
        return dragged ? ValueEvent::DragCancelled : ValueEvent::None;
    }
    if (!c.focused) return ValueEvent::None;
    // Steps are taken in position, not value, so on a logarithmic scale each step multiplies the
    // value by the same factor.
    double p = limited(position_of(c, c.value));
    // 0.5 becomes 0.51 with ArrowUp, and 0.509 after a shifted ArrowLeft.
    double step = event.shift ? 0.001 : 0.01;
    switch (event.key) {
    case Key::ArrowRight:
    case Key::ArrowUp: p += step; break;
    case Key::ArrowLeft:
    case Key::ArrowDown: p -= step; break;
    case Key::PageUp: p += 0.1; break;
    case Key::PageDown: p -= 0.1; break;
    case Key::Home: p = 0; break;
    case Key::End: p = 1; break;
    case Key::Enter: begin_typing(c); return ValueEvent::None;
    default: return ValueEvent::None;
    }
    // Set for any stepping key, even one that hits the end of the range and changes nothing.
    c.focus_visible = true;
    double next = value_at(c, limited(p));
    // At 1, ArrowRight limits back to 1 and reports None.
    if (same(next, c.value)) return ValueEvent::None;
    c.value = next;
    return ValueEvent::Set;
}

void begin_typing(ValueControl& c) {
    // Two decimals: 3.456 gives 3.46, and 0.005 gives 0.01.
    double rounded = std::round(c.value * 100) / 100;
    if (rounded == 0) rounded = 0;  // no "-0" for a value just below zero
    // "100.00" loses its zeros up to the dot and then the dot, giving "100". The dot stops the
    // first loop, so integer zeros stay; 0 becomes "0" the same way.
    std::string text = fmt::format("{:.2f}", rounded);
    while (text.ends_with('0')) text.pop_back();
    while (text.ends_with('.')) text.pop_back();
    TextField field;
    // The caret sits after the last character and the anchor at 0, so the span between them covers
    // the whole text.
    field.caret = text.size();
    field.anchor = 0;
    field.text = std::move(text);
    field.focused = true;
    c.edit = std::move(field);
}

// After trimming, U+2212 minus becomes '-'. The number is an optional sign then digits and dots.
// Whatever follows must hold no digit, dot or comma, so "0.5 ms" passes while "12a3", "6,5" and "3
// %." fail.
std::optional<double> parse(double min, double max, std::string_view raw) {
    std::string text;
    for (std::string_view rest = base::trim_white_space(raw); !rest.empty();) {
        if (rest.starts_with("\u2212")) {
            text += '-';
            // U+2212 is three bytes in UTF-8.
            rest.remove_prefix(3);
        } else {
            text += rest.front();
            rest.remove_prefix(1);
        }
    }
    std::size_t end = 0;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
    for (char c : std::string_view(text).substr(end))
        if ((c >= '0' && c <= '9') || c == '.' || c == ',') return std::nullopt;
    std::string_view number = std::string_view(text).substr(0, end);
    // std::from_chars does not accept a leading '+'.
    if (number.starts_with('+')) number.remove_prefix(1);
    double parsed = 0;
    auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    // The stop check rejects "1.5.2", where from_chars stops at the second dot; "." and "" fail to
    // parse at all.
    if (number.empty() || error != std::errc{} || stop != number.data() + number.size()) return std::nullopt;
    // Both ends are inclusive: on −60 to 6, "6" and "-60" pass, while "7" and "-61" fail.
    if (!std::isfinite(parsed) || parsed < min || parsed > max) return std::nullopt;
    return parsed;
}

void draw_fitted_text(render::Painter& painter, std::string_view text, render::Rect rect, render::TextStyle style,
                      render::Color color, float size) {
    const std::string shown = fitted_text(painter, text, style, size, rect.width);
    // The fitted text's measured width, capped at the rect's width, is used to centre it
    // horizontally.
    const float width = std::min(render::text::measure(painter, shown, style, size).width, rect.width);
    painter.draw_text(shown, {rect.x + (rect.width - width) / 2, rect.y, width + 1, rect.height}, style, color, size);
}

void draw_knob(const Knob& knob, render::Painter& painter, const render::Theme& theme, render::Rect rect,
               std::string_view value_text) {
    const ValueControl& c = knob.control;
    // The dial is 32 px wide, centred horizontally, with its centre 16 px below the rect's top.
    std::pair<float, float> centre{rect.x + (rect.width - 32) / 2 + 16, rect.y + 16};
    // The sweep covers 270°, from 135 (lower left) through 270 (top) at 0.5, to 405, which is 45
    // (lower right).
    auto angle = [](double t) { return 135 + 270 * t; };
    // The track is 185 dots on radius 13.
    for (int i = 0; i <= 184; ++i) dot(painter, at_angle(centre, angle(i / 184.0), 13), 2.5f, theme.surface_active);

    double p = limited(position_of(c, c.value));
    // A bipolar arc grows from the top, so at 0.5 nothing is drawn beyond the track; gaps of 0.002
    // or less are skipped.
    double origin = c.bipolar ? 0.5 : 0;
    if (std::fabs(p - origin) > 0.002) {
        double a = std::min(p, origin), b = std::max(p, origin);
        // About three dots per unit of arc length: 3π/2 · 13 · span · 3. The full range gives
        // ceil(183.8) = 184, matching the track's steps.
        int n = std::max(static_cast<int>(std::ceil(3 * std::numbers::pi / 2 * (b - a) * 13 * 3)), 1);
        for (int j = 0; j <= n; ++j)
            dot(painter, at_angle(centre, angle(a + j * (b - a) / n), 13), 2.5f, theme.text_secondary);
    }
    // The cap is drawn before the pointer dots, so the pointer stays on top of it.
    painter.fill_rect({centre.first - 7, centre.second - 7, 14, 14}, theme.surface_raised, 7);
    // 13 dots from the centre out to radius 7, along the value's angle.
    for (int j = 0; j <= 12; ++j)
        dot(painter, at_angle(centre, angle(p), j / 12.0 * 7), 1.25f, theme.text_secondary);

    draw_fitted_text(painter, knob.label, {rect.x, rect.y + 36, rect.width, 14}, render::TextStyle::Ui,
                     theme.text_secondary, theme.text_caption);
    // The label sits 36 px below the top, and the value text or open entry sits at 53 to 54.
    if (c.edit) {
        text_field::draw_framed(*c.edit, painter, theme, {rect.x - 1, rect.y + 53, rect.width + 2, 16},
                                render::TextStyle::Mono);
    } else {
        draw_fitted_text(painter, value_text, {rect.x, rect.y + 54, rect.width, 14}, render::TextStyle::Mono,
                         theme.text_tertiary, theme.text_caption);
    }
    if (c.focused && c.focus_visible) {
        // One device pixel in layout units.
        float pixel = 1 / painter.scale;
        double radius = 17 + pixel / 2;
        // Radius 17 plus half a pixel, with about three dots per unit of circumference.
        int count = std::max(static_cast<int>(std::ceil(2 * std::numbers::pi * radius * 3)), 1);
        for (int k = 0; k < count; ++k) {
            auto at = at_angle(centre, 360.0 * k / count, radius);
            painter.fill_rect({at.first - pixel / 2, at.second - pixel / 2, pixel, pixel}, theme.accent, 0);
        }
    }
}

void draw_fader(const ValueControl& c, render::Painter& painter, const render::Theme& theme, render::Rect rect) {
    float pixel = 1 / painter.scale;
    // A 3 px groove down the middle, with radius 1.5 fully rounding its ends.
    painter.fill_rect({rect.x + rect.width / 2 - 1.5f, rect.y, 3, rect.height}, theme.surface_window, 1.5f);
    auto t = static_cast<float>(limited(position_of(c, c.default_value)));
    // The default mark is at least 1 unit thick, and never thinner than a device pixel.
    painter.fill_rect({rect.x + 2, rect.y + (1 - t) * rect.height, rect.width - 4, std::max(pixel, 1.0f)},
                      theme.border_strong, 0);
    auto p = static_cast<float>(limited(position_of(c, c.value)));
    // 1 − p puts max at the top; − 5 centres the 10 px handle. For example, −60 to 6 at 0.75 in y
    // 10, height 100 gives 10 + 25 − 5 = 30.
    float handle = rect.y + (1 - p) * rect.height - 5;
    painter.fill_rect({rect.x, handle, rect.width, 10}, theme.border_strong, theme.radius_clip);
    // Inset 1 px with a radius 1 smaller, never below zero.
    painter.fill_rect({rect.x + 1, handle + 1, rect.width - 2, 8}, theme.surface_active,
                      std::max(theme.radius_clip - 1, 0.0f));
    if (c.focused && c.focus_visible) draw_focus_ring(painter, theme, rect);
}

void draw_meter(const MeterLevel& meter, render::Painter& painter, const render::Theme& theme, render::Rect rect,
                render::Color color) {
    painter.fill_rect(rect, theme.surface_window, rect.width / 2);
    // The scale spans −60 to +6 dB, 66 dB over the height; NaN is drawn as −60.
    float level = std::isnan(meter.level_db) ? -60 : std::clamp(meter.level_db, -60.0f, 6.0f);
    // −6 dB on 132 px gives 54 / 66 · 132 = 108 px.
    float h = (level + 60) / 66 * rect.height;
    // The radius is capped at half the bar's height, so short bars stay within their height.
    if (h > 0) painter.fill_rect({rect.x, rect.bottom() - h, rect.width, h}, color, std::min(rect.width / 2, h / 2));
    // Drawn only above −60, in the recording colour above 0 dB; the top is capped at +6.
    if (meter.peak_db > -60) {
        float y = rect.bottom() - (std::min(meter.peak_db, 6.0f) + 60) / 66 * rect.height;
        painter.fill_rect({rect.x, y, rect.width, 1}, meter.peak_db > 0 ? theme.recording : theme.text_secondary, 0);
    }
    render::Color mark = theme.border_strong;
    mark.a *= 0.6f;
    // The 0 dB mark sits at 60 / 66 of the height, at 60% of the border colour's alpha.
    painter.fill_rect({rect.x, rect.bottom() - 60.0f / 66 * rect.height, rect.width, 1}, mark, 0);
}

}  // namespace morvalet::widgets::value
