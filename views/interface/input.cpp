/*
 * Keeps a primary-click series and converts platform wheel deltas and key presses into the views'
 * event records, without touching window state.
 */
#include "views/interface/input.hpp"

#include <cmath>

#include "base/utf8.hpp"

namespace morvalet::views {

std::uint8_t ClickCounter::press(bool primary, std::uint64_t time_ms, float x, float y) {
    if (!primary) return 0;
    // The time_ms >= time_ms_ check comes first, so a press stamped earlier than the previous one
    // starts a new series instead of wrapping the unsigned subtraction.
    bool continues = any_ && time_ms >= time_ms_ && time_ms - time_ms_ < 400 && std::fabs(x - x_) < 4 &&
                     std::fabs(y - y_) < 4;
    count_ = continues ? (count_ == 255 ? 255 : static_cast<std::uint8_t>(count_ + 1)) : 1;
    any_ = true;
    time_ms_ = time_ms;
    x_ = x;
    y_ = y;
    return count_;
}

std::pair<float, float> wheel_amount(float platform_x, float platform_y, bool in_lines) {
    float per_step = in_lines ? 40.0f : 1.0f;
    return {-platform_x * per_step, -platform_y * per_step};
}

std::optional<KeyEvent> key_event(std::optional<Key> named, std::string_view text, std::string_view code, bool shift,
                                  bool alt, bool primary) {
    if (named) return KeyEvent{*named, shift, alt, primary};
    if (text.empty()) return std::nullopt;
    std::size_t at = 0;
    std::optional<char32_t> first = base::next_code_point(text, at);
    if (!first) return std::nullopt;
    char32_t c = *first;
    // Only the four-character codes "KeyA" to "KeyZ" qualify: Ctrl with "Я" on KeyZ gives 'z',
    // while "ß" on "Minus" stays as it is.
    if (primary && c > 0x7f && code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        c = static_cast<char32_t>(code[3] - 'A' + 'a');
    return KeyEvent{key_for_character(c), shift, alt, primary};
}

}  // namespace morvalet::views
