/*
 * Finds the windows this process shows and tells when they have all left the screen without being
 * minimised. open() connects to the default display and keeps its screen's root. gone(), called
 * again and again on one thread, first searches every 100 ms, for up to 10 s after open(), for
 * shown top-level windows and their direct children whose _NET_WM_PID is this process, and
 * subscribes to each one's structure events. It then drains map, unmap and destroy events into
 * watched_, and asks WM_STATE once none has been mapped for 150 ms.
 */
#include "plugins/host/floating_window_watch.hpp"

#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace morvalet::plugin_host {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How often the display is looked through for the window, and for how long
// after the window was shown: a plug-in maps its window from its own
// connection, which may reach the server a little after show returned.
constexpr auto look_again = 100ms;
// Counted from open(): a plug-in whose window has not appeared by then is never watched, and
// gone() stays false.
constexpr auto looking_for = 10s;
// A window manager that minimises a window unmaps it and marks it iconic,
// in either order; the mark is waited for this long.
constexpr auto minimising = 150ms;
constexpr std::uint32_t iconic_state = 3;

// Gives 0 when the request fails, which each caller checks before asking for that property.
std::uint32_t intern(xcb_connection_t* connection, std::string_view name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr);
    const std::uint32_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

// The first 32-bit value of a window's property, when it has one.
std::optional<std::uint32_t> first_value(xcb_connection_t* connection, xcb_get_property_cookie_t cookie) {
    // Waits for the reply to a request sent earlier, so a batch of cookies costs one round trip; a
    // missing property, a format other than 32 or fewer than 4 bytes gives none.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::optional<std::uint32_t> value;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
        std::uint32_t first = 0;
        std::memcpy(&first, xcb_get_property_value(reply), sizeof first);
        value = first;
    }
    std::free(reply);
    return value;
}

// An empty list when the query fails, as for a window destroyed meanwhile.
std::vector<std::uint32_t> children_of(xcb_connection_t* connection, std::uint32_t window) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    std::vector<std::uint32_t> children;
    if (tree) {
        const xcb_window_t* first = xcb_query_tree_children(tree);
        children.assign(first, first + xcb_query_tree_children_length(tree));
    }
    std::free(tree);
    return children;
}

}  // namespace

std::unique_ptr<FloatingWindowWatch> FloatingWindowWatch::open() {
    int screen_number = 0;
    // A connection object comes back even on failure, so that path disconnects it too.
    xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Running out of screens before the chosen one leaves no root to search, and no watch.
    for (int i = 0; i < screen_number && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    std::unique_ptr<FloatingWindowWatch> watch(new FloatingWindowWatch);
    watch->connection_ = connection;
    watch->root_ = screens.data->root;
    watch->pid_atom_ = intern(connection, "_NET_WM_PID");
    watch->state_atom_ = intern(connection, "WM_STATE");
    const auto now = Clock::now();
    watch->next_look_ = now;
    watch->give_up_ = now + looking_for;
    return watch;
}

FloatingWindowWatch::~FloatingWindowWatch() {
    if (connection_) xcb_disconnect(connection_);
}

void FloatingWindowWatch::look_for_windows(Clock::time_point now) {
    // Without _NET_WM_PID no window can be matched to this process, so nothing is found and gone()
    // keeps answering false.
    if (now < next_look_ || pid_atom_ == 0) return;
    next_look_ = now + look_again;
    // Top-level windows, and the windows inside them, where a window
    // manager frames each client window.
    std::vector<std::uint32_t> candidates;
    for (std::uint32_t top : children_of(connection_, root_)) {
        candidates.push_back(top);
        for (std::uint32_t inner : children_of(connection_, top)) candidates.push_back(inner);
    }
    // Every request goes out before any reply is read; length 1 asks for a single 32-bit value.
    std::vector<xcb_get_property_cookie_t> asked;
    asked.reserve(candidates.size());
    for (std::uint32_t window : candidates)
        asked.push_back(xcb_get_property(connection_, 0, window, pid_atom_, XCB_ATOM_CARDINAL, 0, 1));
    const auto own = static_cast<std::uint32_t>(::getpid());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // A window without _NET_WM_PID gives none, which never equals the process id.
        if (first_value(connection_, asked[i]) != own) continue;
        const std::uint32_t window = candidates[i];
        // Listened to first, so that an unmapping after the look below is
        // heard.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr);
        // Override-redirect windows such as menus are left out; a window mapped under an unmapped
        // parent still counts as shown.
        const bool shown = attributes && !attributes->override_redirect &&
                           attributes->map_state != XCB_MAP_STATE_UNMAPPED;
        std::free(attributes);
        if (shown) watched_.push_back({window, true});
    }
    // This runs only while found_ is false, so watched_ is empty on entry; with nothing shown, the
    // next gone() after look_again searches again.
    found_ = !watched_.empty();
}

void FloatingWindowWatch::read_events() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const auto set_mapped = [&](std::uint32_t window, bool mapped) {
            for (Watched& watched : watched_)
                if (watched.window == window) watched.mapped = mapped;
        };
        // The top bit marks an event sent by another client and is masked off; error replies have
        // type 0 and fall to default.
        switch (event->response_type & 0x7f) {
        case XCB_UNMAP_NOTIFY:
            set_mapped(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window, false);
            break;
        case XCB_MAP_NOTIFY:
            set_mapped(reinterpret_cast<xcb_map_notify_event_t*>(event)->window, true);
            break;
        case XCB_DESTROY_NOTIFY: {
            const std::uint32_t window = reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window;
            std::erase_if(watched_, [&](const Watched& watched) { return watched.window == window; });
            break;
        }
        default:
            // Errors of the requests above (a window gone meanwhile) and
            // everything else.
            break;
        }
        std::free(event);
    }
}

bool FloatingWindowWatch::any_minimised() {
    if (state_atom_ == 0) return false;
    std::vector<xcb_get_property_cookie_t> asked;
    for (const Watched& watched : watched_)
        asked.push_back(xcb_get_property(connection_, 0, watched.window, state_atom_, state_atom_, 0, 1));
    bool minimised = false;
    // The call comes first so that every cookie's reply is read and freed even after one window
    // was found iconic.
    for (const auto& cookie : asked) minimised = first_value(connection_, cookie) == iconic_state || minimised;
    return minimised;
}

bool FloatingWindowWatch::gone() {
    // A broken connection makes every later call answer false.
    if (xcb_connection_has_error(connection_)) return false;
    const auto now = Clock::now();
    if (!found_) {
        if (now < give_up_) look_for_windows(now);
        return false;
    }
    read_events();
    if (watched_.empty()) return true;
    if (std::ranges::any_of(watched_, [](const Watched& watched) { return watched.mapped; })) {
        off_screen_since_.reset();
        return false;
    }
    if (!off_screen_since_) off_screen_since_ = now;
    // next_look_ also paces the WM_STATE queries to one per look_again. For example, with every
    // window unmapped at 0 ms, calls answer false until 150 ms; the first call past both waits
    // answers true if no window is iconic, and otherwise asks again every 100 ms while they stay
    // unmapped.
    if (now - *off_screen_since_ < minimising || now < next_look_) return false;
    next_look_ = now + look_again;
    return !any_minimised();
}

}  // namespace morvalet::plugin_host
