#pragma once
// For tests: pointer and key events written briefly, a script of them played
// into a view, and matchers that read an action list as text.
#include <gmock/gmock.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "views/interface/view.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::studio {
// gtest prints actions by their description.
inline void PrintTo(const Action& action, std::ostream* out) { *out << describe(action); }
}  // namespace morvalet::studio

namespace morvalet::views::testing {

struct Modifiers {
    bool shift = false;
    bool alt = false;
    bool primary = false;
};

PointerEvent move(float x, float y, Modifiers m = {});
PointerEvent press(float x, float y, std::uint8_t clicks = 1, Modifiers m = {});
PointerEvent release(float x, float y, Modifiers m = {});
PointerEvent secondary_press(float x, float y, Modifiers m = {});
PointerEvent leave(float x, float y);
PointerEvent wheel(float x, float y, float wheel_x, float wheel_y);
KeyEvent key(Key k, Modifiers m = {});
KeyEvent key(char32_t c, Modifiers m = {});
TextInput typed(std::string text);
TextInput composing(std::string text);
TextInput committed(std::string text);

using Step = std::variant<PointerEvent, KeyEvent, TextInput>;

// Plays the steps into the view in order: pointer events with `rect`, keys
// and text through `key` and `ime`. Gives the actions pushed.
std::vector<studio::Action> play(View& view, const studio::ViewModel& model, render::Rect rect,
                                 std::initializer_list<Step> steps);

std::vector<std::string> describe_all(const std::vector<studio::Action>& actions);

// The actions, as describe() writes them, are these texts in order.
MATCHER_P(ActionsAre, texts, "") {
    std::vector<std::string> got = describe_all(arg);
    std::vector<std::string> want(std::begin(texts), std::end(texts));
    if (got == want) return true;
    *result_listener << "\n  which are: ";
    for (const std::string& text : got) *result_listener << "\n    " << text;
    return false;
}

}  // namespace morvalet::views::testing
