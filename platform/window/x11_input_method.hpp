#pragma once
// The X input method (XIM) of the shell's windows, through libX11 on an Xlib
// display of its own. The method's protocol runs on Xlib's event queue, while
// the shell's own connection hands its queue to xcb; a second display lets
// Xlib read and answer the method's messages itself.
//
// A key press of a window with an input context is first offered to the
// method. It either takes the key (the pre-edit and commit texts it makes of
// it come back from `read`) or passes it back untouched, and the loop then
// turns it into a key event as if no method were there. Without a method
// named in XMODIFIERS, or while its server is not running, every key goes
// straight to the keyboard layout.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <xcb/xcb.h>

namespace morvalet::window_shell {

// What the input method gave back for the loop to deliver, in order.
struct X11InputMethodOutput {
    enum class Kind : std::uint8_t { Preedit, Commit, Key };
    Kind kind = Kind::Preedit;
    xcb_window_t window = 0;
    std::string text;           // Preedit (the whole pre-edit, empty when it closed) and Commit
    xcb_keycode_t keycode = 0;  // Key: a key the method passed back untouched
    bool pressed = true;
};

class X11InputMethod {
public:
    // Never fails: a method that cannot be reached leaves every key to the
    // layout, and is tried again when its server announces itself.
    static std::shared_ptr<X11InputMethod> open(const std::string& display_name);
    ~X11InputMethod();
    X11InputMethod(const X11InputMethod&) = delete;
    X11InputMethod& operator=(const X11InputMethod&) = delete;

    // The socket of the method's display, -1 when it has none.
    int file_descriptor() const;
    // True while a method's server is connected.
    bool connected() const;
    // The root window's list of input-method servers (XIM_SERVERS) changed.
    void servers_changed();

    // Per window: whether the method serves it, its keyboard focus, and the
    // spot (physical pixels inside the window) where the method's candidate
    // window goes.
    void set_allowed(xcb_window_t window, bool allowed);
    void set_focused(xcb_window_t window, bool focused);
    void set_spot(xcb_window_t window, std::int16_t x, std::int16_t y);
    void forget(xcb_window_t window);

    // Offers a core key event of `window` to the method: true when it took
    // the key.
    bool filter_key(const xcb_key_press_event_t& key, bool pressed);
    // True while a pre-edit is open on the window.
    bool composing(xcb_window_t window) const;
    // Something waits for `read` without the socket being readable.
    bool has_pending() const;
    // Reads what the method's server sent and returns what waits.
    std::vector<X11InputMethodOutput> read();

    struct State;

private:
    explicit X11InputMethod(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace morvalet::window_shell
