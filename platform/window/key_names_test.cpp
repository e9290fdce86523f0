/*
 * Table-driven tests of both key-name lookups. Each case pairs an input with the expected name, or
 * with null where the lookup must return none.
 */
#include "platform/window/key_names.hpp"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <gtest/gtest.h>

namespace morvalet::window_shell {
namespace key_names_test {

struct PhysicalCase {
    std::uint32_t evdev;
    const char* name;  // null: no name
};

TEST(PhysicalKeyName, NamesTheKeysByTheirPlace) {
    // The cases include the table edges: 0, 84 and 113 are empty slots, 183 and 194 are the first
    // and last high function keys, and 195 and 100000 fall past every table.
    const PhysicalCase cases[] = {
        {30, "KeyA"},        {44, "KeyZ"},         {16, "KeyQ"},        {11, "Digit0"},     {2, "Digit1"},
        {10, "Digit9"},      {51, "Comma"},        {52, "Period"},      {53, "Slash"},      {39, "Semicolon"},
        {40, "Quote"},       {26, "BracketLeft"},  {27, "BracketRight"}, {43, "Backslash"}, {12, "Minus"},
        {13, "Equal"},       {41, "Backquote"},    {57, "Space"},       {28, "Enter"},      {1, "Escape"},
        {14, "Backspace"},   {15, "Tab"},          {111, "Delete"},     {110, "Insert"},    {102, "Home"},
        {107, "End"},        {104, "PageUp"},      {109, "PageDown"},   {105, "ArrowLeft"}, {106, "ArrowRight"},
        {103, "ArrowUp"},    {108, "ArrowDown"},   {59, "F1"},          {68, "F10"},        {87, "F11"},
        {88, "F12"},         {183, "F13"},         {194, "F24"},        {42, "ShiftLeft"},  {54, "ShiftRight"},
        {29, "ControlLeft"}, {97, "ControlRight"}, {56, "AltLeft"},     {100, "AltRight"},  {125, "SuperLeft"},
        {126, "SuperRight"}, {71, "Numpad7"},      {82, "Numpad0"},     {96, "NumpadEnter"}, {78, "NumpadAdd"},
        {0, nullptr},        {84, nullptr},        {113, nullptr},      {195, nullptr},     {100000, nullptr},
    };
    for (const auto& c : cases) {
        auto name = physical_key_name(c.evdev);
        if (c.name == nullptr) {
            // gtest builds the streamed text only when the check fails, so *name is read only when
            // a value came back.
            EXPECT_FALSE(name.has_value()) << c.evdev << " gave " << *name;
        } else {
            // value_or turns a missing name into "(none)", so a failure prints a readable mismatch
            // instead of throwing.
            EXPECT_EQ(name.value_or("(none)"), c.name) << c.evdev;
        }
    }
}

TEST(NamedKeyOfKeysym, GivesNamedKeysTheirNamesAndCharactersNone) {
    // Character keysyms, keypad digits such as KP_5 and non-Latin letters included, must give
    // none, while keypad navigation keysyms share the main keys' names.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {XKB_KEY_Left, "ArrowLeft"}, {XKB_KEY_KP_Left, "ArrowLeft"}, {XKB_KEY_Prior, "PageUp"},
        {XKB_KEY_Return, "Enter"},   {XKB_KEY_KP_Enter, "Enter"},    {XKB_KEY_ISO_Left_Tab, "Tab"},
        {XKB_KEY_space, "Space"},    {XKB_KEY_BackSpace, "Backspace"}, {XKB_KEY_F1, "F1"},
        {XKB_KEY_F24, "F24"},        {XKB_KEY_Shift_R, "Shift"},     {XKB_KEY_dead_acute, "Dead"},
        {XKB_KEY_a, nullptr},        {XKB_KEY_A, nullptr},           {XKB_KEY_Cyrillic_ya, nullptr},
        {XKB_KEY_KP_5, nullptr},     {XKB_KEY_comma, nullptr},
    };
    for (const auto& [keysym, name] : cases) {
        auto found = named_key_of_keysym(keysym);
        if (name == nullptr) {
            EXPECT_FALSE(found.has_value()) << std::hex << keysym << " gave " << *found;
        } else {
            EXPECT_EQ(found.value_or("(none)"), name) << std::hex << keysym;
        }
    }
}

}  // namespace key_names_test
}  // namespace morvalet::window_shell
