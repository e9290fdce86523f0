/*
 * Opens the shared connection through Xlib, which also yields its xcb connection, walks to the
 * default screen, interns every atom the shell uses and records the request size limit and the
 * desktop scale. After that, events reach the loop through a single queue. wait_for and drain move
 * events that arrive while a caller waits for one answer into read_ahead_, and next_event serves
 * that queue before asking xcb, so the loop still sees every event in arrival order. read_property
 * and send_client_message each wrap one xcb request used by the windows and clipboards.
 */
#include "platform/window/x11_connection.hpp"

#include <poll.h>

#include <array>
#include <cstring>
#include <utility>

#include "platform/window/x11_resources.hpp"
#include "platform/window/xlib_display.hpp"

namespace morvalet::window_shell {

ShellResult<std::shared_ptr<X11Connection>> X11Connection::open(const std::string& display_name) {
    // Built with new because the constructor is private, which make_shared cannot reach.
    std::shared_ptr<X11Connection> connection(new X11Connection());
    // An empty name passes nullptr to Xlib, which then takes the display from DISPLAY.
    const char* name = display_name.empty() ? nullptr : display_name.c_str();
    XlibDisplay opened = open_xlib_display(name);
    if (opened.display == nullptr)
        return std::unexpected(
            ShellError{"the X11 display \"" + xlib_display_name(name) + "\" cannot be opened"});
    connection->display_ = opened.display;
    connection->xcb_ = opened.xcb;
    if (connection->broken()) return std::unexpected(ShellError{"the connection to the X11 display failed"});

    int screen_number = opened.default_screen;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection->xcb_));
    // Steps from the first root to the default screen; with fewer roots than the number, rem
    // reaches 0 and the open fails.
    for (int i = 0; screens.rem > 0 && i < screen_number; ++i) xcb_screen_next(&screens);
    if (screens.rem == 0) return std::unexpected(ShellError{"the X11 display has no screen"});
    connection->screen_ = screens.data;

    X11Atoms& atoms = connection->atoms_;
    // The count 31 must equal the number of pairs: a trailing entry left value-initialized would
    // hold null pointers that the strlen below reads.
    const std::array<std::pair<xcb_atom_t*, const char*>, 31> names = {{
        {&atoms.wm_protocols, "WM_PROTOCOLS"}, {&atoms.wm_delete_window, "WM_DELETE_WINDOW"},
        {&atoms.wm_change_state, "WM_CHANGE_STATE"}, {&atoms.net_wm_name, "_NET_WM_NAME"},
        {&atoms.utf8_string, "UTF8_STRING"}, {&atoms.net_wm_state, "_NET_WM_STATE"},
        {&atoms.net_wm_state_maximized_vert, "_NET_WM_STATE_MAXIMIZED_VERT"},
        {&atoms.net_wm_state_maximized_horz, "_NET_WM_STATE_MAXIMIZED_HORZ"},
        {&atoms.net_active_window, "_NET_ACTIVE_WINDOW"}, {&atoms.net_wm_moveresize, "_NET_WM_MOVERESIZE"},
        {&atoms.net_wm_ping, "_NET_WM_PING"}, {&atoms.net_wm_pid, "_NET_WM_PID"},
        {&atoms.net_wm_icon, "_NET_WM_ICON"},
        {&atoms.clipboard, "CLIPBOARD"}, {&atoms.targets, "TARGETS"}, {&atoms.incr, "INCR"},
        {&atoms.text_plain_utf8, "text/plain;charset=utf-8"}, {&atoms.clipboard_property, "MORVALET_CLIPBOARD"},
        {&atoms.xdnd_aware, "XdndAware"}, {&atoms.xdnd_enter, "XdndEnter"}, {&atoms.xdnd_position, "XdndPosition"},
        {&atoms.xdnd_status, "XdndStatus"}, {&atoms.xdnd_leave, "XdndLeave"}, {&atoms.xdnd_drop, "XdndDrop"},
        {&atoms.xdnd_finished, "XdndFinished"}, {&atoms.xdnd_selection, "XdndSelection"},
        {&atoms.xdnd_type_list, "XdndTypeList"}, {&atoms.xdnd_action_copy, "XdndActionCopy"},
        {&atoms.text_uri_list, "text/uri-list"}, {&atoms.drop_property, "MORVALET_DROP"},
        {&atoms.xim_servers, "XIM_SERVERS"},
    }};
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
    // Every intern request is sent before any reply is awaited, so the 31 names cost one round
    // trip instead of 31.
    for (std::size_t i = 0; i < names.size(); ++i)
        cookies[i] = xcb_intern_atom(connection->xcb_, 0, static_cast<std::uint16_t>(std::strlen(names[i].second)),
                                     names[i].second);
    for (std::size_t i = 0; i < names.size(); ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection->xcb_, cookies[i], nullptr);
        // Returning drops the only reference, so the destructor closes the display even though
        // some atoms stay 0.
        if (reply == nullptr) return std::unexpected(ShellError{"the X11 display refused to name an atom"});
        *names[i].first = reply->atom;
        std::free(reply);
    }
    // xcb counts the limit in 4-byte units, e.g. 65535 units give 262140 bytes, and 262076 after
    // the 64 bytes kept for the header.
    std::uint32_t units = xcb_get_maximum_request_length(connection->xcb_);
    // Room for the request's own header.
    connection->max_request_bytes_ = std::size_t{units} * 4 - 64;
    connection->scale_factor = connection->read_scale_factor();
    return connection;
}

X11Connection::~X11Connection() {
    // Queued events are freed before the display that delivered them is closed.
    read_ahead_.clear();
    close_xlib_display(display_);
}

double X11Connection::read_scale_factor() {
    auto resources = read_property(root(), XCB_ATOM_RESOURCE_MANAGER, false, std::size_t{1} << 20);
    // A missing, oversized (over 1 MiB, see read_property) or non-STRING resource list leaves the
    // scale at 1.0.
    if (!resources || resources->type != XCB_ATOM_STRING) return 1.0;
    return scale_factor_of_resources(resources->bytes);
}

X11Event X11Connection::next_event() {
    // Parked events were read before anything still inside xcb, so they go first to keep the
    // order.
    if (!read_ahead_.empty()) {
        X11Event event = std::move(read_ahead_.front());
        read_ahead_.pop_front();
        return event;
    }
    // Holds nullptr when nothing is pending; the caller treats that as no event.
    return X11Event(xcb_poll_for_event(xcb_));
}

void X11Connection::drain() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(xcb_)) read_ahead_.emplace_back(event);
}

X11Event X11Connection::wait_for(const std::function<bool(const xcb_generic_event_t&)>& wanted,
                                 std::chrono::steady_clock::time_point deadline) {
    // Flushed first so the request whose answer is awaited reaches the server; otherwise the wait
    // could only time out.
    xcb_flush(xcb_);
    for (;;) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(xcb_)) {
            X11Event event(raw);
            if (wanted(*event)) return event;
            read_ahead_.push_back(std::move(event));
        }
        // A broken connection or a passed deadline both return an empty event; callers cannot tell
        // the two apart.
        if (broken()) return nullptr;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return nullptr;
        // Rounded up so 0.3 ms left polls for 1 ms instead of 0, which would spin; poll's result
        // is ignored because the loop rechecks events and the deadline on every wake.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        pollfd watched{xcb_get_file_descriptor(xcb_), POLLIN, 0};
        ::poll(&watched, 1, static_cast<int>(left.count()));
    }
}

std::optional<X11Connection::Property> X11Connection::read_property(xcb_window_t window, xcb_atom_t property,
                                                                    bool delete_it, std::size_t limit_bytes) {
    // The length is asked in 4-byte words: the 64 MiB default is 16777216 words, 1 MiB is 262144.
    auto cookie = xcb_get_property(xcb_, delete_it ? 1 : 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                   static_cast<std::uint32_t>(limit_bytes / 4));
    xcb_get_property_reply_t* reply = xcb_get_property_reply(xcb_, cookie, nullptr);
    if (reply == nullptr) return std::nullopt;
    std::optional<Property> result;
    // A missing property, or one longer than the limit (bytes_after not 0), gives none rather than
    // a cut value.
    if (reply->type != XCB_ATOM_NONE && reply->bytes_after == 0) {
        int length = xcb_get_property_value_length(reply);
        const char* value = static_cast<const char*>(xcb_get_property_value(reply));
        result = Property{reply->type, reply->format, std::string(value, value + (length > 0 ? length : 0))};
    }
    std::free(reply);
    return result;
}

void X11Connection::send_client_message(xcb_window_t destination, xcb_window_t about, xcb_atom_t type,
                                        std::span<const std::uint32_t> data, std::uint32_t event_mask) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    // Format 32 carries five 32-bit words: extra data is dropped, and words not given stay 0.
    message.format = 32;
    message.window = about;
    message.type = type;
    for (std::size_t i = 0; i < data.size() && i < 5; ++i) message.data.data32[i] = data[i];
    // The event is always sent as 32 bytes.
    std::array<char, 32> bytes{};
    std::memcpy(bytes.data(), &message, sizeof message);
    // Not propagated; event_mask picks the clients that receive it, and 0 sends it to the client
    // that created the destination window.
    xcb_send_event(xcb_, 0, destination, event_mask, bytes.data());
}

}  // namespace morvalet::window_shell
