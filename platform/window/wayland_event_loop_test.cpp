// The shell's loop and window on Wayland, against the tests' own compositor
// in the test program, which plays the desktop and the person.
#include <linux/input-event-codes.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "base/hang_deadline_for_tests.hpp"
#include "platform/window/loop_recorder_for_tests.hpp"
#include "platform/window/wayland_compositor_for_tests.hpp"
#include "platform/window/window_shell.hpp"

namespace morvalet::window_shell {
namespace wayland_event_loop_test {

using namespace std::chrono_literals;
using testing::FakeCompositor;
using testing::FakeCompositorOptions;
using testing::LoopRecorder;

// compositor is declared first, so it is destroyed last, after the window and the loop that talk
// to it. It stays null when the compositor is shared.
struct OpenWindow {
    std::unique_ptr<FakeCompositor> compositor;
    std::unique_ptr<EventLoop> loop;
    std::shared_ptr<Window> window;
};

// A loop chosen by the window-system variables (only WAYLAND_SOCKET set)
// with one window of 800 x 600.
OpenWindow open_window(FakeCompositorOptions options = {}, FakeCompositor* shared = nullptr) {
    OpenWindow opened;
    if (shared == nullptr) opened.compositor = std::make_unique<FakeCompositor>(options);
    // With a shared compositor, opened.compositor stays empty and everything uses the caller's
    // instance.
    FakeCompositor& compositor = shared != nullptr ? *shared : *opened.compositor;
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("MORVALET_WINDOW_SYSTEM");
    // With the other window-system variables cleared, the socket the compositor offers is what
    // leads EventLoop::create to Wayland.
    compositor.offer_to_next_client();
    auto loop = EventLoop::create();
    ::unsetenv("WAYLAND_SOCKET");
    if (!loop) {
        // ADD_FAILURE records the error without stopping; the caller's ASSERT_TRUE on the window
        // ends the test.
        ADD_FAILURE() << describe(loop.error());
        return opened;
    }
    opened.loop = std::move(*loop);
    WindowAttributes attributes;
    attributes.title = "Morvalet";
    attributes.logical_width = 800;
    attributes.logical_height = 600;
    attributes.general_name = "org.example.Morvalet";
    auto window = opened.loop->create_window(attributes);
    if (!window) {
        ADD_FAILURE() << describe(window.error());
        return opened;
    }
    opened.window = *window;
    return opened;
}

// Whether `holds` comes true before the hang deadline: the compositor reads
// the client's requests on its own thread.
bool eventually(const std::function<bool()>& holds) {
    // Checks every 2 ms until the hang deadline.
    return base::testing::eventually(holds, 2ms);
}

// Keeps only the events of one kind, in the order they came.
template <class Event>
std::vector<Event> all_of(const std::vector<WindowEvent>& events) {
    std::vector<Event> found;
    for (const auto& event : events)
        if (const auto* e = std::get_if<Event>(&event)) found.push_back(*e);
    return found;
}

// Runs the loop until an event of the kind arrives; true when one did.
template <class Event>
bool run_until_seen(OpenWindow& opened, LoopRecorder& recorder, std::size_t count = 1) {
    // The predicate sees every event recorded so far, so `count` is a total across earlier runs on
    // the same recorder, not a count of new events.
    return recorder.run_until(*opened.loop, [&](const std::vector<WindowEvent>& events) {
        return all_of<Event>(events).size() >= count;
    });
}

// Without the decorations option the compositor offers no frame, so the window reports Kind::None.
TEST(WaylandEventLoop, OpensAToplevelWithItsNamesAndSizeAndDrawsItsOwnFrameWithoutTheCompositors) {
    auto opened = open_window();
    ASSERT_TRUE(opened.window);
    EXPECT_TRUE(eventually([&] { return opened.compositor->has_window(); }));
    const auto record = opened.compositor->record();
    EXPECT_EQ(record.title, "Morvalet");
    EXPECT_EQ(record.app_id, "org.example.Morvalet");
    EXPECT_EQ(opened.window->inner_size().width, 800u);
    EXPECT_EQ(opened.window->inner_size().height, 600u);
    EXPECT_EQ(opened.window->frame().kind, WindowFrame::Kind::None);
    EXPECT_EQ(opened.window->native_platform(), NativePlatform::Wayland);
    EXPECT_NE(opened.window->native_window(), 0u);
    const auto monitor = opened.window->current_monitor();
    ASSERT_TRUE(monitor);
    // The fake compositor's output is 2560 pixels wide.
    EXPECT_EQ(monitor->physical_width, 2560u);

    LoopRecorder recorder;
    ASSERT_TRUE(run_until_seen<Resized>(opened, recorder));
    EXPECT_EQ(all_of<Resized>(recorder.events).back().size.width, 800u);

    // The desktop's close button asks; nothing closes by itself.
    opened.compositor->close_window();
    EXPECT_TRUE(run_until_seen<CloseRequested>(opened, recorder));
}

// With decorations offered, the window asks for the server-side mode and its frame becomes the
// System kind.
TEST(WaylandEventLoop, AsksForTheCompositorsFrameWhereItIsOffered) {
    auto opened = open_window({.decorations = true});
    ASSERT_TRUE(opened.window);
    // No waiting is needed: create waits for the first configure, which the compositor sends only
    // after reading the earlier set_mode on the same connection.
    EXPECT_EQ(opened.compositor->record().decoration_mode_asked, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    EXPECT_EQ(opened.window->frame().kind, WindowFrame::Kind::System);
}

TEST(WaylandEventLoop, KeysGoThroughTheKeymapWithModifiersRepeatAndFocus) {
    auto opened = open_window();
    ASSERT_TRUE(opened.window);
    LoopRecorder recorder;
    // Keys are only sent after the keyboard's focus has arrived as Focused.
    opened.compositor->focus_keyboard(true);
    ASSERT_TRUE(run_until_seen<Focused>(opened, recorder));
    EXPECT_TRUE(all_of<Focused>(recorder.events).back().focused);

    opened.compositor->key(KEY_A, true);
    opened.compositor->key(KEY_A, false);
    ASSERT_TRUE(run_until_seen<KeyboardInput>(opened, recorder, 2));
    auto keys = all_of<KeyboardInput>(recorder.events);
    EXPECT_EQ(keys[0].logical, "a");
    EXPECT_TRUE(keys[0].logical_is_character);
    EXPECT_EQ(keys[0].physical, "KeyA");
    EXPECT_EQ(keys[0].text, "a");
    EXPECT_FALSE(keys[0].repeat);
    EXPECT_FALSE(keys[1].pressed);
    // A release carries no text.
    EXPECT_FALSE(keys[1].text);

    // Shift held (the compositor's modifier mask: bit 0).
    opened.compositor->modifiers(1);
    opened.compositor->key(KEY_A, true);
    opened.compositor->key(KEY_A, false);
    // Shift goes back to 0 before the arrow keys.
    opened.compositor->modifiers(0);
    opened.compositor->key(KEY_LEFT, true);
    opened.compositor->key(KEY_LEFT, false);
    // Six key events in all: A down and up, shifted A down and up, Left down and up. So index 2 is
    // the shifted press and index 4 the Left press.
    ASSERT_TRUE(run_until_seen<KeyboardInput>(opened, recorder, 6));
    keys = all_of<KeyboardInput>(recorder.events);
    EXPECT_EQ(keys[2].text, "A");
    EXPECT_EQ(keys[4].logical, "ArrowLeft");
    EXPECT_FALSE(keys[4].text);
    const auto modifiers = all_of<ModifiersChanged>(recorder.events);
    // Exactly two modifier changes: Shift on, then Shift off.
    ASSERT_EQ(modifiers.size(), 2u);
    EXPECT_TRUE(modifiers[0].shift);
    EXPECT_FALSE(modifiers[1].shift);

    // A held key repeats at the compositor's rate until it is let go.
    opened.compositor->key(KEY_B, true);
    // Waits until at least one repeated key event has come.
    ASSERT_TRUE(recorder.run_until(*opened.loop, [](const std::vector<WindowEvent>& events) {
        for (const auto& key : all_of<KeyboardInput>(events))
            if (key.repeat) return true;
        return false;
    }));
    for (const auto& key : all_of<KeyboardInput>(recorder.events))
        if (key.repeat) {
            EXPECT_EQ(key.text, "b");
        }
    // Releasing the key and taking focus away must both stop the repeating.
    opened.compositor->key(KEY_B, false);
    opened.compositor->focus_keyboard(false);
    ASSERT_TRUE(run_until_seen<Focused>(opened, recorder, 2));
    EXPECT_FALSE(all_of<Focused>(recorder.events).back().focused);
    // Nothing repeats once the key is up.
    recorder.events.clear();
    // The predicate never holds, so this runs for the full 200 ms; any key event recorded in that
    // time would be a late repeat.
    recorder.run_until(*opened.loop, [](const auto&) { return false; }, 200ms);
    EXPECT_TRUE(all_of<KeyboardInput>(recorder.events).empty());
}

TEST(WaylandEventLoop, PointerButtonsAndWheelsArriveInPhysicalPixelsAndPressesStartMovesAndResizes) {
    // The scale-2 output has no fractional scale here, so the window uses a whole buffer scale of
    // 2.
    auto opened = open_window({.output_scale = 2});
    ASSERT_TRUE(opened.window);
    LoopRecorder recorder;
    // On the output of scale 2 the window draws twice as many pixels.
    opened.compositor->enter_output();
    ASSERT_TRUE(run_until_seen<Resized>(opened, recorder));
    EXPECT_EQ(opened.window->scale_factor(), 2.0);
    // 800 by 600 at scale 2 gives 1600 by 1200.
    EXPECT_EQ(all_of<Resized>(recorder.events).back().size.width, 1600u);
    EXPECT_EQ(all_of<Resized>(recorder.events).back().size.height, 1200u);
    EXPECT_TRUE(eventually([&] { return opened.compositor->record().buffer_scale == 2; }));

    // Positions are logical and arrive doubled: (10, 20) becomes (20, 40), and 30.5 becomes 61.
    opened.compositor->pointer_enter(10, 20);
    opened.compositor->pointer_motion(30.5, 40);
    opened.compositor->pointer_button(BTN_LEFT, true);
    ASSERT_TRUE(run_until_seen<MouseInput>(opened, recorder));
    auto moved = all_of<PointerMoved>(recorder.events);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0].position.x, 20);
    EXPECT_EQ(moved[0].position.y, 40);
    EXPECT_EQ(moved[1].position.x, 61);
    EXPECT_EQ(all_of<MouseInput>(recorder.events)[0].button, MouseButton::Left);
    EXPECT_TRUE(all_of<MouseInput>(recorder.events)[0].pressed);

    // The press starts the desktop's move or resize.
    opened.window->drag_window();
    opened.window->drag_resize_window(ResizeEdge::SouthEast);
    opened.compositor->pointer_button(BTN_LEFT, false);
    opened.compositor->pointer_button(BTN_RIGHT, true);
    ASSERT_TRUE(run_until_seen<MouseInput>(opened, recorder, 3));
    // The third MouseInput, at index 2, is the right press after the left release.
    EXPECT_EQ(all_of<MouseInput>(recorder.events)[2].button, MouseButton::Right);
    ASSERT_TRUE(eventually([&] { return opened.compositor->record().moves == 1; }));
    const auto record = opened.compositor->record();
    ASSERT_EQ(record.resizes.size(), 1u);
    EXPECT_EQ(record.resizes[0], static_cast<std::uint32_t>(XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_RIGHT));

    // A notch down, then a touchpad's smooth scroll left.
    opened.compositor->wheel(WL_POINTER_AXIS_VERTICAL_SCROLL, 10, 1);
    opened.compositor->wheel(WL_POINTER_AXIS_HORIZONTAL_SCROLL, 5.5, std::nullopt);
    ASSERT_TRUE(run_until_seen<MouseWheel>(opened, recorder, 2));
    const auto wheels = all_of<MouseWheel>(recorder.events);
    EXPECT_TRUE(wheels[0].in_lines);
    EXPECT_EQ(wheels[0].vertical, -1);
    EXPECT_EQ(wheels[0].horizontal, 0);
    EXPECT_FALSE(wheels[1].in_lines);
    EXPECT_EQ(wheels[1].horizontal, -11);

    // A motion to the origin must still come through as the third PointerMoved after the wheel
    // events.
    opened.compositor->pointer_motion(0, 0);
    opened.compositor->on_server([](FakeCompositor&) {});
    ASSERT_TRUE(run_until_seen<PointerMoved>(opened, recorder, 3));
}

TEST(WaylandEventLoop, AFractionalScaleDrawsMorePixelsIntoTheSameLogicalSize) {
    auto opened = open_window({.fractional_scale = true});
    ASSERT_TRUE(opened.window);
    LoopRecorder recorder;
    // 180 in 120ths is 1.5: 800 by 600 becomes 1200 by 900 pixels, shown through a viewport of 800
    // by 600 with buffer scale 1.
    opened.compositor->preferred_scale(180);
    ASSERT_TRUE(run_until_seen<ScaleFactorChanged>(opened, recorder));
    EXPECT_EQ(opened.window->scale_factor(), 1.5);
    EXPECT_EQ(opened.window->inner_size().width, 1200u);
    EXPECT_EQ(opened.window->inner_size().height, 900u);
    ASSERT_TRUE(eventually([&] { return opened.compositor->record().viewport_width == 800; }));
    const auto record = opened.compositor->record();
    EXPECT_EQ(record.viewport_width, 800);
    EXPECT_EQ(record.viewport_height, 600);
    EXPECT_EQ(record.buffer_scale, 1);
}

TEST(WaylandEventLoop, FollowsTheCompositorsSizesAndMaximisedStateAndMinimises) {
    auto opened = open_window();
    ASSERT_TRUE(opened.window);
    LoopRecorder recorder;
    // A new size from the compositor must give a Resized of exactly 1000 by 700 and a redraw.
    opened.compositor->configure(1000, 700);
    ASSERT_TRUE(recorder.run_until(*opened.loop, [](const std::vector<WindowEvent>& events) {
        auto resized = all_of<Resized>(events);
        return !resized.empty() && resized.back().size.width == 1000 && resized.back().size.height == 700;
    }));
    EXPECT_TRUE(LoopRecorder::has<RedrawRequested>(recorder.events));
    EXPECT_FALSE(opened.window->is_maximized());

    opened.window->set_maximized(true);
    ASSERT_TRUE(recorder.run_until(*opened.loop, [&](const auto&) { return opened.window->is_maximized(); }));
    // Maximised, the window takes the width of the 2560-pixel output.
    EXPECT_EQ(opened.window->inner_size().width, 2560u);
    opened.window->set_maximized(false);
    ASSERT_TRUE(recorder.run_until(*opened.loop, [&](const auto&) { return !opened.window->is_maximized(); }));
    opened.window->set_minimized(true);
    ASSERT_TRUE(eventually([&] { return opened.compositor->record().minimize_requests == 1; }));
    // Only one maximise request is counted after setting and then unsetting it.
    EXPECT_EQ(opened.compositor->record().maximize_requests, 1);
}

// A loop that only waits, woken from another thread once it is about to
// wait, gives one redraw for the requests of one pass.
class WakeAndRedraw : public LoopHandler {
public:
    explicit WakeAndRedraw(Window& window) : window_(window) {}
    void resumed(EventLoop& loop) override {
        loop.set_control_flow(ControlFlow::Wait);
        // The thread spins every 1 ms until pass 2 is about to wait, then wakes once. The test can
        // only end through this wake, as Wait gives the loop nothing else to do.
        waker_thread_ = std::thread([this, waker = loop.waker()] {
            while (!waiting_) std::this_thread::sleep_for(1ms);
            waker.wake();
        });
    }
    void window_event(EventLoop&, WindowEvent event) override {
        // Only redraws after the first pass's requests are counted.
        if (passes >= 1 && std::holds_alternative<RedrawRequested>(event)) ++redraws;
    }
    void about_to_wait(EventLoop& loop) override {
        ++passes;
        if (passes == 1) {
            window_.request_redraw();
            window_.request_redraw();
            window_.request_redraw();
        }
        if (passes == 2) waiting_ = true;
        if (passes == 3) loop.exit();
    }
    ~WakeAndRedraw() override {
        // Lets the waker thread finish even when the loop stopped before pass 2, so join cannot
        // hang.
        waiting_ = true;
        if (waker_thread_.joinable()) waker_thread_.join();
    }
    int passes = 0;
    int redraws = 0;

private:
    Window& window_;
    std::atomic<bool> waiting_{false};
    std::thread waker_thread_;
};

TEST(WaylandEventLoop, AWakeUpEndsTheWaitAndRedrawRequestsFoldIntoOne) {
    auto opened = open_window();
    ASSERT_TRUE(opened.window);
    WakeAndRedraw handler(*opened.window);
    ASSERT_TRUE(opened.loop->run(handler));
    EXPECT_EQ(handler.redraws, 1);
}

// A loop run on a thread of its own until stopped, as another program's.
class LoopOnItsOwnThread {
public:
    // stop_ is declared before thread_, so it is set up before the thread starts reading it. The
    // loop runs until the destructor sets stop_.
    explicit LoopOnItsOwnThread(EventLoop& loop)
        : thread_([this, &loop] {
              LoopRecorder recorder;
              recorder.run_until(loop, [this](const auto&) { return stop_.load(); });
          }) {}
    ~LoopOnItsOwnThread() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(WaylandEventLoop, TextCopiedInOneProgramIsPastedInAnother) {
    FakeCompositor compositor;
    auto copying = open_window({}, &compositor);
    auto pasting = open_window({}, &compositor);
    ASSERT_TRUE(copying.window && pasting.window);
    auto from = copying.loop->open_clipboard();
    auto to = pasting.loop->open_clipboard();
    ASSERT_TRUE(from && to);
    // Nothing has been copied yet, so there is nothing to paste.
    EXPECT_EQ((*to)->get_text(), std::nullopt);

    // More than a pipe holds at once: the copying loop goes on while it
    // is served.
    std::string payload = "morvalet-clipboard/1\n{\"clips\":\"";
    // A header followed by 1 MiB of 'x', more than a pipe holds at once.
    payload.append(std::size_t{1} << 20, 'x');
    payload += "\"}";
    (*from)->set_text(payload);
    // The copying side reads its own text back without anyone serving it.
    EXPECT_EQ((*from)->get_text(), payload);
    {
        // The copying loop is served on its own thread for this block only, and the thread is
        // joined before the other direction starts.
        LoopOnItsOwnThread serving(*copying.loop);
        std::optional<std::string> pasted;
        LoopRecorder recorder;
        // The predicate both fetches the text and checks that some came.
        recorder.run_until(*pasting.loop, [&](const auto&) { return (pasted = (*to)->get_text()).has_value(); });
        EXPECT_EQ(pasted, payload);
    }

    // The other way round: the first program's text gives way.
    (*to)->set_text("Bass \xc3\xa9");
    // Declared after the loops and the clipboards, so this thread is stopped and joined before any
    // of them is destroyed.
    LoopOnItsOwnThread serving(*pasting.loop);
    std::optional<std::string> pasted;
    LoopRecorder recorder;
    recorder.run_until(*copying.loop, [&](const auto&) {
        pasted = (*from)->get_text();
        return pasted != payload;
    });
    EXPECT_EQ(pasted, "Bass \xc3\xa9");
}

TEST(WaylandEventLoop, FilesDroppedOnTheWindowArriveAsPaths) {
    auto opened = open_window();
    ASSERT_TRUE(opened.window);
    // The comment line and the https entry give no path; %20 is decoded to a space, so only two
    // paths arrive.
    opened.compositor->drop_uri_list("# two sounds\r\nfile:///tmp/Kick%20one.wav\r\nhttps://example.com/x.wav\r\n"
                                     "file:///tmp/Snare.flac\r\n");
    LoopRecorder recorder;
    ASSERT_TRUE(run_until_seen<FileDropped>(opened, recorder, 2));
    const auto dropped = all_of<FileDropped>(recorder.events);
    EXPECT_EQ(dropped[0].path, "/tmp/Kick one.wav");
    EXPECT_EQ(dropped[1].path, "/tmp/Snare.flac");
    // The drop is finished exactly once, accepting only text/uri-list.
    EXPECT_TRUE(eventually([&] { return opened.compositor->finished_drops() == 1; }));
    EXPECT_EQ(opened.compositor->accepted_drag_type(), "text/uri-list");
}

TEST(WaylandEventLoop, TheInputMethodsTextArrivesComposedThenCommittedAndItsCursorFollowsTheField) {
    auto opened = open_window();
    ASSERT_TRUE(opened.window);
    // Allowing the input method and setting its area come before the text input enters, so nothing
    // is sent until the enter arrives.
    opened.window->set_ime_allowed(true);
    opened.window->set_ime_cursor_area(100, 40, 2, 18);
    opened.compositor->text_input_enter();
    LoopRecorder recorder;
    ASSERT_TRUE(recorder.run_until(*opened.loop, [&](const auto&) {
        const auto record = opened.compositor->record();
        return record.text_input_enabled && record.cursor_rectangle == std::array<std::int32_t, 4>{100, 40, 2, 18};
    }));
    // The same place again asks nothing more of the compositor.
    const int commits = opened.compositor->record().text_input_commits;
    opened.window->set_ime_cursor_area(100, 40, 2, 18);

    opened.compositor->text_input_compose("ni", std::nullopt);
    // A commit together with an empty preedit: the shown "ni" is cleared first, then the commit
    // follows, and the empty preedit adds nothing further.
    opened.compositor->text_input_compose("", std::string("\xe4\xbd\xa0"));
    ASSERT_TRUE(run_until_seen<ImeCommit>(opened, recorder));
    // The two preedits are "ni" and the empty one that clears it.
    ASSERT_TRUE(run_until_seen<ImePreedit>(opened, recorder, 2));
    std::vector<std::string> seen;
    for (const auto& event : recorder.events) {
        if (const auto* preedit = std::get_if<ImePreedit>(&event)) seen.push_back("preedit " + preedit->text);
        if (const auto* commit = std::get_if<ImeCommit>(&event)) seen.push_back("commit " + commit->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"preedit ni", "preedit ", "commit \xe4\xbd\xa0"}));
    EXPECT_EQ(opened.compositor->record().text_input_commits, commits);

    opened.window->set_ime_allowed(false);
    EXPECT_TRUE(eventually([&] { return !opened.compositor->record().text_input_enabled; }));
}

TEST(WaylandEventLoop, RaisingTheWindowActivatesItWithATokenOfItsOwn) {
    auto opened = open_window();
    ASSERT_TRUE(opened.window);
    // The token is asked for with the window's surface, and the compositor's first token is then
    // used to activate it.
    opened.window->focus_window();
    LoopRecorder recorder;
    ASSERT_TRUE(recorder.run_until(*opened.loop,
                                   [&](const auto&) { return !opened.compositor->record().activated_tokens.empty(); }));
    const auto record = opened.compositor->record();
    EXPECT_EQ(record.activated_tokens, std::vector<std::string>{"token-1"});
    EXPECT_EQ(record.tokens_with_surface, 1);
}

}  // namespace wayland_event_loop_test
}  // namespace morvalet::window_shell
