#include "platform/window/x11_cursors.hpp"


#include <xcb/xcb_cursor.h>

namespace morvalet::window_shell {

namespace x11_cursors {

// The theme's names for each shape, in the order of CursorShape: the usual
// name first, then older ones; unused places are null.
constexpr std::array<std::array<const char*, 3>, 15> names = {{
    {"default", "left_ptr", nullptr},
    {"pointer", "hand2", "pointing_hand"},
    {"text", "xterm", nullptr},
    {"col-resize", "ew-resize", "sb_h_double_arrow"},
    {"row-resize", "ns-resize", "sb_v_double_arrow"},
    {"grab", "openhand", nullptr},
    {"grabbing", "closedhand", nullptr},
    {"n-resize", "top_side", nullptr},
    {"s-resize", "bottom_side", nullptr},
    {"w-resize", "left_side", nullptr},
    {"e-resize", "right_side", nullptr},
    {"nw-resize", "top_left_corner", nullptr},
    {"ne-resize", "top_right_corner", nullptr},
    {"sw-resize", "bottom_left_corner", nullptr},
    {"se-resize", "bottom_right_corner", nullptr},
}};
static_assert(names.size() == static_cast<std::size_t>(CursorShape::ResizeSouthEast) + 1);

}  // namespace x11_cursors

X11Cursors::X11Cursors(xcb_connection_t* connection, xcb_screen_t* screen) : connection_(connection) {
    if (xcb_cursor_context_new(connection, screen, &context_) < 0) context_ = nullptr;
}

X11Cursors::~X11Cursors() {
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
            for (const char* name : x11_cursors::names[index]) {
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
