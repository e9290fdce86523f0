/*
 * Makes and drives one top-level X11 window for the shell. create sizes the window in physical
 * pixels, which are the logical size times the connection's scale factor. It then sets the
 * properties that window managers read (names, class, protocols, pid, hints, icon, drop support)
 * and maps the window only after them. Later requests to move, resize, minimize, maximize or
 * activate go to the window manager as client messages on the root window. The connection, cursors
 * and input method are shared; the window also finds the monitor under its centre and makes Vulkan
 * xcb surfaces on itself.
 */
#include "platform/window/x11_window.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include <vulkan/vulkan_core.h>
#include <vulkan/vulkan_xcb.h>
#include <xcb/randr.h>

namespace morvalet::window_shell {

namespace x11_window {

// Writes 8-bit items and replaces any old value. The length comes from the view, so the text need
// not end in a NUL and may hold NULs, as WM_CLASS does.
void set_text_property(xcb_connection_t* xcb, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                       std::string_view text) {
    xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        static_cast<std::uint32_t>(text.size()), text.data());
}

// Rounds logical times scale to whole pixels and keeps the result between 1 and 32767, since X
// refuses zero sides. For example, 800 at 1.25 gives 1000, 0.3 at 1.0 rounds to 0 and becomes 1,
// and NaN or infinity gives 1.
std::uint16_t physical_side(double logical, double scale) {
    double side = std::round(logical * scale);
    if (!std::isfinite(side) || side < 1) return 1;
    return static_cast<std::uint16_t>(std::min(side, 32767.0));
}

// _NET_WM_ICON: for each picture its width, its height and its pixels as
// 0xAARRGGBB words, not premultiplied, rows top to bottom. A picture whose
// bytes fall short of its side is left out.
std::vector<std::uint32_t> icon_words(std::span<const IconPicture> pictures) {
    std::vector<std::uint32_t> words;
    for (const IconPicture& picture : pictures) {
        // The area is multiplied in size_t, so a large side does not overflow before the byte
        // check.
        const std::size_t area = std::size_t{picture.side} * picture.side;
        // A 2 by 2 picture needs 16 bytes: with 15 it is skipped, and bytes past 16 are ignored.
        if (picture.side == 0 || picture.rgba.size() < area * 4) continue;
        words.push_back(picture.side);
        words.push_back(picture.side);
        for (std::size_t i = 0; i < area; ++i) {
            const std::uint8_t* p = &picture.rgba[i * 4];
            // The RGBA bytes are repacked with alpha in the top byte, so bytes 0x10, 0x20, 0x30,
            // 0xFF give 0xFF102030.
            words.push_back(std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
        }
    }
    return words;
}

// The source indication of EWMH requests: sent by an application.
constexpr std::uint32_t from_application = 1;

}  // namespace x11_window

// The size and the scale are fixed at creation from the connection's current scale factor. Every
// property is queued before any map, so the window manager finds them on its first look at the
// window.
ShellResult<std::shared_ptr<X11Window>> X11Window::create(std::shared_ptr<X11Connection> connection,
                                                          std::shared_ptr<X11Cursors> cursors,
                                                          std::shared_ptr<X11InputMethod> input_method,
                                                          const WindowAttributes& attributes) {
    xcb_connection_t* xcb = connection->xcb();
    const X11Atoms& atoms = connection->atoms();
    const double scale = connection->scale_factor;
    const std::uint16_t width = x11_window::physical_side(attributes.logical_width, scale);
    const std::uint16_t height = x11_window::physical_side(attributes.logical_height, scale);
    const xcb_window_t id = xcb_generate_id(xcb);
    // The server sends this window only the events named here, so a handler for a new kind of
    // event needs its bit added.
    const std::uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                 XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                 XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                 XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                                 XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_PROPERTY_CHANGE;
    // No background: the GPU paints every pixel, and a cleared background
    // would flash between frames while resizing.
    const std::array<std::uint32_t, 2> values = {XCB_BACK_PIXMAP_NONE, events};
    // The creation is checked, so a refusal comes back here with the server's error code. The
    // property requests after it are unchecked and go out with the final flush.
    xcb_void_cookie_t made = xcb_create_window_checked(
        xcb, XCB_COPY_FROM_PARENT, id, connection->root(), 0, 0, width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
        connection->screen()->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values.data());
    // xcb_request_check blocks until the server has answered; the error it returns is the caller's
    // to free.
    if (xcb_generic_error_t* error = xcb_request_check(xcb, made)) {
        std::string text = "the X11 display refused to make a window (error " + std::to_string(error->error_code) + ")";
        std::free(error);
        return std::unexpected(ShellError{std::move(text)});
    }

    // The title is written twice: as Latin-1 WM_NAME for managers that read only ICCCM, and as
    // UTF-8 _NET_WM_NAME.
    x11_window::set_text_property(xcb, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, attributes.title);
    x11_window::set_text_property(xcb, id, atoms.net_wm_name, atoms.utf8_string, attributes.title);
    // With no instance name, the general name fills both halves, so general "Notes" gives
    // "Notes\0Notes\0".
    std::string instance = attributes.instance_name.empty() ? attributes.general_name : attributes.instance_name;
    std::string wm_class = instance + '\0' + attributes.general_name + '\0';
    x11_window::set_text_property(xcb, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, wm_class);
    // Listing WM_DELETE_WINDOW asks the window manager to send a close message instead of killing
    // the client, and _NET_WM_PING lets it check that the client still answers.
    const std::array<xcb_atom_t, 2> protocols = {atoms.wm_delete_window, atoms.net_wm_ping};
    xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, id, atoms.wm_protocols, XCB_ATOM_ATOM, 32, protocols.size(),
                        protocols.data());
    const auto pid = static_cast<std::uint32_t>(::getpid());
    // The process id lets the window manager link the window to this process, for example when it
    // stops answering pings.
    xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, id, atoms.net_wm_pid, XCB_ATOM_CARDINAL, 32, 1, &pid);
    // WM_HINTS: the window takes the keyboard focus and starts normal.
    const std::array<std::uint32_t, 9> hints = {1 | 2, 1, 1, 0, 0, 0, 0, 0, 0};
    // Flag bits 1 and 2 mark the input and initial-state words as valid. Input 1 takes focus,
    // state 1 is NormalState, and the remaining six words are left zero.
    xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, hints.size(),
                        hints.data());
    // The icon property is written only when at least one picture passed the checks in icon_words.
    if (const auto icon = x11_window::icon_words(attributes.icon); !icon.empty())
        xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, id, atoms.net_wm_icon, XCB_ATOM_CARDINAL, 32,
                            static_cast<std::uint32_t>(icon.size()), icon.data());
    // Files can be dropped on the window (drag-and-drop protocol version 5).
    const xcb_atom_t xdnd_version = 5;
    // XdndAware holds the highest drop-protocol version supported, stored as a single 32-bit
    // ATOM-typed value.
    xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, id, atoms.xdnd_aware, XCB_ATOM_ATOM, 32, 1, &xdnd_version);

    std::shared_ptr<X11Window> window(new X11Window(connection, std::move(cursors), std::move(input_method), id));
    // The size is recorded as the server was asked to make it, and the scale as it was when the
    // window was made.
    window->state_.size = PhysicalSize{width, height};
    window->state_.reported_scale_factor = scale;
    // Mapping comes after every property request, so the window manager sees the finished
    // properties when it first manages the window.
    if (attributes.visible) window->set_visible(true);
    // One flush sends the creation, the properties and the map together.
    xcb_flush(xcb);
    return window;
}

X11Window::~X11Window() {
    // The input context goes before the window it serves.
    input_method_->forget(id_);
    // On a broken connection the requests would reach no server, so only the input context is
    // dropped.
    if (connection_->broken()) return;
    xcb_destroy_window(connection_->xcb(), id_);
    xcb_flush(connection_->xcb());
}

// Finds the monitor under the window's centre. The centre is translated to root coordinates and
// matched against RandR's active monitors. For example, an 800 by 600 window at root x 1920 has
// its centre at x 2320, which falls in a monitor starting at 1920 with width 1920.
std::optional<Monitor> X11Window::current_monitor() const {
    xcb_connection_t* xcb = connection_->xcb();
    auto* centre = xcb_translate_coordinates_reply(
        xcb,
        xcb_translate_coordinates(xcb, id_, connection_->root(), static_cast<std::int16_t>(state_.size.width / 2),
                                  static_cast<std::int16_t>(state_.size.height / 2)),
        nullptr);
    // No reply, for instance when the window is gone, gives no monitor at all instead of a
    // fallback.
    if (centre == nullptr) return std::nullopt;
    const int x = centre->dst_x;
    const int y = centre->dst_y;
    std::free(centre);

    const double scale = connection_->scale_factor;
    std::optional<Monitor> found;
    std::optional<Monitor> first;
    // The final argument 1 asks only for active monitors.
    auto* monitors = xcb_randr_get_monitors_reply(xcb, xcb_randr_get_monitors(xcb, connection_->root(), 1), nullptr);
    if (monitors != nullptr) {
        for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors); it.rem > 0;
             xcb_randr_monitor_info_next(&it)) {
            const xcb_randr_monitor_info_t& info = *it.data;
            // Every monitor gets the connection's single scale factor, not a scale of its own.
            Monitor monitor{info.width, info.height, scale};
            if (!first) first = monitor;
            // The ranges are half-open, so a point on a shared edge belongs to the monitor to its
            // right or below.
            if (x >= info.x && x < info.x + info.width && y >= info.y && y < info.y + info.height) {
                found = monitor;
                break;
            }
        }
        std::free(monitors);
    }
    if (found) return found;
    // A window wholly off every monitor, or a server without monitors:
    // the first monitor, else the whole screen.
    if (first) return first;
    const xcb_screen_t* screen = connection_->screen();
    return Monitor{screen->width_in_pixels, screen->height_in_pixels, scale};
}

bool X11Window::is_maximized() const {
    const X11Atoms& atoms = connection_->atoms();
    auto state = connection_->read_property(id_, atoms.net_wm_state, false, 4096);
    // A missing property, or one that is not a list of 32-bit atoms, counts as not maximized.
    if (!state || state->type != XCB_ATOM_ATOM || state->format != 32) return false;
    bool vertical = false;
    bool horizontal = false;
    // Whole 4-byte words are read and a trailing partial word is ignored. memcpy is used because
    // the bytes may not be aligned for a direct read.
    for (std::size_t at = 0; at + 4 <= state->bytes.size(); at += 4) {
        xcb_atom_t atom = 0;
        std::memcpy(&atom, state->bytes.data() + at, 4);
        vertical = vertical || atom == atoms.net_wm_state_maximized_vert;
        horizontal = horizontal || atom == atoms.net_wm_state_maximized_horz;
    }
    // Only both flags count, so a window maximized in one direction alone is reported as not
    // maximized.
    return vertical && horizontal;
}

void X11Window::set_visible(bool visible) {
    xcb_connection_t* xcb = connection_->xcb();
    if (visible)
        xcb_map_window(xcb, id_);
    else
        xcb_unmap_window(xcb, id_);
    // The flush sends the request at once instead of waiting for other traffic.
    xcb_flush(xcb);
}

void X11Window::set_cursor(CursorShape shape) {
    // The cursor shape is cached, so setting the same shape again sends nothing to the server.
    if (cursor_ == shape) return;
    cursor_ = shape;
    const std::uint32_t cursor = cursors_->cursor(shape);
    xcb_change_window_attributes(connection_->xcb(), id_, XCB_CW_CURSOR, &cursor);
    xcb_flush(connection_->xcb());
}

// Asks the window manager to start an interactive move or resize from where the pointer now is. If
// the pointer cannot be queried, nothing is sent.
void X11Window::move_resize(std::uint32_t direction) {
    xcb_connection_t* xcb = connection_->xcb();
    auto* pointer = xcb_query_pointer_reply(xcb, xcb_query_pointer(xcb, connection_->root()), nullptr);
    if (pointer == nullptr) return;
    // The words are the pointer's root position, the direction, button 1 as the button held, and
    // the source indication.
    const std::array<std::uint32_t, 5> data = {static_cast<std::uint32_t>(pointer->root_x),
                                               static_cast<std::uint32_t>(pointer->root_y), direction, 1,
                                               x11_window::from_application};
    std::free(pointer);
    // The press that starts the move holds an implicit grab of the pointer,
    // which the window manager needs for itself.
    xcb_ungrab_pointer(xcb, XCB_CURRENT_TIME);
    // A message to the root with the substructure masks goes to the client that redirects the
    // root's substructure, which is the window manager.
    connection_->send_client_message(connection_->root(), id_, connection_->atoms().net_wm_moveresize, data,
                                     XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    xcb_flush(xcb);
}

void X11Window::drag_window() {
    // Direction 8 of _NET_WM_MOVERESIZE moves the window rather than resizing it.
    constexpr std::uint32_t move = 8;
    move_resize(move);
}

void X11Window::drag_resize_window(ResizeEdge edge) {
    // The directions of _NET_WM_MOVERESIZE, clockwise from the top-left.
    std::uint32_t direction = 0;
    switch (edge) {
    case ResizeEdge::NorthWest: direction = 0; break;
    case ResizeEdge::North: direction = 1; break;
    case ResizeEdge::NorthEast: direction = 2; break;
    case ResizeEdge::East: direction = 3; break;
    case ResizeEdge::SouthEast: direction = 4; break;
    case ResizeEdge::South: direction = 5; break;
    case ResizeEdge::SouthWest: direction = 6; break;
    case ResizeEdge::West: direction = 7; break;
    }
    move_resize(direction);
}

// Restoring goes through focus_window, which maps and activates the window. Minimizing asks the
// window manager by WM_CHANGE_STATE with IconicState.
void X11Window::set_minimized(bool minimized) {
    if (!minimized) {
        focus_window();
        return;
    }
    constexpr std::uint32_t iconic_state = 3;
    const std::array<std::uint32_t, 1> data = {iconic_state};
    connection_->send_client_message(connection_->root(), id_, connection_->atoms().wm_change_state, data,
                                     XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    xcb_flush(connection_->xcb());
}

void X11Window::set_maximized(bool maximized) {
    xcb_connection_t* xcb = connection_->xcb();
    const X11Atoms& atoms = connection_->atoms();
    if (!state_.mapped) {
        // Before the window manager manages the window, the state is a
        // property it reads when the window is mapped.
        if (maximized) {
            const std::array<xcb_atom_t, 2> both = {atoms.net_wm_state_maximized_vert,
                                                    atoms.net_wm_state_maximized_horz};
            xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, id_, atoms.net_wm_state, XCB_ATOM_ATOM, 32, both.size(),
                                both.data());
        } else {
            xcb_delete_property(xcb, id_, atoms.net_wm_state);
        }
    }
    // The message goes out whether or not the window is mapped. Its words are the action (1 adds,
    // 0 removes), the two maximized states and the source.
    const std::array<std::uint32_t, 4> data = {maximized ? 1u : 0u, atoms.net_wm_state_maximized_vert,
                                               atoms.net_wm_state_maximized_horz, x11_window::from_application};
    connection_->send_client_message(connection_->root(), id_, atoms.net_wm_state, data,
                                     XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    xcb_flush(xcb);
}

void X11Window::focus_window() {
    xcb_connection_t* xcb = connection_->xcb();
    // The map comes first, so an unmapped or minimized window is shown again before it is
    // activated.
    xcb_map_window(xcb, id_);
    // The words are the source, the connection's last_time as the request's timestamp, and 0 for
    // the currently active window.
    const std::array<std::uint32_t, 3> data = {x11_window::from_application, connection_->last_time, 0};
    connection_->send_client_message(connection_->root(), id_, connection_->atoms().net_active_window, data,
                                     XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    xcb_flush(xcb);
}

void X11Window::set_ime_cursor_area(double x, double y, double width, double height) {
    (void)width;
    // The method's candidate window goes below the caret: the spot is the
    // area's bottom-left corner, in the window's physical pixels.
    const double scale = connection_->scale_factor;
    // Non-finite values become 0 and others are clamped to 16-bit range. For example, x 10, y 20,
    // height 16 at scale 1.5 give the spot (15, 54).
    auto coordinate = [](double value) {
        if (!std::isfinite(value)) return std::int16_t{0};
        return static_cast<std::int16_t>(std::clamp(std::round(value), -32768.0, 32767.0));
    };
    input_method_->set_spot(id_, coordinate(x * scale), coordinate((y + height) * scale));
}

std::vector<const char*> X11Window::vulkan_instance_extensions() const {
    // Returned in the same order the surface test expects: the generic surface first, then xcb.
    return {VK_KHR_SURFACE_EXTENSION_NAME, VK_KHR_XCB_SURFACE_EXTENSION_NAME};
}

std::expected<VkSurfaceKHR, std::string> X11Window::create_vulkan_surface(VkInstance instance) const {
    // The command is fetched through the instance, so an instance made without VK_KHR_xcb_surface
    // gives null here and an error text instead of a call.
    auto create = reinterpret_cast<PFN_vkCreateXcbSurfaceKHR>(vkGetInstanceProcAddr(instance, "vkCreateXcbSurfaceKHR"));
    if (create == nullptr)
        return std::unexpected(std::string("the Vulkan instance was made without VK_KHR_xcb_surface"));
    VkXcbSurfaceCreateInfoKHR info{};
    info.sType = VK_STRUCTURE_TYPE_XCB_SURFACE_CREATE_INFO_KHR;
    info.connection = connection_->xcb();
    info.window = id_;
    VkSurfaceKHR surface = VK_NULL_HANDLE;
    VkResult result = create(instance, &info, nullptr, &surface);
    // The failing VkResult goes into the error text as its integer value.
    if (result != VK_SUCCESS)
        return std::unexpected("vkCreateXcbSurfaceKHR failed (" + std::to_string(static_cast<int>(result)) + ")");
    return surface;
}

}  // namespace morvalet::window_shell
