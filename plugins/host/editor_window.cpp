/*
 * Shows a VST3 plug-in's editor view embedded in a new top-level X11 window made through xcb, and
 * serves it from the host's main thread. open() checks the view supports X11 embedding, gives it a
 * PlugFrame, a scale and a size, connects to the display, creates and describes the window, maps
 * it, and attaches the view to the window's id last. On every way out before that, a guard closes
 * the connection. After a successful open, the EditorWindow owns the connection, view and frame.
 * serve() is then called repeatedly: it runs the frame's due timers, ready descriptors and the
 * view's resize request, then reads display events. It returns true once the person closed the
 * window and everything has been let go.
 */
#include "plugins/host/editor_window.hpp"

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "fmt/core.h"

namespace morvalet::plugin_host {

namespace {

using namespace vst3;

// Failure texts given whole to host_failure.
constexpr const char* no_window_text = "The plugin has no window of its own.";
constexpr const char* cannot_draw_text = "The plugin cannot draw its window on this system.";
constexpr const char* would_not_draw_text = "The plugin would not draw into its window.";
// Also used when the connection works but the screen index names no root.
constexpr const char* no_such_screen_text = "the display has no such screen";

// Size-hints flags: program-specified minimum and maximum size.
constexpr std::uint32_t hint_min_size = 16;
constexpr std::uint32_t hint_max_size = 32;
// Size hints and ViewRect hold signed 32-bit sides, so unsigned sides are clamped to this before
// going into either.
constexpr std::uint32_t largest_signed = std::numeric_limits<std::int32_t>::max();

// Wraps a lower-case reason into one sentence ending in a period.
std::unexpected<HostFailure> display_failure(std::string_view why) {
    return host_failure(fmt::format("The plugin's window could not be made on this display: {}.", why));
}

// A side of 0, or one above max_window_side, is out of range, and callers then switch both sides
// to the fallback size.
bool side_in_range(std::uint32_t side) { return side >= 1 && side <= max_window_side; }

// The subtraction is done in 64 bits so no rectangle overflows. For example, from = -2147483648
// and to = 2147483647 gives 4294967295. An empty or inverted rectangle gives 0, which
// side_in_range rejects.
std::uint32_t side_of(std::int32_t from, std::int32_t to) {
    const std::int64_t side = std::int64_t{to} - std::int64_t{from};
    if (side <= 0) return 0;
    return static_cast<std::uint32_t>(std::min<std::int64_t>(side, std::numeric_limits<std::uint32_t>::max()));
}

// The connection and the window it made, closed together unless kept.
struct DisplayGuard {
    xcb_connection_t* connection = nullptr;
    // open() takes the connection out with std::exchange on success, so afterwards this destructor
    // does nothing.
    ~DisplayGuard() {
        if (connection) xcb_disconnect(connection);
    }
};

// Once failed is set, later calls skip the round trip and return 0. This lets open() ask for four
// atoms and check failure once. The atom is created if the display lacks it.
std::uint32_t intern(xcb_connection_t* connection, std::string_view name, bool& failed) {
    if (failed) return 0;
    auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    xcb_generic_error_t* error = nullptr;
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, &error);
    std::free(error);
    if (!reply) {
        failed = true;
        return 0;
    }
    const std::uint32_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// count is in units of format: bytes for 8, 32-bit items for 32.
void replace_property(xcb_connection_t* connection, std::uint32_t window, std::uint32_t property,
                      std::uint32_t type, std::uint8_t format, std::size_t count, const void* data) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, format,
                        static_cast<std::uint32_t>(count), data);
}

}  // namespace

// Maps a nonzero xcb_connection_has_error code to a clause for display_failure. Zero and unknown
// codes fall to the general text.
const char* display_failure_text(int xcb_error) {
    switch (xcb_error) {
        case XCB_CONN_CLOSED_EXT_NOTSUPPORTED: return "the display lacks a needed extension";
        case XCB_CONN_CLOSED_MEM_INSUFFICIENT: return "there was not enough memory";
        case XCB_CONN_CLOSED_REQ_LEN_EXCEED: return "a request was too long for the display";
        case XCB_CONN_CLOSED_PARSE_ERR: return "no display is named, or its name cannot be read";
        case XCB_CONN_CLOSED_INVALID_SCREEN: return no_such_screen_text;
        case XCB_CONN_CLOSED_FDPASSING_FAILED: return "passing a file descriptor to the display failed";
        default: return "the display cannot be reached or refused the connection";
    }
}

HostResult<std::unique_ptr<EditorWindow>> EditorWindow::open(IEditController* controller,
                                                             const protocol::Request::ShowWindow& request) {
    // Both a missing controller and a controller that makes no view mean no window.
    if (!controller) return host_failure(no_window_text);
    auto view = Reference<IPlugView>::adopt(controller->createView(kViewTypeEditor));
    if (!view) return host_failure(no_window_text);
    if (view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue)
        return host_failure(cannot_draw_text);

    // From here on every way out lets go of both the frame and the view.
    auto frame = PlugFrame::make();
    (void)view->setFrame(static_cast<IPlugFrame*>(frame.get()));

    // Only a finite, positive scale is passed on, and only if the view offers content scaling; 0,
    // negatives and NaN are skipped.
    if (std::isfinite(request.scale) && request.scale > 0.0) {
        if (auto scaling = query<IPlugViewContentScaleSupport>(view.get(), IPlugViewContentScaleSupport_iid))
            (void)scaling->setContentScaleFactor(static_cast<ScaleFactor>(request.scale));
    }

    ViewRect size{};
    // If getSize fails, both sides stay 0 and the fallback size is used. A rectangle of {0, 0,
    // 800, 600} gives 800 by 600.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (view->getSize(&size) == kResultOk) {
        width = side_of(size.left, size.right);
        height = side_of(size.top, size.bottom);
    }
    const bool resizable = view->canResize() == kResultTrue;
    if (!side_in_range(width) || !side_in_range(height)) {
        width = fallback_window_width;
        height = fallback_window_height;
    }

    int screen_number = 0;
    // A null name makes xcb use the DISPLAY environment variable, and the screen index comes back
    // in screen_number.
    DisplayGuard display{xcb_connect(nullptr, &screen_number)};
    if (int error = xcb_connection_has_error(display.connection)) return display_failure(display_failure_text(error));
    xcb_screen_t* screen = nullptr;
    // Walks the roots to that index. A negative index, or one past the last root, leaves screen
    // null.
    if (screen_number >= 0) {
        auto roots = xcb_setup_roots_iterator(xcb_get_setup(display.connection));
        for (int i = 0; roots.rem > 0; ++i, xcb_screen_next(&roots)) {
            if (i == screen_number) {
                screen = roots.data;
                break;
            }
        }
    }
    if (!screen) return display_failure(no_such_screen_text);

    xcb_connection_t* connection = display.connection;
    const std::uint32_t window = xcb_generate_id(connection);
    // xcb_generate_id gives all bits set when the connection has failed.
    if (window == std::numeric_limits<std::uint32_t>::max())
        return display_failure(display_failure_text(xcb_connection_has_error(connection)));
    const std::uint32_t event_mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Placed at 0,0 on the root. The structure-notify mask is what brings the configure events
    // serve_display_events reads.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, static_cast<std::uint16_t>(width),
                      static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &event_mask);

    bool failed = false;
    const std::uint32_t protocols_atom = intern(connection, "WM_PROTOCOLS", failed);
    const std::uint32_t delete_atom = intern(connection, "WM_DELETE_WINDOW", failed);
    const std::uint32_t utf8_atom = intern(connection, "UTF8_STRING", failed);
    const std::uint32_t net_name_atom = intern(connection, "_NET_WM_NAME", failed);
    if (failed) {
        const int error = xcb_connection_has_error(connection);
        return display_failure(error ? display_failure_text(error) : "the display would not name an atom");
    }

    // Nothing is owned by made yet, so an early return below leaves both its view and connection
    // null and its destructor does nothing; the guard alone closes the display.
    std::unique_ptr<EditorWindow> made(new EditorWindow());
    made->window_ = window;
    made->delete_atom_ = delete_atom;
    made->width_ = width;
    made->height_ = height;
    made->resizable_ = resizable;

    // Listing WM_DELETE_WINDOW asks the window manager to send a client message on close instead
    // of ending the connection. serve_display_events watches for that message.
    replace_property(connection, window, protocols_atom, XCB_ATOM_ATOM, 32, 1, &delete_atom);
    // The title's bytes go as they are, a NUL among them too.
    replace_property(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, request.title.size(),
                     request.title.data());
    replace_property(connection, window, net_name_atom, utf8_atom, 8, request.title.size(), request.title.data());
    // An id beyond 32 bits cannot name an X window, so it is skipped and no transient-for is set;
    // for example, 2^32 is skipped.
    if (request.above && *request.above <= std::numeric_limits<std::uint32_t>::max()) {
        const auto above = static_cast<std::uint32_t>(*request.above);
        replace_property(connection, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &above);
    }
    // set_size_hints works through connection_, so the connection is lent for this one call and
    // taken back. An early return then leaves the guard as its only owner.
    made->connection_ = connection;
    made->set_size_hints();
    made->connection_ = nullptr;

    xcb_map_window(connection, window);
    // A flush result of 0 or less, or a broken connection, fails the open, and the guard
    // disconnects, which also frees the window.
    if (xcb_flush(connection) <= 0 || xcb_connection_has_error(connection))
        return display_failure(display_failure_text(xcb_connection_has_error(connection)));

    // From here on, the connection belongs to made, and made's destroy() closes it.
    made->connection_ = std::exchange(display.connection, nullptr);
    // xcb windows are 32-bit ids; the view is given the id as the pointer's value.
    if (view->attached(reinterpret_cast<void*>(static_cast<std::uintptr_t>(window)), kPlatformTypeX11EmbedWindowID) !=
        kResultOk) {
        (void)view->setFrame(nullptr);
        // The window and connection go now. The view and frame are still locals and are released
        // on return, so made's destructor finds nothing more to close.
        made->destroy();
        return host_failure(would_not_draw_text);
    }
    // Set only after a successful attach, so close() calls removed() only on a view that was
    // attached.
    made->view_attached_ = true;
    made->view_ = std::move(view);
    made->frame_ = std::move(frame);
    return made;
}

// close() runs only if something is still held, so a window already closed or never attached is
// left alone.
EditorWindow::~EditorWindow() {
    if (view_ || connection_) close();
}

void EditorWindow::set_size_hints() {
    // WM_SIZE_HINTS is 18 32-bit words: flags in word 0, minimum width and height in 5 and 6,
    // maximum in 7 and 8. A resizable view gets all zeros, meaning no limits. A fixed one gets
    // minimum equal to maximum equal to its current size.
    std::array<std::uint32_t, 18> hints{};
    if (!resizable_) {
        hints[0] = hint_min_size | hint_max_size;
        hints[5] = hints[7] = std::min(width_, largest_signed);
        hints[6] = hints[8] = std::min(height_, largest_signed);
    }
    replace_property(connection_, window_, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, hints.size(),
                     hints.data());
}

void EditorWindow::resize(std::uint32_t width, std::uint32_t height) {
    // As in open(), an unusable side switches both sides to the fallback size.
    if (!side_in_range(width) || !side_in_range(height)) {
        width = fallback_window_width;
        height = fallback_window_height;
    }
    // An unchanged size sends nothing to the display.
    if (width == width_ && height == height_) return;
    // Stored before the window is configured, so the display's echo of
    // this change finds the size current and causes nothing.
    width_ = width;
    height_ = height;
    // Without a connection, only the stored size changes.
    if (!connection_) return;
    set_size_hints();
    const std::uint32_t values[] = {width, height};
    xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    (void)xcb_flush(connection_);
}

// The view is told it was removed only if it was attached, and loses its frame before it is
// released. The frame's run loop is cleared so no timer or descriptor handler stays registered.
// The window goes last. A second call finds nothing to do.
void EditorWindow::close() {
    if (view_) {
        if (view_attached_) (void)view_->removed();
        (void)view_->setFrame(nullptr);
    }
    view_attached_ = false;
    if (frame_) frame_->clear_run_loop();
    view_.reset();
    frame_.reset();
    destroy();
}

void EditorWindow::destroy() {
    // Does nothing once the connection is gone, so close() and the failure path in open() can both
    // reach it.
    if (!connection_) return;
    xcb_destroy_window(connection_, window_);
    (void)xcb_flush(connection_);
    xcb_disconnect(std::exchange(connection_, nullptr));
}

// Returns false when nothing is shown. closed_ is reset on each call and set only by a delete
// message read in this call. Closing waits until timers, descriptors and the resize request have
// all been served, and true comes back once; later calls find no view.
bool EditorWindow::serve() {
    if (!view_) return false;
    closed_ = false;
    serve_timers();
    serve_descriptors();
    serve_resize_request();
    serve_display_events();
    if (!closed_) return false;
    close();
    return true;
}

void EditorWindow::serve_timers() {
    // The handlers run with no lock held: they may register or unregister
    // timers themselves.
    for (auto& timer : frame_->take_due_timers(PlugFrame::Clock::now())) timer->onTimer();
}

void EditorWindow::serve_descriptors() {
    // A copy of the handlers as they stand now, so a handler that registers or unregisters does
    // not disturb this loop.
    auto watched = frame_->event_handlers();
    if (watched.empty()) return;
    std::vector<pollfd> entries;
    entries.reserve(watched.size());
    for (const auto& entry : watched) entries.push_back({entry.fd, POLLIN, 0});
    // A timeout of 0 never blocks. Any returned event, error or hang-up included, wakes the
    // handler.
    if (::poll(entries.data(), entries.size(), 0) <= 0) return;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].revents != 0) watched[i].handler->onFDIsSet(watched[i].fd);
    }
}

void EditorWindow::serve_resize_request() {
    // Takes at most one pending request from the frame, which then holds none.
    auto asked = frame_->take_resize();
    if (!asked) return;
    resize(side_of(asked->left, asked->right), side_of(asked->top, asked->bottom));
    // The view hears the rectangle it asked for, even when the window
    // could not take that size.
    (void)view_->onSize(&*asked);
}

void EditorWindow::serve_display_events() {
    struct WindowEvent {
        bool close;
        std::uint32_t width;
        std::uint32_t height;
    };
    // All queued events are read first and acted on afterwards, so resizes and the close happen
    // after the queue is drained.
    std::vector<WindowEvent> events;
    // A broken connection gives no more events; the window stays open for
    // the host until it is hidden.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The top bit marks events sent by another client. It is masked off so the window
        // manager's client messages match.
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (message->data.data32[0] == delete_atom_) events.push_back({true, 0, 0});
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* configured = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            // Only size changes count. resize() stores its size before configuring, so the
            // display's echo of a host-made change matches and is dropped, as is a move alone.
            if (configured->window == window_ && (configured->width != width_ || configured->height != height_)) {
                width_ = configured->width;
                height_ = configured->height;
                events.push_back({false, width_, height_});
            }
        }
        std::free(event);
    }
    for (const WindowEvent& event : events) {
        if (event.close) {
            closed_ = true;
        } else {
            handle_resize_event(event.width, event.height);
        }
    }
}

// Fixed-size windows ignore resize events. The view may narrow the rectangle, and the window is
// then resized to match: a drag to 1000 by 700 that the view narrows to 1000 by 600 becomes
// resize(1000, 600). The view hears the rectangle in either case.
void EditorWindow::handle_resize_event(std::uint32_t width, std::uint32_t height) {
    if (!resizable_) return;
    ViewRect rect{0, 0, static_cast<std::int32_t>(std::min(width, largest_signed)),
                  static_cast<std::int32_t>(std::min(height, largest_signed))};
    if (view_->checkSizeConstraint(&rect) == kResultOk) {
        const std::uint32_t narrowed_width = side_of(rect.left, rect.right);
        const std::uint32_t narrowed_height = side_of(rect.top, rect.bottom);
        if (narrowed_width != width || narrowed_height != height) resize(narrowed_width, narrowed_height);
    }
    (void)view_->onSize(&rect);
}

}  // namespace morvalet::plugin_host
