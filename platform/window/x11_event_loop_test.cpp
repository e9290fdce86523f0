// The shell's loop and window on the tests' private X server, with a second
// client playing the person (XTest) and the window manager.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/hang_deadline_for_tests.hpp"
#include "platform/window/loop_recorder_for_tests.hpp"
#include "platform/window/window_shell.hpp"
#include "platform/window/x11_server_for_tests.hpp"

namespace morvalet::window_shell {
namespace x11_event_loop_test {

using namespace std::chrono_literals;

using testing::key_a;
using testing::key_arrow_left;
using testing::key_shift_left;
using testing::key_space;

// What open_window hands back. When there is no private server, loop is null; when creation fails,
// window is null and id stays 0. Each test asserts on one of them before using the rest.
struct OpenWindow {
    std::unique_ptr<EventLoop> loop;
    std::shared_ptr<Window> window;
    xcb_window_t id = 0;
};

// A loop on the private server with one window of 400 x 300 at the top left.
OpenWindow open_window(bool visible, const std::string& title = "Morvalet", std::vector<IconPicture> icon = {}) {
    OpenWindow opened;
    opened.loop = testing::open_private_loop();
    // With no private loop, the empty result makes the caller's ASSERT on window or loop stop the
    // test.
    if (!opened.loop) return opened;
    WindowAttributes attributes;
    attributes.title = title;
    attributes.logical_width = 400;
    attributes.logical_height = 300;
    attributes.visible = visible;
    attributes.general_name = "Morvalet";
    attributes.instance_name = "morvalet";
    attributes.icon = std::move(icon);
    // A failed creation is recorded as a test failure with its description, but the helper still
    // returns so the caller's own assertion ends the test.
    auto window = opened.loop->create_window(attributes);
    if (!window) {
        ADD_FAILURE() << describe(window.error());
        return opened;
    }
    opened.window = *window;
    // The native handle is cast to an xcb id so the second client can query and change the window
    // directly on the server.
    opened.id = static_cast<xcb_window_t>(opened.window->native_window());
    return opened;
}

// Counts the events holding one alternative of the WindowEvent variant, used as a stop condition
// for the recorder's runs.
template <class Event>
std::size_t count_of(const std::vector<WindowEvent>& events) {
    std::size_t n = 0;
    for (const auto& event : events) n += std::holds_alternative<Event>(event) ? 1 : 0;
    return n;
}

TEST(X11Window, CarriesItsTitleClassIconAndSize) {
    // Two sizes of icon, and one whose pixels fall short of its side.
    std::vector<IconPicture> icon = {
        {1, {0x11, 0x22, 0x33, 0x80}},
        {2, {0xff, 0, 0, 0xff, 0, 0xff, 0, 0x40, 0, 0, 0xff, 0, 1, 2, 3, 4}},
        {3, {1, 2, 3, 4}},
    };
    // A non-ASCII UTF-8 title checks that both name properties carry its bytes unchanged.
    auto opened = open_window(false, "Morvalet \xE2\x99\xAA", icon);
    ASSERT_TRUE(opened.window);
    testing::LoopRecorder recorder;
    // The first pass reports the window's initial logical size exactly once, after a single
    // resume.
    ASSERT_TRUE(recorder.run_until(*opened.loop, testing::LoopRecorder::has<Resized>));
    EXPECT_EQ(recorder.resumes, 1);
    auto sizes = recorder.all<Resized>();
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].size.width, 400u);
    EXPECT_EQ(sizes[0].size.height, 300u);

    testing::TestClient client;
    ASSERT_TRUE(client.ok());
    EXPECT_EQ(client.property(opened.id, client.atom("_NET_WM_NAME")), "Morvalet \xE2\x99\xAA");
    EXPECT_EQ(client.property(opened.id, XCB_ATOM_WM_NAME), "Morvalet \xE2\x99\xAA");
    // WM_CLASS holds the instance name, then the general name, each ending in a NUL: 9 + 9 = 18
    // bytes.
    EXPECT_EQ(client.property(opened.id, XCB_ATOM_WM_CLASS), std::string("morvalet\0Morvalet\0", 18));
    // The property's presence lets a window manager ask the window to close, as the close test
    // relies on.
    EXPECT_TRUE(client.property(opened.id, client.atom("WM_PROTOCOLS")).has_value());
    // Width, height, then each pixel as alpha, red, green, blue from the top.
    const std::vector<std::uint32_t> icon_words = {1, 1, 0x80112233, 2, 2, 0xffff0000, 0x4000ff00, 0x000000ff,
                                                   0x04010203};
    // Worked example: the first icon's bytes {0x11,0x22,0x33,0x80}, read as red, green, blue,
    // alpha, become 0x80112233. The 2 x 2 icon's pixel {1,2,3,4} becomes 0x04010203. The third
    // icon claims side 3 but has one pixel's bytes, so it does not appear in the property at all.
    std::string icon_bytes(icon_words.size() * 4, '\0');
    // The words are copied in this machine's byte order, the order in which the test client
    // returns format-32 property data.
    std::memcpy(icon_bytes.data(), icon_words.data(), icon_bytes.size());
    EXPECT_EQ(client.property(opened.id, client.atom("_NET_WM_ICON")), icon_bytes);

    // Made hidden: shown only when asked.
    auto* attributes = xcb_get_window_attributes_reply(
        client.xcb(), xcb_get_window_attributes(client.xcb(), opened.id), nullptr);
    ASSERT_NE(attributes, nullptr);
    // Unmapped proves that visible = false kept the window from being mapped at creation.
    EXPECT_EQ(attributes->map_state, XCB_MAP_STATE_UNMAPPED);
    // xcb replies are allocated with malloc, so they are released with free.
    std::free(attributes);
    opened.window->set_visible(true);
    // Mapping reaches the server asynchronously, so the client waits for the map state rather than
    // checking it once.
    EXPECT_TRUE(client.wait_until_viewable(opened.id));

    EXPECT_EQ(opened.window->inner_size().width, 400u);
    EXPECT_DOUBLE_EQ(opened.window->scale_factor(), 1.0);
    auto monitor = opened.window->current_monitor();
    ASSERT_TRUE(monitor.has_value());
    // The monitor reported is the private server's single screen, whose size the tests know.
    EXPECT_EQ(monitor->physical_width, 1280u);
    EXPECT_EQ(monitor->physical_height, 1024u);
    // This server gives no desktop theme, so the window reports Unknown.
    EXPECT_EQ(opened.window->theme(), Theme::Unknown);
    EXPECT_NE(opened.window->native_display(), nullptr);
}

// A hidden window has no window manager state to read, so the requested maximised flag must be
// kept and reported back as set.
TEST(X11Window, KeepsItsMaximisedStateForTheWindowManagerUntilShown) {
    auto opened = open_window(false);
    ASSERT_TRUE(opened.window);
    EXPECT_FALSE(opened.window->is_maximized());
    opened.window->set_maximized(true);
    EXPECT_TRUE(opened.window->is_maximized());
    opened.window->set_maximized(false);
    EXPECT_FALSE(opened.window->is_maximized());
}

// The first Resized is the initial 400 x 300 report; only the change to 500 x 350 adds a second. A
// repeat of the same size and a pure move must add nothing.
TEST(X11EventLoop, AsksToCloseAndReportsOnlyRealResizes) {
    auto opened = open_window(true);
    ASSERT_TRUE(opened.window);
    testing::TestClient client;
    ASSERT_TRUE(client.ok());
    ASSERT_TRUE(client.wait_until_viewable(opened.id));
    const xcb_atom_t protocols = client.atom("WM_PROTOCOLS");
    const xcb_atom_t delete_window = client.atom("WM_DELETE_WINDOW");

    const std::uint32_t bigger[] = {500, 350};
    xcb_configure_window(client.xcb(), opened.id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, bigger);
    // The same size again and a move: no resize to report.
    xcb_configure_window(client.xcb(), opened.id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, bigger);
    const std::uint32_t place[] = {20, 30};
    xcb_configure_window(client.xcb(), opened.id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    // A WM_DELETE_WINDOW message as a window manager sends it: the protocol atom, a time, then
    // zeros.
    client.send_client_message(opened.id, protocols, {delete_window, XCB_CURRENT_TIME, 0, 0, 0});

    testing::LoopRecorder recorder;
    // The client's requests reach the server in order, so once the close request arrives, every
    // configure before it has been handled.
    ASSERT_TRUE(recorder.run_until(*opened.loop, testing::LoopRecorder::has<CloseRequested>));
    auto sizes = recorder.all<Resized>();
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[1].size.width, 500u);
    EXPECT_EQ(sizes[1].size.height, 350u);
    EXPECT_EQ(opened.window->inner_size().width, 500u);
    EXPECT_EQ(count_of<CloseRequested>(recorder.events), 1u);
}

// Opens a visible window, gives it focus, sends the keys through XTest, and runs the loop until
// `expected` keyboard events arrive. On any setup failure it returns an empty list, which the
// caller's size assertion catches.
std::vector<KeyboardInput> type_keys(const std::vector<std::pair<std::uint8_t, bool>>& keys, std::size_t expected) {
    auto opened = open_window(true);
    if (!opened.window) return {};
    testing::TestClient client;
    // The client's ok() is not checked here; a client that failed cannot see the window become
    // viewable, which ends the helper early.
    if (!client.wait_until_viewable(opened.id)) return {};
    client.focus(opened.id);
    for (const auto& [code, press] : keys) client.key(code, press);
    testing::LoopRecorder recorder;
    recorder.run_until(*opened.loop, [&](const std::vector<WindowEvent>& events) {
        return count_of<KeyboardInput>(events) >= expected;
    });
    return recorder.all<KeyboardInput>();
}

TEST(X11EventLoop, TurnsKeysIntoTheirMeaningPlaceAndText) {
    // Eight events: shift press, a press, a release and shift release, then an arrow press and
    // release, then a space press and release. keys[3] and odd indices are releases.
    auto keys = type_keys({{key_shift_left, true},
                           {key_a, true},
                           {key_a, false},
                           {key_shift_left, false},
                           {key_arrow_left, true},
                           {key_arrow_left, false},
                           {key_space, true},
                           {key_space, false}},
                          8);
    ASSERT_EQ(keys.size(), 8u);
    EXPECT_EQ(keys[0].logical, "Shift");
    EXPECT_EQ(keys[0].physical, "ShiftLeft");
    EXPECT_FALSE(keys[0].text.has_value());

    // With shift held, the layout's shifted meaning and text are reported. The release (keys[2])
    // keeps the physical key but carries no text.
    EXPECT_EQ(keys[1].logical, "A");
    EXPECT_TRUE(keys[1].logical_is_character);
    EXPECT_EQ(keys[1].physical, "KeyA");
    EXPECT_TRUE(keys[1].pressed);
    EXPECT_FALSE(keys[1].repeat);
    EXPECT_EQ(keys[1].text, "A");
    EXPECT_FALSE(keys[2].pressed);
    EXPECT_EQ(keys[2].physical, "KeyA");
    EXPECT_FALSE(keys[2].text.has_value());

    EXPECT_EQ(keys[4].logical, "ArrowLeft");
    EXPECT_FALSE(keys[4].logical_is_character);
    EXPECT_EQ(keys[4].physical, "ArrowLeft");
    EXPECT_FALSE(keys[4].text.has_value());

    EXPECT_EQ(keys[6].logical, "Space");
    EXPECT_EQ(keys[6].physical, "Space");
    EXPECT_EQ(keys[6].text, " ");
}

TEST(X11EventLoop, TellsAHeldKeyRepeating) {
    auto opened = open_window(true);
    ASSERT_TRUE(opened.window);
    testing::TestClient client;
    ASSERT_TRUE(client.wait_until_viewable(opened.id));
    client.focus(opened.id);
    // The server repeats a key held down after its repeat delay (660 ms
    // unless set otherwise).
    client.key(key_a, true);
    testing::LoopRecorder recorder;
    auto presses = [](const std::vector<WindowEvent>& events) {
        std::size_t n = 0;
        for (const auto& event : events)
            if (const auto* key = std::get_if<KeyboardInput>(&event); key && key->pressed) ++n;
        return n;
    };
    // Three presses mean the original one plus at least two repeats. `repeated` is checked only
    // after the key is released, so a failure does not leave it held.
    bool repeated = recorder.run_until(
        *opened.loop, [&](const std::vector<WindowEvent>& events) { return presses(events) >= 3; });
    // Release, press and release follow the repeats, so the list ends in release, fresh press,
    // release.
    client.key(key_a, false);
    client.key(key_a, true);
    client.key(key_a, false);
    ASSERT_TRUE(repeated);
    ASSERT_TRUE(recorder.run_until(*opened.loop, [&](const std::vector<WindowEvent>& events) {
        // Events minus presses counts releases, so this waits for both releases. For example, with
        // 4 presses and 2 releases, 6 >= 4 + 2.
        return count_of<KeyboardInput>(events) >= presses(events) + 2;
    }));
    auto keys = recorder.all<KeyboardInput>();
    ASSERT_GE(keys.size(), 5u);
    EXPECT_FALSE(keys[0].repeat);
    EXPECT_TRUE(keys[1].repeat);
    EXPECT_TRUE(keys[1].pressed);
    EXPECT_EQ(keys[1].text, "a");
    // The repeats came without releases between them; after the release a
    // new press is no repeat.
    const auto& last_press = keys[keys.size() - 2];
    EXPECT_TRUE(last_press.pressed);
    EXPECT_FALSE(last_press.repeat);
    EXPECT_FALSE(keys[keys.size() - 3].pressed);
    // Every event before the first release (three from the end) is a press: repeats arrive as
    // presses with no releases between them.
    for (std::size_t i = 0; i + 3 < keys.size(); ++i) EXPECT_TRUE(keys[i].pressed) << i;
}

// Pressing and releasing shift alone must yield two ModifiersChanged events: shift on, then shift
// off.
TEST(X11EventLoop, FollowsTheModifiers) {
    auto opened = open_window(true);
    ASSERT_TRUE(opened.window);
    testing::TestClient client;
    ASSERT_TRUE(client.wait_until_viewable(opened.id));
    client.focus(opened.id);
    client.key(key_shift_left, true);
    client.key(key_shift_left, false);
    testing::LoopRecorder recorder;
    ASSERT_TRUE(recorder.run_until(*opened.loop, [](const std::vector<WindowEvent>& events) {
        return count_of<ModifiersChanged>(events) >= 2;
    }));
    auto modifiers = recorder.all<ModifiersChanged>();
    EXPECT_TRUE(modifiers[0].shift);
    EXPECT_FALSE(modifiers[0].control);
    EXPECT_FALSE(modifiers[1].shift);
}

TEST(X11EventLoop, TurnsThePointerIntoMovesButtonsAndWheelLines) {
    auto opened = open_window(true);
    ASSERT_TRUE(opened.window);
    testing::TestClient client;
    ASSERT_TRUE(client.wait_until_viewable(opened.id));
    client.move_pointer(50, 60);
    // Buttons 1, 3 and 2 are expected as Left, Right and Middle. Buttons 4 to 7 are expected to
    // give only wheel turns, one per press and none per release, and no MouseInput.
    for (std::uint8_t button : {1, 3, 2, 4, 5, 6, 7}) {
        client.button(button, true);
        client.button(button, false);
    }
    // Moving far outside the 400 x 300 window makes the pointer leave, which gives the run an end
    // that comes after every earlier event.
    client.move_pointer(900, 900);
    testing::LoopRecorder recorder;
    ASSERT_TRUE(recorder.run_until(*opened.loop, testing::LoopRecorder::has<PointerLeft>));

    auto moves = recorder.all<PointerMoved>();
    ASSERT_FALSE(moves.empty());
    // Leaving reports PointerLeft rather than a move, so the last PointerMoved is still the
    // position at which the buttons were pressed.
    EXPECT_DOUBLE_EQ(moves.back().position.x, 50);
    EXPECT_DOUBLE_EQ(moves.back().position.y, 60);

    auto buttons = recorder.all<MouseInput>();
    ASSERT_EQ(buttons.size(), 6u);
    const MouseButton order[] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[2 * i].button, order[i]);
        EXPECT_TRUE(buttons[2 * i].pressed);
        EXPECT_EQ(buttons[2 * i + 1].button, order[i]);
        EXPECT_FALSE(buttons[2 * i + 1].pressed);
    }
    for (const MouseInput& button : buttons) {
        ASSERT_TRUE(button.position) << "a button says where the pointer is";
        EXPECT_DOUBLE_EQ(button.position->x, 50);
        EXPECT_DOUBLE_EQ(button.position->y, 60);
    }

    auto wheels = recorder.all<MouseWheel>();
    ASSERT_EQ(wheels.size(), 4u);
    // Expected turns in order: button 4 is up one line, 5 is down one, 6 is right one and 7 is
    // left one.
    const std::pair<double, double> turns[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(wheels[i].in_lines);
        EXPECT_DOUBLE_EQ(wheels[i].horizontal, turns[i].first) << i;
        EXPECT_DOUBLE_EQ(wheels[i].vertical, turns[i].second) << i;
    }
}

// A window that appears under a pointer at rest learns where the pointer is
// from its entering, with no motion of the pointer.
TEST(X11EventLoop, AWindowShownUnderAPointerAtRestLearnsWhereItIs) {
    testing::TestClient client;
    ASSERT_TRUE(client.ok());
    client.move_pointer(70, 80);
    // Syncing makes sure the pointer is at rest before the window exists, so no motion can reach
    // the window afterwards.
    client.sync();
    auto opened = open_window(false);
    ASSERT_TRUE(opened.window);
    opened.window->set_visible(true);
    testing::LoopRecorder recorder;
    // With no motion after mapping, this first move can only come from the window being entered.
    ASSERT_TRUE(recorder.run_until(*opened.loop, testing::LoopRecorder::has<PointerMoved>));
    const auto moves = recorder.all<PointerMoved>();
    EXPECT_DOUBLE_EQ(moves.front().position.x, 70);
    EXPECT_DOUBLE_EQ(moves.front().position.y, 80);
}

// Records each pass: its events' kinds, then "wait" for about_to_wait.
class PassRecorder : public LoopHandler {
public:
    // Two requests in one pass must come together into a single RedrawRequested.
    void resumed(EventLoop&) override {
        window->request_redraw();
        window->request_redraw();
    }
    void window_event(EventLoop&, WindowEvent event) override {
        // The first redraw asks again; that request belongs to the next pass, not to this one.
        if (std::holds_alternative<RedrawRequested>(event)) {
            log += "redraw ";
            // A request while drawing is the next pass's.
            if (++redraws == 1) window->request_redraw();
        } else if (std::holds_alternative<Resized>(event)) {
            log += "resized ";
        }
    }
    void about_to_wait(EventLoop& loop) override {
        log += "wait ";
        // The third pass ends the run. The 20 ms timed wait keeps the loop passing even when no
        // events come.
        if (++passes == 3) loop.exit();
        loop.set_control_flow(ControlFlow::WaitUntil, std::chrono::steady_clock::now() + 20ms);
    }
    // Set by the test before run; resumed() uses it, so it must not be null.
    std::shared_ptr<Window> window;
    std::string log;
    int redraws = 0;
    int passes = 0;
};

TEST(X11EventLoop, GivesOneRedrawAPassAfterItsOtherEvents) {
    auto opened = open_window(false);
    ASSERT_TRUE(opened.window);
    PassRecorder recorder;
    recorder.window = opened.window;
    ASSERT_TRUE(opened.loop->run(recorder).has_value());
    // Traced: pass one brings the initial size, one redraw for the two requests, then wait. Pass
    // two brings the redraw requested while drawing, then wait. Pass three brings nothing and is
    // woken by the 20 ms timer. The window is hidden, so no exposure adds redraws.
    EXPECT_EQ(recorder.log, "resized redraw wait redraw wait wait ");
}

TEST(X11EventLoop, RedrawsWhatWasUncoveredAndFollowsTheFocus) {
    auto opened = open_window(true);
    ASSERT_TRUE(opened.window);
    testing::TestClient client;
    ASSERT_TRUE(client.wait_until_viewable(opened.id));
    testing::LoopRecorder recorder;
    // Let the window's first exposure pass, then uncover part of it again.
    ASSERT_TRUE(recorder.run_until(*opened.loop, testing::LoopRecorder::has<RedrawRequested>));
    // Clearing the recorded events makes the next stop condition see only what follows.
    recorder.events.clear();
    // With exposures set to 1, clearing a 10 x 10 corner makes the server send an exposure for it,
    // which must come back as a redraw.
    xcb_clear_area(client.xcb(), 1, opened.id, 0, 0, 10, 10);
    client.focus(opened.id);
    ASSERT_TRUE(recorder.run_until(*opened.loop, [](const std::vector<WindowEvent>& events) {
        return testing::LoopRecorder::has<RedrawRequested>(events) && testing::LoopRecorder::has<Focused>(events);
    }));
    EXPECT_TRUE(recorder.all<Focused>()[0].focused);

    // Moving focus to the root takes it from the window, so a second Focused must report false.
    client.focus(client.root());
    ASSERT_TRUE(recorder.run_until(*opened.loop, [](const std::vector<WindowEvent>& events) {
        return count_of<Focused>(events) >= 2;
    }));
    auto focus = recorder.all<Focused>();
    EXPECT_FALSE(focus[1].focused);
}

// Should the loop sleep through its wake-up, a message from another client
// ends the wait once the hang deadline has passed, so the test fails rather
// than hangs; `gave_up` then says so.
class HangGuard {
public:
    // The thread waits up to the hang deadline for stop(). If the deadline passes, it sets gave_up
    // and sends the window a client message from a new connection, giving the blocked loop an X
    // event to wake on.
    HangGuard(xcb_window_t window, std::atomic<bool>& gave_up)
        : thread_([this, window, &gave_up] {
              std::unique_lock lock(mutex_);
              // The predicate both absorbs spurious wake-ups and returns at once when stop() ran
              // before the wait began.
              if (done_.wait_for(lock, base::testing::hang_deadline(), [&] { return ended_; })) return;
              gave_up = true;
              testing::TestClient client;
              client.send_client_message(window, client.atom("MORVALET_TEST_GUARD"), {});
          }) {}
    // Once the loop has ended.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            // ended_ is set under the lock so the waiting thread cannot check it and then miss the
            // notification.
            ended_ = true;
        }
        done_.notify_one();
        // The destructor calls stop() again after the test's own call; by then the thread is no
        // longer joinable, so the second call only sets the flag.
        if (thread_.joinable()) thread_.join();
    }
    ~HangGuard() { stop(); }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool ended_ = false;
    // Declared last so the mutex, condition variable and flag are constructed before the thread
    // that uses them starts.
    std::thread thread_;
};

// Lets the new window's own traffic die down, then measures a single 200 ms timed wait, counting
// passes and those that brought events.
class TimedWait : public LoopHandler {
public:
    void resumed(EventLoop& loop) override {
        settle_until = std::chrono::steady_clock::now() + 100ms;
        loop.set_control_flow(ControlFlow::WaitUntil, settle_until);
    }
    void window_event(EventLoop&, WindowEvent) override { ++events_this_pass; }
    void about_to_wait(EventLoop& loop) override {
        auto now = std::chrono::steady_clock::now();
        // The new window's own traffic from the server (mapping, exposure,
        // properties) wakes passes of its own, and on a busy machine it
        // trickles in over many of them. The timed wait starts once 100 ms
        // went by without a pass.
        if (settling) {
            events_this_pass = 0;
            // Each pass inside the stretch moves its end 100 ms later. The cap of 1000 passes
            // stops a steady stream of events from stalling the test.
            if (now < settle_until && ++settle_passes < 1000) {
                // Woken within the stretch: it starts again.
                settle_until = now + 100ms;
                loop.set_control_flow(ControlFlow::WaitUntil, settle_until);
                return;
            }
            settling = false;
            // For example, if settling ends at t, the loop is told to wake at t + 200 ms, and
            // `waited` is measured from t.
            started = now;
            loop.set_control_flow(ControlFlow::WaitUntil, started + 200ms);
            return;
        }
        ++passes;
        if (events_this_pass > 0) ++passes_with_events;
        events_this_pass = 0;
        // The pass at the instant, and one the window may still wake; the
        // loop must neither spin nor sleep through the instant.
        if (now - started < 200ms && passes < 50) {
            loop.set_control_flow(ControlFlow::WaitUntil, started + 200ms);
            return;
        }
        waited = now - started;
        loop.exit();
    }
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point settle_until;
    bool settling = true;
    int settle_passes = 0;
    std::chrono::steady_clock::duration waited{};
    int passes = 0;
    int passes_with_events = 0;
    int events_this_pass = 0;
    // Atomic because the HangGuard thread writes it while the loop thread runs.
    std::atomic<bool> gave_up{false};
};

TEST(X11EventLoop, WakesAtTheInstantAskedFor) {
    auto opened = open_window(false);
    ASSERT_TRUE(opened.loop);
    TimedWait handler;
    HangGuard guard(opened.id, handler.gave_up);
    ASSERT_TRUE(opened.loop->run(handler).has_value());
    guard.stop();
    EXPECT_GE(handler.waited, 200ms) << "not before the instant";
    EXPECT_FALSE(handler.gave_up.load()) << "the loop slept through the instant asked for";
    // Besides the first pass and the one at the instant, only passes that
    // brought events.
    EXPECT_LE(handler.passes, handler.passes_with_events + 2);
}

class WokenWait : public LoopHandler {
public:
    // A wait with no deadline: only an event or a wake-up can end it.
    void resumed(EventLoop& loop) override { loop.set_control_flow(ControlFlow::Wait); }
    void window_event(EventLoop&, WindowEvent) override { ++events_this_pass; }
    void about_to_wait(EventLoop& loop) override {
        ++passes;
        if (events_this_pass > 0) ++passes_with_events;
        events_this_pass = 0;
        // Checked on every pass. woken is set before wake() is called, so the pass the wake-up
        // causes sees it and exits.
        if (woken.load() || gave_up.load()) loop.exit();
    }
    std::atomic<bool> woken{false};
    std::atomic<bool> gave_up{false};
    int passes = 0;
    int passes_with_events = 0;
    int events_this_pass = 0;
};

TEST(X11EventLoop, EndsAWaitWhenWokenFromAnotherThread) {
    auto opened = open_window(false);
    ASSERT_TRUE(opened.loop);
    // The waker is taken before run and used from another thread, as well as after the loop is
    // gone.
    Waker waker = opened.loop->waker();
    // Wake-ups before the loop waits come together into one.
    for (int i = 0; i < 100; ++i) waker.wake();

    WokenWait handler;
    // The 100 ms sleep lets the loop settle into its wait before the wake-up.
    std::thread waking([&] {
        std::this_thread::sleep_for(100ms);
        // Setting the flag before waking is required; the other order could let the woken pass
        // miss it and wait again.
        handler.woken = true;
        waker.wake();
    });
    // Should the wake-up be lost, an X event ends the wait instead.
    HangGuard guard(opened.id, handler.gave_up);
    ASSERT_TRUE(opened.loop->run(handler).has_value());
    guard.stop();
    // Joined only after run returns, since the thread holds a reference to the handler.
    waking.join();
    EXPECT_FALSE(handler.gave_up.load()) << "the wake-up was lost";
    // The first pass, the hundred wake-ups as one, the late one, and only
    // passes that brought events besides.
    EXPECT_LE(handler.passes, handler.passes_with_events + 3);

    // A wake-up after the loop has gone is dropped.
    opened.window.reset();
    opened.loop.reset();
    waker.wake();
}

TEST(X11EventLoop, FollowsTheDesktopsDpi) {
    testing::TestClient client;
    auto opened = open_window(false);
    ASSERT_TRUE(opened.window && client.ok());
    // The resource text is written to the root window's RESOURCE_MANAGER property. Syncing makes
    // the change reach the server before the loop runs.
    auto set_resources = [&](std::string_view text) {
        xcb_change_property(client.xcb(), XCB_PROP_MODE_REPLACE, client.root(), XCB_ATOM_RESOURCE_MANAGER,
                            XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(text.size()), text.data());
        client.sync();
    };
    set_resources("Xft.antialias:\t1\nXft.dpi:\t192\n");
    testing::LoopRecorder recorder;
    ASSERT_TRUE(recorder.run_until(*opened.loop, testing::LoopRecorder::has<ScaleFactorChanged>));
    // Xft.dpi 192 gives a scale of 2.0, and 144 gives 1.5, so 96 dpi is a scale of 1.0.
    EXPECT_DOUBLE_EQ(recorder.all<ScaleFactorChanged>()[0].scale_factor, 2.0);
    EXPECT_DOUBLE_EQ(opened.window->scale_factor(), 2.0);

    // A window made now is made at the scale.
    set_resources("Xft.dpi:\t144\n");
    auto scaled = open_window(false);
    ASSERT_TRUE(scaled.window);
    // The 400 x 300 logical size at a scale of 1.5 gives 600 x 450 physical pixels.
    EXPECT_EQ(scaled.window->inner_size().width, 600u);
    EXPECT_EQ(scaled.window->inner_size().height, 450u);
    EXPECT_DOUBLE_EQ(scaled.window->scale_factor(), 1.5);

    // With the property removed and no dpi given, the scale falls back to 1.0, reported as a
    // second change.
    xcb_delete_property(client.xcb(), client.root(), XCB_ATOM_RESOURCE_MANAGER);
    client.sync();
    ASSERT_TRUE(recorder.run_until(*opened.loop, [](const std::vector<WindowEvent>& events) {
        return count_of<ScaleFactorChanged>(events) >= 2;
    }));
    EXPECT_DOUBLE_EQ(recorder.all<ScaleFactorChanged>()[1].scale_factor, 1.0);
}

}  // namespace x11_event_loop_test
}  // namespace morvalet::window_shell
