#include "platform/window/xlib_display.hpp"

#include <X11/Xlib.h>
#include <X11/Xlib-xcb.h>

namespace morvalet::window_shell {

XlibDisplay open_xlib_display(const char* name) {
    XlibDisplay opened;
    // EGL may use the display on the graphics thread while the loop runs on
    // the main one.
    static const bool threads = XInitThreads() != 0;
    (void)threads;
    opened.display = XOpenDisplay(name);
    if (opened.display == nullptr) return opened;
    // Every event is read through xcb; Xlib only lends its Display to EGL.
    XSetEventQueueOwner(opened.display, XCBOwnsEventQueue);
    opened.xcb = XGetXCBConnection(opened.display);
    opened.default_screen = DefaultScreen(opened.display);
    return opened;
}

void close_xlib_display(_XDisplay* display) {
    if (display != nullptr) XCloseDisplay(display);
}

std::string xlib_display_name(const char* name) { return XDisplayName(name); }

}  // namespace morvalet::window_shell
