#pragma once
// Pure pieces of the window's input routing: counting clicks, turning the
// platform's wheel steps and keys into the views' event records.
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "views/interface/events.hpp"

namespace morvalet::views {

// Counts a series of primary presses: the next press continues the series
// when it comes under 400 ms after the previous one and under 4 px from it
// on each axis; the count stops at 255.
class ClickCounter {
public:
    // The clicks of a press at `time_ms` (a steady clock in milliseconds).
    // Secondary presses count 0 and leave the series alone.
    std::uint8_t press(bool primary, std::uint64_t time_ms, float x, float y);

private:
    bool any_ = false;
    std::uint64_t time_ms_ = 0;
    float x_ = 0;
    float y_ = 0;
    std::uint8_t count_ = 0;
};

// The views' wheel amounts (logical px, positive towards later content)
// from the platform's delta: 40 px per line, pixels as given, negated.
std::pair<float, float> wheel_amount(float platform_x, float platform_y, bool in_lines);

// The key event of a press: `named` when the platform key is one of the
// named keys, else the first character of the text it produced. With Ctrl a
// non-ASCII character on a letter key ("KeyA" … "KeyZ") becomes that
// lowercase letter, so letter shortcuts work on any layout. A key without a
// name or text gives no event.
std::optional<KeyEvent> key_event(std::optional<Key> named, std::string_view text, std::string_view code, bool shift,
                                  bool alt, bool primary);

}  // namespace morvalet::views
