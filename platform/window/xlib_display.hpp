#pragma once
// The Xlib display the shell opens for EGL, with the xcb connection the shell
// itself uses inside it. Kept apart because Xlib's headers define macros
// (None, Status, KeyPress...) that no other file of the shell should see.
#include <string>

#include <xcb/xcb.h>

struct _XDisplay;

namespace morvalet::window_shell {

struct XlibDisplay {
    _XDisplay* display = nullptr;
    xcb_connection_t* xcb = nullptr;
    int default_screen = 0;
};

// Null members when the display cannot be opened.
XlibDisplay open_xlib_display(const char* name);
void close_xlib_display(_XDisplay* display);
// The display an empty name stands for (DISPLAY).
std::string xlib_display_name(const char* name);

}  // namespace morvalet::window_shell
