#pragma once
// The keyboard of an X11 connection through xkbcommon: the server's keymap
// and modifier state kept up to date from XKB events, dead keys composed, and
// key presses and releases turned into the shell's key events.
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

#include "platform/window/window_shell.hpp"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace morvalet::window_shell {

class X11Keyboard {
public:
    // Sets up XKB on the connection; the error text when the server lacks it.
    static ShellResult<std::unique_ptr<X11Keyboard>> open(xcb_connection_t* connection);
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    // The event type the server gives every XKB event.
    std::uint8_t first_event() const { return first_event_; }
    // One XKB event; the new modifiers when they changed.
    std::optional<ModifiersChanged> handle_xkb_event(const xcb_generic_event_t& event);
    // A core key press or release.
    KeyboardInput key(xcb_keycode_t keycode, bool pressed);
    // Keys held while the focus went elsewhere are not known to be held.
    void forget_held_keys() { held_.reset(); }

private:
    X11Keyboard() = default;
    bool load_keymap();
    ModifiersChanged modifiers() const;

    xcb_connection_t* connection_ = nullptr;
    std::int32_t device_ = -1;
    std::uint8_t first_event_ = 0;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    xkb_compose_table* compose_table_ = nullptr;
    xkb_compose_state* compose_state_ = nullptr;
    ModifiersChanged last_modifiers_;
    std::bitset<256> held_;
};

}  // namespace morvalet::window_shell
