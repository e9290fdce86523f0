#pragma once
// Key presses through an xkbcommon keymap and state, whichever window system
// gave them: dead keys composed under the locale's compose table, the held
// keys remembered so a press of a held key is a repeat, and the modifiers
// reported when they change.
#include <bitset>
#include <cstdint>
#include <optional>

#include "platform/window/window_shell.hpp"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace morvalet::window_shell {

class XkbKeys {
public:
    XkbKeys();  // a context and the locale's compose table; no keymap yet
    ~XkbKeys();
    XkbKeys(const XkbKeys&) = delete;
    XkbKeys& operator=(const XkbKeys&) = delete;

    xkb_context* context() const { return context_; }
    xkb_state* state() const { return state_; }
    bool has_keymap() const { return state_ != nullptr; }
    // Takes both; the keymap and state in force before are let go.
    void set_keymap(xkb_keymap* keymap, xkb_state* state);
    // The new modifiers when they differ from those last reported.
    std::optional<ModifiersChanged> modifiers_changed();
    // A press or release of the xkb key code (the evdev code moved up by 8).
    KeyboardInput key(std::uint32_t keycode, bool pressed);
    bool held(std::uint32_t keycode) const { return keycode < held_.size() && held_[keycode]; }
    // Keys held while the focus went elsewhere are not known to be held.
    void forget_held_keys() { held_.reset(); }

private:
    ModifiersChanged modifiers() const;

    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    xkb_compose_table* compose_table_ = nullptr;
    xkb_compose_state* compose_state_ = nullptr;
    ModifiersChanged last_modifiers_;
    std::bitset<256> held_;
};

}  // namespace morvalet::window_shell
