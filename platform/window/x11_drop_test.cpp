// Files dragged onto the shell's window by a small drag source of the test's
// own, speaking the drag-and-drop protocol's side of the source.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "base/hang_deadline_for_tests.hpp"
#include "platform/window/loop_recorder_for_tests.hpp"
#include "platform/window/window_shell.hpp"
#include "platform/window/x11_server_for_tests.hpp"

namespace morvalet::window_shell {
namespace x11_drop_test {

using namespace std::chrono_literals;

// Drags `offered` onto `target` and drops it, serving `uri_list` as the
// dropped data.
class DragSource {
public:
    DragSource(xcb_window_t target, std::vector<std::string> offered, std::string uri_list)
        : target_(target), offered_(std::move(offered)), uri_list_(std::move(uri_list)) {
        // The drag runs on its own thread with its own connection, so the shell's loop on the
        // test's thread can answer it. The destructor joins that thread, so the drag must end
        // before the test returns.
        thread_ = std::thread([this] { drag(); });
    }
    ~DragSource() { thread_.join(); }

    // Set once the drag ends, either after XdndFinished or at the hang deadline; the tests run the
    // loop until this is true.
    std::atomic<bool> done{false};
    // Bit 0 of the second word of the last XdndStatus, which is set when the target accepts.
    std::atomic<bool> accepted{false};
    // Bit 0 of the second word of XdndFinished, which is set when the target took the drop.
    std::atomic<bool> finished_well{false};

private:
    void drag() {
        testing::TestClient client;
        xcb_connection_t* xcb = client.xcb();
        const xcb_window_t source = xcb_generate_id(xcb);
        xcb_create_window(xcb, XCB_COPY_FROM_PARENT, source, client.root(), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t selection = client.atom("XdndSelection");
        const xcb_atom_t copy = client.atom("XdndActionCopy");
        const xcb_atom_t status = client.atom("XdndStatus");
        const xcb_atom_t finished = client.atom("XdndFinished");
        const xcb_atom_t uri_list = client.atom("text/uri-list");
        // Owning XdndSelection makes the target's conversion request arrive at this client as a
        // SelectionRequest.
        xcb_set_selection_owner(xcb, source, selection, XCB_CURRENT_TIME);
        // The version is 5 in the top byte and bit 0 is clear, so the types sit only in words 2 to
        // 4, and at most three of offered_ are sent.
        std::array<std::uint32_t, 5> enter = {source, 5u << 24, 0, 0, 0};
        for (std::size_t i = 0; i < offered_.size() && i < 3; ++i) enter[2 + i] = client.atom(offered_[i].c_str());
        client.send_client_message(target_, client.atom("XdndEnter"), enter);
        // Position (10, 10) is packed with x in the high 16 bits and y in the low 16 bits, and the
        // copy action is asked for.
        client.send_client_message(target_, client.atom("XdndPosition"),
                                   {source, 0, (10u << 16) | 10u, XCB_CURRENT_TIME, copy});

        // Polling with 2 ms sleeps until a deadline keeps a target that never answers from hanging
        // the test.
        const auto give_up = base::testing::hang_deadline_from_now();
        while (std::chrono::steady_clock::now() < give_up) {
            xcb_generic_event_t* event = xcb_poll_for_event(xcb);
            if (event == nullptr) {
                std::this_thread::sleep_for(2ms);
                continue;
            }
            // The top bit marks events that another client sent, as every XDND message is, so it
            // is masked off before the type is compared.
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == status) {
                    accepted = (message->data.data32[1] & 1) != 0;
                    // The drop follows each status, whether it accepted or not, so a refused drag
                    // still reaches XdndFinished.
                    client.send_client_message(target_, client.atom("XdndDrop"), {source, 0, XCB_CURRENT_TIME, 0, 0});
                } else if (message->type == finished) {
                    finished_well = (message->data.data32[1] & 1) != 0;
                    std::free(event);
                    break;
                }
            } else if (type == XCB_SELECTION_REQUEST) {
                const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
                xcb_selection_notify_event_t notify{};
                notify.response_type = XCB_SELECTION_NOTIFY;
                notify.time = request->time;
                notify.requestor = request->requestor;
                notify.selection = request->selection;
                notify.target = request->target;
                notify.property = XCB_ATOM_NONE;
                // Only the uri-list conversion of the drag selection is served; any other request
                // gets property NONE, which the target treats as a drop with no paths.
                if (request->selection == selection && request->target == uri_list) {
                    xcb_change_property(xcb, XCB_PROP_MODE_REPLACE, request->requestor, request->property, uri_list,
                                        8, static_cast<std::uint32_t>(uri_list_.size()), uri_list_.data());
                    notify.property = request->property;
                }
                // xcb_send_event takes a 32-byte event, so the notify is copied into a zeroed
                // buffer of that size.
                char bytes[32] = {};
                std::memcpy(bytes, &notify, sizeof notify);
                xcb_send_event(xcb, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, bytes);
                xcb_flush(xcb);
            }
            std::free(event);
        }
        // done is set on both ways out of the loop, so run_until stops either way.
        done = true;
    }

    xcb_window_t target_;
    std::vector<std::string> offered_;
    std::string uri_list_;
    std::thread thread_;
};

struct Target {
    std::unique_ptr<EventLoop> loop;
    std::shared_ptr<Window> window;
};

// On any failure this returns with window null, and the test then stops at
// ASSERT_TRUE(target.window).
Target open_target() {
    Target target;
    target.loop = testing::open_private_loop();
    if (!target.loop) return target;
    auto window = target.loop->create_window(WindowAttributes{});
    if (!window) {
        ADD_FAILURE() << describe(window.error());
        return target;
    }
    target.window = *window;
    return target;
}

TEST(X11Drop, GivesEachDroppedFileItsDecodedPath) {
    auto target = open_target();
    ASSERT_TRUE(target.window);
    testing::TestClient client;
    // The window must advertise XDND version 5, stored as the four bytes of a 32-bit 5.
    EXPECT_EQ(client.property(static_cast<xcb_window_t>(target.window->native_window()), client.atom("XdndAware")),
              std::string("\x05\0\0\0", 4));
    // text/uri-list is offered second, so the target must look past the first type. The list holds
    // a comment line and two percent-encoded names, which must decode to the expected paths below.
    DragSource source(static_cast<xcb_window_t>(target.window->native_window()), {"text/plain", "text/uri-list"},
                      "file:///tmp/My%20Song.morvalet\r\n# a note\r\nfile:///tmp/caf%C3%A9.wav\r\n");
    testing::LoopRecorder recorder;
    ASSERT_TRUE(recorder.run_until(*target.loop, [&](const std::vector<WindowEvent>&) { return source.done.load(); }));
    auto dropped = recorder.all<FileDropped>();
    // The comment line gives no path, so two files must give exactly two FileDropped events, in
    // list order.
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0].path, std::filesystem::path("/tmp/My Song.morvalet"));
    EXPECT_EQ(dropped[1].path, std::filesystem::path("/tmp/caf\xC3\xA9.wav"));
    EXPECT_TRUE(source.accepted);
    EXPECT_TRUE(source.finished_well);
}

TEST(X11Drop, RefusesADragWithoutFiles) {
    auto target = open_target();
    ASSERT_TRUE(target.window);
    // Only text/plain is offered, so the status must refuse, and after the drop XdndFinished must
    // report failure.
    DragSource source(static_cast<xcb_window_t>(target.window->native_window()), {"text/plain"}, "");
    testing::LoopRecorder recorder;
    ASSERT_TRUE(recorder.run_until(*target.loop, [&](const std::vector<WindowEvent>&) { return source.done.load(); }));
    EXPECT_TRUE(recorder.all<FileDropped>().empty());
    EXPECT_FALSE(source.accepted);
    EXPECT_FALSE(source.finished_well);
}

}  // namespace x11_drop_test
}  // namespace morvalet::window_shell
