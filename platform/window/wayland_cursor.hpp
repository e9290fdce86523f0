#pragma once
// The pointer's cursor on Wayland: the desktop's cursor theme through
// wayland-cursor, drawn at the window's scale on a surface of its own, and
// set whenever the pointer enters the window or the shape changes.
#include <array>
#include <cstdint>
#include <optional>

#include "platform/window/wayland_display.hpp"
#include "platform/window/window_shell.hpp"

struct wl_cursor_theme;
struct wl_cursor;

namespace morvalet::window_shell {

class WaylandCursor {
public:
    explicit WaylandCursor(WaylandDisplay& display) : display_(display) {}
    ~WaylandCursor();
    WaylandCursor(const WaylandCursor&) = delete;
    WaylandCursor& operator=(const WaylandCursor&) = delete;

    // The pointer entered (with the serial of its enter event) or left.
    void entered(wl_pointer* pointer, std::uint32_t serial, std::int32_t scale);
    void left() { pointer_ = nullptr; }
    void set_shape(CursorShape shape);
    CursorShape shape() const { return shape_; }

private:
    void show();
    wl_cursor* find(CursorShape shape);

    WaylandDisplay& display_;
    wl_pointer* pointer_ = nullptr;
    std::uint32_t enter_serial_ = 0;
    std::int32_t scale_ = 1;
    std::int32_t theme_scale_ = 0;
    wl_cursor_theme* theme_ = nullptr;
    wl_surface* surface_ = nullptr;
    CursorShape shape_ = CursorShape::Default;
};

}  // namespace morvalet::window_shell
