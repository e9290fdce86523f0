/*
 * Turns keyboard input into key names. physical_key_name looks a Linux evdev code up by index in
 * two fixed tables, and named_key_of_keysym maps an xkbcommon key symbol to the name of a key that
 * types no character. Both return no value rather than an empty name. Both return views of static
 * string literals, so the views stay valid. Codes with no name are stored as empty strings in the
 * main table and become no value on lookup.
 */
#include "platform/window/key_names.hpp"

#include <array>
#include <utility>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace morvalet::window_shell {

std::optional<std::string_view> physical_key_name(std::uint32_t evdev_code) {
    // Indexed by the Linux input event code of the key.
    static constexpr std::array<std::string_view, 128> main_block = {
        "", "Escape", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8",
        "Digit9", "Digit0", "Minus", "Equal", "Backspace", "Tab", "KeyQ", "KeyW", "KeyE", "KeyR",
        "KeyT", "KeyY", "KeyU", "KeyI", "KeyO", "KeyP", "BracketLeft", "BracketRight", "Enter", "ControlLeft",
        "KeyA", "KeyS", "KeyD", "KeyF", "KeyG", "KeyH", "KeyJ", "KeyK", "KeyL", "Semicolon",
        "Quote", "Backquote", "ShiftLeft", "Backslash", "KeyZ", "KeyX", "KeyC", "KeyV", "KeyB", "KeyN",
        "KeyM", "Comma", "Period", "Slash", "ShiftRight", "NumpadMultiply", "AltLeft", "Space", "CapsLock", "F1",
        "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "NumLock",
        "ScrollLock", "Numpad7", "Numpad8", "Numpad9", "NumpadSubtract", "Numpad4", "Numpad5", "Numpad6", "NumpadAdd", "Numpad1",
        "Numpad2", "Numpad3", "Numpad0", "NumpadDecimal", "", "", "IntlBackslash", "F11", "F12", "",
        "", "", "", "", "", "", "NumpadEnter", "ControlRight", "NumpadDivide", "PrintScreen",
        "AltRight", "", "Home", "ArrowUp", "PageUp", "ArrowLeft", "ArrowRight", "End", "ArrowDown", "PageDown",
        "Insert", "Delete", "", "", "", "", "", "NumpadEqual", "", "Pause",
        "", "NumpadComma", "", "", "", "SuperLeft", "SuperRight", "ContextMenu",
    };
    // Codes 183 to 194 name F13 to F24; codes 128 to 182 and anything from 195 up have no name.
    static constexpr std::uint32_t first_high_function_key = 183;  // F13 up to F24
    static constexpr std::array<std::string_view, 12> high_function_keys = {
        "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24",
    };
    // For example, code 30 gives "KeyA", while code 84 holds an empty string and gives none.
    if (evdev_code < main_block.size()) {
        if (main_block[evdev_code].empty()) return std::nullopt;
        return main_block[evdev_code];
    }
    // The subtraction runs only once the code is at least 183, so it cannot wrap: 183 gives index
    // 0 (F13), 194 gives 11 (F24), and 195 gives 12, which is past the end.
    if (evdev_code >= first_high_function_key && evdev_code - first_high_function_key < high_function_keys.size())
        return high_function_keys[evdev_code - first_high_function_key];
    return std::nullopt;
}

std::optional<std::string_view> named_key_of_keysym(std::uint32_t keysym) {
    static constexpr std::pair<std::uint32_t, std::string_view> names[] = {
        {XKB_KEY_Left, "ArrowLeft"}, {XKB_KEY_Right, "ArrowRight"}, {XKB_KEY_Up, "ArrowUp"},
        {XKB_KEY_Down, "ArrowDown"}, {XKB_KEY_Prior, "PageUp"}, {XKB_KEY_Next, "PageDown"},
        {XKB_KEY_Home, "Home"}, {XKB_KEY_End, "End"}, {XKB_KEY_Return, "Enter"},
        {XKB_KEY_KP_Enter, "Enter"}, {XKB_KEY_Escape, "Escape"}, {XKB_KEY_BackSpace, "Backspace"},
        {XKB_KEY_Delete, "Delete"}, {XKB_KEY_Tab, "Tab"}, {XKB_KEY_ISO_Left_Tab, "Tab"},
        {XKB_KEY_space, "Space"}, {XKB_KEY_Insert, "Insert"}, {XKB_KEY_Clear, "Clear"},
        {XKB_KEY_KP_Left, "ArrowLeft"}, {XKB_KEY_KP_Right, "ArrowRight"}, {XKB_KEY_KP_Up, "ArrowUp"},
        {XKB_KEY_KP_Down, "ArrowDown"}, {XKB_KEY_KP_Prior, "PageUp"}, {XKB_KEY_KP_Next, "PageDown"},
        {XKB_KEY_KP_Home, "Home"}, {XKB_KEY_KP_End, "End"}, {XKB_KEY_KP_Insert, "Insert"},
        {XKB_KEY_KP_Delete, "Delete"}, {XKB_KEY_KP_Begin, "Clear"}, {XKB_KEY_Shift_L, "Shift"},
        {XKB_KEY_Shift_R, "Shift"}, {XKB_KEY_Control_L, "Control"}, {XKB_KEY_Control_R, "Control"},
        {XKB_KEY_Alt_L, "Alt"}, {XKB_KEY_Alt_R, "Alt"}, {XKB_KEY_Meta_L, "Meta"},
        {XKB_KEY_Meta_R, "Meta"}, {XKB_KEY_Super_L, "Super"}, {XKB_KEY_Super_R, "Super"},
        {XKB_KEY_Hyper_L, "Hyper"}, {XKB_KEY_Hyper_R, "Hyper"}, {XKB_KEY_ISO_Level3_Shift, "AltGraph"},
        {XKB_KEY_Mode_switch, "ModeChange"}, {XKB_KEY_Caps_Lock, "CapsLock"}, {XKB_KEY_Num_Lock, "NumLock"},
        {XKB_KEY_Scroll_Lock, "ScrollLock"}, {XKB_KEY_Print, "PrintScreen"}, {XKB_KEY_Pause, "Pause"},
        {XKB_KEY_Menu, "ContextMenu"}, {XKB_KEY_Help, "Help"}, {XKB_KEY_Undo, "Undo"},
        {XKB_KEY_Redo, "Redo"}, {XKB_KEY_Find, "Find"}, {XKB_KEY_Cancel, "Cancel"},
        {XKB_KEY_Execute, "Execute"}, {XKB_KEY_Select, "Select"},
    };
    // Function keys and dead keys are matched by range before the linear search below. F1 to F24
    // are taken as consecutive keysyms, so F5 lands at index 4.
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F24) {
        static constexpr std::array<std::string_view, 24> function_keys = {
            "F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",  "F9",  "F10", "F11", "F12",
            "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24",
        };
        return function_keys[keysym - XKB_KEY_F1];
    }
    // Dead keys occupy one contiguous range of key symbols.
    if (keysym >= XKB_KEY_dead_grave && keysym <= XKB_KEY_dead_greek) return "Dead";
    // A linear search where left and right modifiers share one name, so Shift_L and Shift_R both
    // give "Shift" (physical_key_name keeps ShiftLeft and ShiftRight apart). Keypad navigation
    // keysyms take the main keys' names, and KP_Begin gives "Clear".
    for (const auto& [symbol, name] : names)
        if (symbol == keysym) return name;
    return std::nullopt;
}

}  // namespace morvalet::window_shell
