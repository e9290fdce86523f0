#pragma once
// The window's pure input and pacing rules: the interface scale that
// counts, which window edge a pointer would resize, key codes, the text a
// key types, and how long the loop may sleep.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/window_shell.hpp"
#include "views/interface/events.hpp"

namespace morvalet::window {

// The edge or corner of a window of `width` × `height` that a press at
// (x, y) would resize: within 4 of an edge, within 10 of two edges their
// corner. All in the window's own units (physical px over its scale
// factor); a point outside the window is on no edge.
std::optional<window_shell::ResizeEdge> resize_edge_at(double x, double y, double width, double height);

// The shell's resize cursor of an edge.
window_shell::CursorShape resize_cursor(window_shell::ResizeEdge edge);
// The shell's cursor for the interface's cursor kind (unknown kinds: the
// arrow).
window_shell::CursorShape cursor_for(views::PointerShape shape);

// The key code of a logical key: the named keys' codes, else the first
// character of a character key; none for any other named key or no text.
std::optional<views::Key> key_code_of(std::string_view logical, bool is_character);
// With control held, a code outside ASCII on a physical letter key
// ("KeyA" … "KeyZ") becomes that lower-case letter.
views::Key latin_shortcut_code(views::Key code, std::string_view physical, bool control);
// The key's text when it may be typed: not with control, and no character
// below 32 or from 127 to 159.
std::optional<std::string> printable_text(std::string_view text, bool control);

// When inputs were made, on the handler's clock (seconds since the start),
// from the window system's time stamps: a press handled late, after a slow
// frame, still counts with the time the person made it. The window system's
// clock has its own zero, so the stamps are placed by the smallest lateness
// seen (the event handled soonest after it was made); that estimate may rise
// by a tenth of a millisecond per second of stamps, so that two clocks
// drifting apart stay in step. An input without a stamp was made when it is
// handled. Made times never go backwards and never lie after the handling.
class InputClock {
public:
    double made_at(std::optional<std::uint32_t> stamp_ms, double handled);

private:
    bool any_ = false;
    std::int64_t last_stamp_ = 0;  // ms, unwrapped past 2^32
    double offset_ = 0;            // s: handled minus stamp, at its smallest
    double last_made_ = 0;
};

// What the loop's next wait depends on, read once per pass.
struct WaitInputs {
    bool graphics_opening = false;
    bool window_shown = false;
    bool animating = false;
    bool busy = false;
    bool technical_details = false;
    bool unsaved_or_saving = false;
    bool keeps_awake = false;  // an audio output open, or the project kept in sync with the account
};

// Until when the loop sleeps; none: until the next event.
std::optional<std::chrono::steady_clock::time_point> next_wake(const WaitInputs& inputs,
                                                               std::chrono::steady_clock::time_point now,
                                                               std::chrono::steady_clock::time_point last_forced_frame);

inline constexpr std::chrono::milliseconds forced_frame_interval{250};

}  // namespace morvalet::window
