/*
 * Loads the desktop's cursor theme through xcb-cursor, one shape at a time and only when it is
 * first asked for. load tries the shape's theme names in order until one gives a cursor. It
 * records the outcome, even a failure, so that shape is never looked up again. cursor falls back
 * to the Default shape when a shape has no cursor. The destructor frees the cursors that loaded
 * and then the context.
 */
#include "platform/window/x11_cursors.hpp"

#include <xcb/xcb_cursor.h>

#include "platform/window/cursor_names.hpp"

namespace morvalet::window_shell {

X11Cursors::X11Cursors(xcb_connection_t* connection, xcb_screen_t* screen) : connection_(connection) {
    // If the context fails, context_ stays null, and load then records every shape as
    // XCB_CURSOR_NONE without asking the server.
    if (xcb_cursor_context_new(connection, screen, &context_) < 0) context_ = nullptr;
}

X11Cursors::~X11Cursors() {
    // Without a context no cursor was ever loaded, so there is nothing to free.
    if (context_ == nullptr) return;
    for (std::size_t i = 0; i < shape_count; ++i)
        if (tried_[i] && loaded_[i] != XCB_CURSOR_NONE) xcb_free_cursor(connection_, loaded_[i]);
    xcb_cursor_context_free(context_);
}

xcb_cursor_t X11Cursors::load(CursorShape shape) {
    auto index = static_cast<std::size_t>(shape);
    if (!tried_[index]) {
        tried_[index] = true;
        loaded_[index] = XCB_CURSOR_NONE;
        if (context_ != nullptr) {
            for (const char* name : cursor_theme_names(shape)) {
                // The list of names may end early at a null entry.
                if (name == nullptr) break;
                loaded_[index] = xcb_cursor_load_cursor(context_, name);
                if (loaded_[index] != XCB_CURSOR_NONE) break;
            }
        }
    }
    return loaded_[index];
}

xcb_cursor_t X11Cursors::cursor(CursorShape shape) {
    xcb_cursor_t found = load(shape);
    return found != XCB_CURSOR_NONE ? found : load(CursorShape::Default);
}

}  // namespace morvalet::window_shell
