/*
 * Builds the pointer, key and text-input events that test scripts use, plays a list of them into a
 * view, and turns the resulting actions into text. Every pointer helper goes through one builder
 * that copies the modifier flags. play feeds the steps in list order into one shared action list.
 * describe_all then maps that list to one description per action, keeping the order.
 */
#include "views/testing/script.hpp"

namespace morvalet::views::testing {

namespace {
// Starts from a default-constructed event, so fields not set here, such as clicks and wheel
// deltas, stay as default construction leaves them; only shift, alt and primary come from the
// modifiers.
PointerEvent pointer(PointerKind kind, float x, float y, Modifiers m) {
    PointerEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.shift = m.shift;
    event.alt = m.alt;
    event.primary = m.primary;
    return event;
}
}  // namespace

PointerEvent move(float x, float y, Modifiers m) { return pointer(PointerKind::Move, x, y, m); }
PointerEvent press(float x, float y, std::uint8_t clicks, Modifiers m) {
    PointerEvent event = pointer(PointerKind::Press, x, y, m);
    event.clicks = clicks;
    return event;
}
PointerEvent release(float x, float y, Modifiers m) { return pointer(PointerKind::Release, x, y, m); }
PointerEvent secondary_press(float x, float y, Modifiers m) { return pointer(PointerKind::SecondaryPress, x, y, m); }
// Leave and wheel events never carry modifiers.
PointerEvent leave(float x, float y) { return pointer(PointerKind::Leave, x, y, {}); }
PointerEvent wheel(float x, float y, float wheel_x, float wheel_y) {
    PointerEvent event = pointer(PointerKind::Wheel, x, y, {});
    event.wheel_x = wheel_x;
    event.wheel_y = wheel_y;
    return event;
}
// Flags are packed in shift, alt, primary order; the character overload lets key_for_character
// pick the Key.
KeyEvent key(Key k, Modifiers m) { return {k, m.shift, m.alt, m.primary}; }
KeyEvent key(char32_t c, Modifiers m) { return {key_for_character(c), m.shift, m.alt, m.primary}; }
TextInput typed(std::string text) { return {TextInput::Kind::Typed, std::move(text)}; }
TextInput composing(std::string text) { return {TextInput::Kind::Composing, std::move(text)}; }
TextInput committed(std::string text) { return {TextInput::Kind::Committed, std::move(text)}; }

// Each step goes to the handler for the alternative the variant holds, and the final branch takes
// TextInput, the only one left. The same view receives every step, so state it keeps from one step
// is seen by the next. All handlers append to one list, so actions stay in the order their steps
// produced them.
std::vector<studio::Action> play(View& view, const studio::ViewModel& model, render::Rect rect,
                                 std::initializer_list<Step> steps) {
    std::vector<studio::Action> actions;
    for (const Step& step : steps) {
        if (const auto* p = std::get_if<PointerEvent>(&step)) view.pointer(model, *p, rect, actions);
        else if (const auto* k = std::get_if<KeyEvent>(&step)) view.key(model, *k, actions);
        else view.ime(model, std::get<TextInput>(step), actions);
    }
    return actions;
}

std::vector<std::string> describe_all(const std::vector<studio::Action>& actions) {
    std::vector<std::string> texts;
    for (const studio::Action& action : actions) texts.push_back(studio::describe(action));
    return texts;
}

}  // namespace morvalet::views::testing
