#pragma once
// Names of keys: where a key sits on the keyboard (from its evdev code) and
// what a named key symbol means under the layout. Both use the same names
// for the same keys ("ArrowLeft", "Enter", "Space"), so a shortcut can be
// matched on either.
#include <cstdint>
#include <optional>
#include <string_view>

namespace morvalet::window_shell {

// "KeyA", "Digit1", "Comma", "F5", "ShiftLeft", "Numpad7"...; none for a key
// without a name.
std::optional<std::string_view> physical_key_name(std::uint32_t evdev_code);

// The name of a key symbol that types no character of its own ("ArrowLeft",
// "Enter", "Space", "Shift", "F5", "Dead" for a dead key...); none for a
// character key.
std::optional<std::string_view> named_key_of_keysym(std::uint32_t keysym);

}  // namespace morvalet::window_shell
