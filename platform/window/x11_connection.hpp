#pragma once
// One connection to the X server shared by the loop, its windows and its
// clipboards: the Xlib display (for EGL) over the xcb connection, the atoms
// the shell uses, and the queue of events read ahead while a request waited
// for its answer.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <xcb/xcb.h>

#include "platform/window/window_shell.hpp"

struct _XDisplay;

namespace morvalet::window_shell {

struct X11EventFree {
    void operator()(xcb_generic_event_t* event) const { std::free(event); }
};
using X11Event = std::unique_ptr<xcb_generic_event_t, X11EventFree>;

struct X11Atoms {
    xcb_atom_t wm_protocols = 0, wm_delete_window = 0, wm_change_state = 0, net_wm_name = 0, utf8_string = 0,
               net_wm_state = 0, net_wm_state_maximized_vert = 0, net_wm_state_maximized_horz = 0,
               net_active_window = 0, net_wm_moveresize = 0, net_wm_ping = 0, net_wm_pid = 0, net_wm_icon = 0, clipboard = 0,
               targets = 0, incr = 0, text_plain_utf8 = 0, clipboard_property = 0, xdnd_aware = 0, xdnd_enter = 0,
               xdnd_position = 0, xdnd_status = 0, xdnd_leave = 0, xdnd_drop = 0, xdnd_finished = 0,
               xdnd_selection = 0, xdnd_type_list = 0, xdnd_action_copy = 0, text_uri_list = 0, drop_property = 0,
               xim_servers = 0;
};

class X11Connection {
public:
    // Connects to the display named (empty: DISPLAY).
    static ShellResult<std::shared_ptr<X11Connection>> open(const std::string& display_name);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    xcb_connection_t* xcb() const { return xcb_; }
    _XDisplay* display() const { return display_; }
    xcb_screen_t* screen() const { return screen_; }
    xcb_window_t root() const { return screen_->root; }
    const X11Atoms& atoms() const { return atoms_; }
    bool broken() const { return xcb_connection_has_error(xcb_) != 0; }

    // The next event read ahead or waiting on the connection, without
    // blocking.
    X11Event next_event();
    bool has_read_ahead() const { return !read_ahead_.empty(); }
    std::size_t read_ahead_count() const { return read_ahead_.size(); }
    // Moves every event xcb already holds behind the read-ahead queue, so a
    // poll() on the socket cannot sleep over events that arrived with a reply.
    void drain();
    // Waits until `deadline` for an event `wanted` accepts; every other event
    // is kept, in order, for the loop.
    X11Event wait_for(const std::function<bool(const xcb_generic_event_t&)>& wanted,
                      std::chrono::steady_clock::time_point deadline);

    // The whole value of a window property (of any type when `type` is 0),
    // with its type and format; none when it is missing or the read fails.
    struct Property {
        xcb_atom_t type = 0;
        std::uint8_t format = 0;
        std::string bytes;
    };
    std::optional<Property> read_property(xcb_window_t window, xcb_atom_t property, bool delete_it,
                                          std::size_t limit_bytes = std::size_t{64} << 20);
    void send_client_message(xcb_window_t destination, xcb_window_t about, xcb_atom_t type,
                             std::span<const std::uint32_t> data, std::uint32_t event_mask);
    // The largest property value one request can carry, in bytes.
    std::size_t max_request_bytes() const { return max_request_bytes_; }

    // The last server time seen on an event, for requests that want one.
    xcb_timestamp_t last_time = XCB_CURRENT_TIME;
    // The desktop's scale factor (Xft.dpi / 96), read at start and on
    // changes of the root window's resources.
    double scale_factor = 1.0;
    double read_scale_factor();

private:
    X11Connection() = default;
    _XDisplay* display_ = nullptr;
    xcb_connection_t* xcb_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    X11Atoms atoms_;
    std::size_t max_request_bytes_ = 0;
    std::deque<X11Event> read_ahead_;
};

}  // namespace morvalet::window_shell
