#pragma once
// The desktop's cursor theme on one connection, each shape loaded once.
#include <array>
#include <cstdint>

#include <xcb/xcb.h>

#include "platform/window/window_shell.hpp"

struct xcb_cursor_context_t;

namespace morvalet::window_shell {

class X11Cursors {
public:
    X11Cursors(xcb_connection_t* connection, xcb_screen_t* screen);
    ~X11Cursors();
    X11Cursors(const X11Cursors&) = delete;
    X11Cursors& operator=(const X11Cursors&) = delete;

    // The cursor of the shape, the default arrow where the theme has none
    // of its names, or none at all (the parent's) without a theme.
    xcb_cursor_t cursor(CursorShape shape);

private:
    xcb_cursor_t load(CursorShape shape);
    xcb_connection_t* connection_;
    xcb_cursor_context_t* context_ = nullptr;
    static constexpr std::size_t shape_count = 15;
    std::array<xcb_cursor_t, shape_count> loaded_{};
    std::array<bool, shape_count> tried_{};
};

}  // namespace morvalet::window_shell
