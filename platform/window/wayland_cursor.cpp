/*
 * Shows the desktop's cursor theme image for the current shape on a surface of its own, and sets
 * it as the pointer's cursor. `entered` records the pointer, the enter serial and the scale.
 * `set_shape` records a new shape. Both then call `show`, which reloads the theme whenever the
 * scale has changed. `show` looks up the shape by its theme names, falling back to the default
 * shape, and attaches the shape's first image to the surface. Nothing is drawn while no pointer is
 * inside, because `left` clears the pointer.
 */
#include "platform/window/wayland_cursor.hpp"

#include <cstdlib>
#include <string>

#include <wayland-cursor.h>

#include "platform/window/cursor_names.hpp"

namespace morvalet::window_shell {

WaylandCursor::~WaylandCursor() {
    if (surface_ != nullptr) wl_surface_destroy(surface_);
    if (theme_ != nullptr) wl_cursor_theme_destroy(theme_);
}

void WaylandCursor::entered(wl_pointer* pointer, std::uint32_t serial, std::int32_t scale) {
    pointer_ = pointer;
    enter_serial_ = serial;
    // Scales below 1 are treated as 1, so the theme size and the hotspot division below never use
    // zero or a negative factor.
    scale_ = scale < 1 ? 1 : scale;
    show();
}

void WaylandCursor::set_shape(CursorShape shape) {
    // An unchanged shape sends nothing, so repeated calls with the same shape cost no requests.
    if (shape == shape_) return;
    shape_ = shape;
    show();
}

wl_cursor* WaylandCursor::find(CursorShape shape) {
    for (const char* name : cursor_theme_names(shape)) {
        if (name == nullptr) break;
        if (wl_cursor* cursor = wl_cursor_theme_get_cursor(theme_, name)) return cursor;
    }
    return nullptr;
}

void WaylandCursor::show() {
    if (pointer_ == nullptr || display_.shm == nullptr || display_.compositor == nullptr) return;
    // The theme is loaded in buffer pixels for one scale. A scale change, for example from 1 to 2,
    // therefore needs a fresh load at twice the size.
    if (theme_ == nullptr || theme_scale_ != scale_) {
        if (theme_ != nullptr) wl_cursor_theme_destroy(theme_);
        int size = 24;
        if (const char* given = std::getenv("XCURSOR_SIZE"); given != nullptr && *given != '\0') {
            // Values that `atoi` cannot read give 0, and values above 256 also fail the range
            // check. Both keep the default of 24.
            const int asked = std::atoi(given);
            if (asked > 0 && asked <= 256) size = asked;
        }
        theme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), size * scale_, display_.shm);
        theme_scale_ = scale_;
    }
    if (theme_ == nullptr) return;
    wl_cursor* cursor = find(shape_);
    // A shape the theme lacks under every name falls back to the default arrow rather than leaving
    // the old image.
    if (cursor == nullptr) cursor = find(CursorShape::Default);
    if (cursor == nullptr || cursor->image_count == 0) return;
    wl_cursor_image* image = cursor->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (buffer == nullptr) return;
    if (surface_ == nullptr) surface_ = wl_compositor_create_surface(display_.compositor);
    if (surface_ == nullptr) return;
    wl_surface_set_buffer_scale(surface_, scale_);
    wl_surface_attach(surface_, buffer, 0, 0);
    wl_surface_damage(surface_, 0, 0, static_cast<std::int32_t>(image->width), static_cast<std::int32_t>(image->height));
    wl_surface_commit(surface_);
    // The hotspot is in buffer pixels but the request takes surface coordinates. At scale 2 with
    // size 24 the theme is 48 pixels, so a hotspot at pixel 10 becomes 5.
    wl_pointer_set_cursor(pointer_, enter_serial_, surface_, static_cast<std::int32_t>(image->hotspot_x) / scale_,
                          static_cast<std::int32_t>(image->hotspot_y) / scale_);
}

}  // namespace morvalet::window_shell
