// What the window asks of the window manager, read by a stand-in window
// manager of the test's own that takes the root window's redirection.
#include <thread>

#include <gtest/gtest.h>

#include "base/hang_deadline_for_tests.hpp"
#include "platform/window/loop_recorder_for_tests.hpp"
#include "platform/window/window_shell.hpp"
#include "platform/window/x11_server_for_tests.hpp"

namespace morvalet::window_shell {
namespace x11_window_manager_test {

using namespace std::chrono_literals;

// Reads the client messages sent to the root window, as a window manager
// does.
class StandInWindowManager {
public:
    // Only one client at a time may select substructure redirect on the root, so the checked
    // request's error tells whether this client took the window manager's place; xcb hands out the
    // error with malloc, hence std::free.
    StandInWindowManager() {
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        auto* error = xcb_request_check(client.xcb(), xcb_change_window_attributes_checked(
                                                          client.xcb(), client.root(), XCB_CW_EVENT_MASK, &mask));
        redirected = error == nullptr;
        std::free(error);
    }

    // The next client message of `type` sent to the root, within `limit`.
    std::optional<xcb_client_message_event_t> next_message(
        xcb_atom_t type, std::chrono::milliseconds limit = base::testing::hang_deadline()) {
        // Polls instead of blocking, so a message that never comes ends the wait at `limit`; with
        // 0ms, only events already queued are read before returning.
        const auto give_up = std::chrono::steady_clock::now() + limit;
        for (;;) {
            xcb_generic_event_t* event = xcb_poll_for_event(client.xcb());
            if (event == nullptr) {
                if (std::chrono::steady_clock::now() >= give_up) break;
                std::this_thread::sleep_for(2ms);
                continue;
            }
            std::optional<xcb_client_message_event_t> found;
            // The top bit of response_type marks events delivered by SendEvent, which is how
            // client messages to the root arrive, so it is masked off; events of other types are
            // read and dropped.
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == type) found = *message;
            } else if ((event->response_type & 0x7f) == XCB_MAP_REQUEST) {
                // Manage the window by showing it where it asked to be.
                xcb_map_window(client.xcb(), reinterpret_cast<xcb_map_request_event_t*>(event)->window);
                // With the root redirected, a map request from another client comes here and not
                // to the server, so it is answered here or the window would stay unmapped.
                xcb_flush(client.xcb());
            }
            // The event is freed whether or not it matched; `found` holds its own copy.
            std::free(event);
            if (found) return found;
        }
        return std::nullopt;
    }

    testing::TestClient client;
    bool redirected = false;
};

TEST(X11WindowManagerRequests, AskTheWindowManagerToMoveResizeAndChangeState) {
    ASSERT_TRUE(testing::use_private_display()) << "Xvfb cannot be started";
    StandInWindowManager manager;
    // If another client already holds the root's redirection, the messages could not be read here.
    ASSERT_TRUE(manager.redirected);
    auto loop = EventLoop::create();
    ASSERT_TRUE(loop.has_value()) << describe(loop.error());
    auto made = (*loop)->create_window(WindowAttributes{});
    ASSERT_TRUE(made.has_value()) << describe(made.error());
    auto window = *made;
    // The xcb id is what each message's window field must carry.
    const auto id = static_cast<xcb_window_t>(window->native_window());
    const xcb_atom_t moveresize = manager.client.atom("_NET_WM_MOVERESIZE");

    window->drag_window();
    auto move = manager.next_message(moveresize);
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->window, id);
    // In _NET_WM_MOVERESIZE, data32[2] is the direction, where 8 means a move and 0 to 7 are the
    // edges clockwise from the top-left, and data32[3] is the pointer button.
    EXPECT_EQ(move->data.data32[2], 8u);  // move
    EXPECT_EQ(move->data.data32[3], 1u);  // with the primary button

    // Each edge paired with its EWMH direction, clockwise from NorthWest at 0 to West at 7.
    const std::pair<ResizeEdge, std::uint32_t> edges[] = {
        {ResizeEdge::NorthWest, 0}, {ResizeEdge::North, 1}, {ResizeEdge::NorthEast, 2}, {ResizeEdge::East, 3},
        {ResizeEdge::SouthEast, 4}, {ResizeEdge::South, 5}, {ResizeEdge::SouthWest, 6}, {ResizeEdge::West, 7},
    };
    for (const auto& [edge, direction] : edges) {
        window->drag_resize_window(edge);
        auto resize = manager.next_message(moveresize);
        ASSERT_TRUE(resize.has_value());
        EXPECT_EQ(resize->data.data32[2], direction);
    }

    window->set_minimized(true);
    auto iconic = manager.next_message(manager.client.atom("WM_CHANGE_STATE"));
    ASSERT_TRUE(iconic.has_value());
    // ICCCM's WM_CHANGE_STATE carries IconicState, which is 3, to ask for minimising.
    EXPECT_EQ(iconic->data.data32[0], 3u);

    window->focus_window();
    auto active = manager.next_message(manager.client.atom("_NET_ACTIVE_WINDOW"));
    ASSERT_TRUE(active.has_value());
    EXPECT_EQ(active->window, id);

    const xcb_atom_t net_wm_state = manager.client.atom("_NET_WM_STATE");
    window->set_maximized(true);
    auto maximise = manager.next_message(net_wm_state);
    ASSERT_TRUE(maximise.has_value());
    // In _NET_WM_STATE, data32[0] is the action (0 remove, 1 add, 2 toggle) and the next two are
    // the properties; both maximised properties go in one message.
    EXPECT_EQ(maximise->data.data32[0], 1u);  // add
    EXPECT_EQ(maximise->data.data32[1], manager.client.atom("_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_EQ(maximise->data.data32[2], manager.client.atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
    window->set_maximized(false);
    auto restore = manager.next_message(net_wm_state);
    ASSERT_TRUE(restore.has_value());
    EXPECT_EQ(restore->data.data32[0], 0u);  // remove

    // The window manager's check that the program still answers.
    const xcb_atom_t protocols = manager.client.atom("WM_PROTOCOLS");
    const xcb_atom_t ping = manager.client.atom("_NET_WM_PING");
    // The EWMH ping carries _NET_WM_PING, a timestamp (here 4242) and the window; the client must
    // send it back to the root unchanged.
    manager.client.send_client_message(id, protocols, {ping, 4242, id, 0, 0});
    testing::LoopRecorder recorder;
    std::optional<xcb_client_message_event_t> pong;
    // The reply is sent only while the loop handles events, so the loop runs until the root has
    // received a WM_PROTOCOLS message; 0ms makes each check read only what has already arrived.
    recorder.run_until(*loop.value(), [&](const std::vector<WindowEvent>&) {
        pong = manager.next_message(protocols, 0ms);
        return pong.has_value();
    });
    ASSERT_TRUE(pong.has_value());
    EXPECT_EQ(pong->data.data32[0], ping);
    EXPECT_EQ(pong->data.data32[1], 4242u);
}

}  // namespace x11_window_manager_test
}  // namespace morvalet::window_shell
