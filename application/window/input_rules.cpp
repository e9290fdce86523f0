/*
 * Pure rules the window's event handling applies, none of which touch the window system itself.
 * They decide which edge or corner a press would resize and the matching cursor, map the
 * interface's pointer shapes to shell cursors, turn logical keys into key codes, rewrite non-Latin
 * letters under control to the physical Latin letter, and decide which key text may be typed. They
 * also compute how long the loop may sleep from flags gathered once per pass. `InputClock` keeps
 * state across calls to place each event's stamp on the handler's clock.
 */
#include "application/window/input_rules.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "base/utf8.hpp"

namespace morvalet::window {

std::optional<window_shell::ResizeEdge> resize_edge_at(double x, double y, double width, double height) {
    using window_shell::ResizeEdge;
    // Any NaN fails these comparisons, so it is on no edge.
    if (!(x >= 0 && y >= 0 && x < width && y < height)) return std::nullopt;
    constexpr double edge = 4;
    constexpr double corner = 10;
    // Only a 4-unit band along the border counts. Once in that band, the corner test uses 10, so
    // with width 100 and height 50 a press at (6, 2) is NorthWest, (2, 45) SouthWest, and (2, 30)
    // West.
    if (!(x < edge || y < edge || x >= width - edge || y >= height - edge)) return std::nullopt;
    const bool west = x < corner;
    const bool east = x >= width - corner;
    const bool north = y < corner;
    const bool south = y >= height - corner;
    if (north && west) return ResizeEdge::NorthWest;
    if (north && east) return ResizeEdge::NorthEast;
    if (south && west) return ResizeEdge::SouthWest;
    if (south && east) return ResizeEdge::SouthEast;
    if (x < edge) return ResizeEdge::West;
    if (x >= width - edge) return ResizeEdge::East;
    if (y < edge) return ResizeEdge::North;
    return ResizeEdge::South;
}

window_shell::CursorShape resize_cursor(window_shell::ResizeEdge edge) {
    using window_shell::CursorShape;
    using window_shell::ResizeEdge;
    switch (edge) {
        case ResizeEdge::North: return CursorShape::ResizeNorth;
        case ResizeEdge::South: return CursorShape::ResizeSouth;
        case ResizeEdge::West: return CursorShape::ResizeWest;
        case ResizeEdge::East: return CursorShape::ResizeEast;
        case ResizeEdge::NorthWest: return CursorShape::ResizeNorthWest;
        case ResizeEdge::NorthEast: return CursorShape::ResizeNorthEast;
        case ResizeEdge::SouthWest: return CursorShape::ResizeSouthWest;
        case ResizeEdge::SouthEast: return CursorShape::ResizeSouthEast;
    }
    // Reached only for a value outside the enumerators, since every enumerator returns inside the
    // switch.
    return CursorShape::Default;
}

window_shell::CursorShape cursor_for(views::PointerShape shape) {
    using window_shell::CursorShape;
    switch (shape) {
        case views::PointerShape::Arrow: return CursorShape::Default;
        case views::PointerShape::Hand: return CursorShape::Pointer;
        case views::PointerShape::Text: return CursorShape::Text;
        case views::PointerShape::ResizeHorizontal: return CursorShape::ResizeHorizontal;
        case views::PointerShape::ResizeVertical: return CursorShape::ResizeVertical;
        case views::PointerShape::Grab: return CursorShape::Grab;
        case views::PointerShape::Grabbing: return CursorShape::Grabbing;
    }
    return CursorShape::Default;
}

namespace input_rules {

constexpr std::array<std::pair<std::string_view, views::Key>, 14> named_keys{{
    {"ArrowLeft", views::Key::ArrowLeft},
    {"ArrowRight", views::Key::ArrowRight},
    {"ArrowUp", views::Key::ArrowUp},
    {"ArrowDown", views::Key::ArrowDown},
    {"PageUp", views::Key::PageUp},
    {"PageDown", views::Key::PageDown},
    {"Home", views::Key::Home},
    {"End", views::Key::End},
    {"Enter", views::Key::Enter},
    {"Escape", views::Key::Escape},
    {"Backspace", views::Key::Backspace},
    {"Delete", views::Key::Delete},
    {"Tab", views::Key::Tab},
    {"Space", views::Key::Space},
}};

// Keys the keyboard layer may give as the control character they type;
// they are still the named keys.
std::optional<views::Key> named_key_of_character(char32_t c) {
    // Carriage return and line feed both count as Enter.
    switch (c) {
        case U' ': return views::Key::Space;
        case U'\t': return views::Key::Tab;
        case U'\r':
        case U'\n': return views::Key::Enter;
        case U'\b': return views::Key::Backspace;
        case U'\x1b': return views::Key::Escape;
        case U'\x7f': return views::Key::Delete;
        default: return std::nullopt;
    }
}

// Rejects the C0 controls below 32, and both DEL and the C1 controls from 127 to 159.
bool printable(char32_t c) { return !(c < 32 || (c >= 127 && c <= 159)); }

}  // namespace input_rules

std::optional<views::Key> key_code_of(std::string_view logical, bool is_character) {
    if (!is_character) {
        for (const auto& [name, key] : input_rules::named_keys)
            if (name == logical) return key;
        return std::nullopt;
    }
    // Only the first code point decides, so "ab" gives the code of 'a'. Text that does not start
    // with valid UTF-8 gives none.
    if (logical.empty()) return std::nullopt;
    std::size_t at = 0;
    const std::optional<char32_t> first = base::next_code_point(logical, at);
    if (!first) return std::nullopt;
    // Control characters resolve to their named keys first, so a tab typed as "\t" is Tab and not
    // a character code.
    if (const auto named = input_rules::named_key_of_character(*first)) return named;
    return views::key_for_character(*first);
}

views::Key latin_shortcut_code(views::Key code, std::string_view physical, bool control) {
    const auto value = static_cast<std::uint32_t>(code);
    // ASCII codes and anything past the last Unicode code point are left alone, so only a letter
    // from another script is rewritten: with control held, a Cyrillic letter on physical "KeyC"
    // becomes 'c'.
    if (!control || value < 128 || value > 0x10FFFF) return code;
    if (physical.size() != 4 || !physical.starts_with("Key") || physical[3] < 'A' || physical[3] > 'Z') return code;
    return views::key_for_character(static_cast<char32_t>(physical[3] - 'A' + 'a'));
}

std::optional<std::string> printable_text(std::string_view text, bool control) {
    if (control || text.empty()) return std::nullopt;
    std::size_t at = 0;
    // A single undecodable or control character rejects the whole text.
    while (at < text.size()) {
        const std::optional<char32_t> c = base::next_code_point(text, at);
        if (!c || !input_rules::printable(*c)) return std::nullopt;
    }
    return std::string(text);
}

std::optional<std::chrono::steady_clock::time_point> next_wake(const WaitInputs& inputs,
                                                               std::chrono::steady_clock::time_point now,
                                                               std::chrono::steady_clock::time_point last_forced_frame) {
    using std::chrono::milliseconds;
    // The branches are tried in priority order. The window opening or hidden polls every 4 ms,
    // animation every 16 ms, busy work every 100 ms.
    if (inputs.graphics_opening || !inputs.window_shown) return now + milliseconds(4);
    if (inputs.animating) return now + milliseconds(16);
    if (inputs.busy) return now + milliseconds(100);
    // Measured from the last forced frame and not from now, so this time may already be past and
    // the loop then does not sleep.
    if (inputs.technical_details) return last_forced_frame + forced_frame_interval;
    if (!inputs.unsaved_or_saving) {
        if (inputs.keeps_awake) return now + milliseconds(1000);
        return std::nullopt;
    }
    return now + milliseconds(500);
}

double InputClock::made_at(std::optional<std::uint32_t> stamp_ms, double handled) {
    // Without a stamp, `last_made_` still rises to `handled`, so later stamped inputs are never
    // placed before this one.
    if (!stamp_ms) {
        last_made_ = std::max(last_made_, handled);
        return handled;
    }
    std::int64_t stamp = *stamp_ms;
    if (any_) {
        // The nearest value to the last stamp that wraps to this one.
        const auto step = static_cast<std::int32_t>(*stamp_ms - static_cast<std::uint32_t>(last_stamp_));
        stamp = last_stamp_ + step;
    }
    const double seconds = static_cast<double>(stamp) / 1000.0;
    const double lateness = handled - seconds;
    // The first stamp fixes the offset. After that the offset only falls to a smaller lateness, or
    // rises by 0.0001 s per second of stamps going forward. Backward steps add nothing.
    if (!any_) {
        offset_ = lateness;
    } else {
        const double drift = std::max(0.0, static_cast<double>(stamp - last_stamp_) / 1000.0) * 1e-4;
        offset_ = std::min(lateness, offset_ + drift);
    }
    any_ = true;
    last_stamp_ = stamp;
    // Example: first stamp 1000 handled at 5.0 gives offset 4.0 and made 5.0. Then stamp 1500
    // handled at 5.6 gives offset min(4.1, 4.00005) = 4.00005, so made is 5.50005, inside [5.0,
    // 5.6].
    const double made = std::clamp(seconds + offset_, std::min(last_made_, handled), handled);
    last_made_ = std::max(last_made_, made);
    return made;
}

}  // namespace morvalet::window
