#pragma once
// The keyboard of an X11 connection through xkbcommon: the server's keymap
// and modifier state kept up to date from XKB events, dead keys composed, and
// key presses and releases turned into the shell's key events.
#include <cstdint>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

#include "platform/window/window_shell.hpp"
#include "platform/window/xkb_keys.hpp"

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
    KeyboardInput key(xcb_keycode_t keycode, bool pressed) { return keys_.key(keycode, pressed); }
    // Keys held while the focus went elsewhere are not known to be held.
    void forget_held_keys() { keys_.forget_held_keys(); }

private:
    X11Keyboard() = default;
    bool load_keymap();

    xcb_connection_t* connection_ = nullptr;
    std::int32_t device_ = -1;
    std::uint8_t first_event_ = 0;
    XkbKeys keys_;
};

}  // namespace morvalet::window_shell
