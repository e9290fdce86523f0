/*
 * Test doubles that let a WindowHandler run without a display. RecordingWindow answers size,
 * scale, monitor and maximised state from plain fields, and logs what the handler asks of it
 * (shows, drags, cursor shapes, resize edges, redraws) for the test to read. RecordingLoop hands
 * out that one shared window, counts wake-ups and keeps the last control flow and deadline it was
 * given. HandlerFixture joins them to a studio fixture and points the handler's clock at its own
 * `clock` field, so a test moves time by assigning that field. A test sets `adjust_environment` if
 * it needs to, calls start() once, then drives the handler with event() and pass() and inspects
 * window() and status().
 */
#pragma once
// For tests: an event loop and a window that only record what the handler
// asked of them, and a handler over a studio of the studio fixture with a
// clock the test moves.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/window/window_handler.hpp"
#include "platform/window/window_shell.hpp"

namespace morvalet::window::testing {

struct RecordingWindow final : window_shell::Window {
    // Returned unchanged by inner_size(), so whatever a test stores here is the size the handler
    // reads.
    window_shell::PhysicalSize size{1600, 1000};
    double scale = 1.0;
    std::optional<window_shell::Monitor> monitor;
    bool maximized = false;
    int redraws = 0;
    std::vector<window_shell::CursorShape> cursors;
    std::vector<window_shell::ResizeEdge> resizes;
    std::vector<std::string> calls;  // moves, minimising, maximising, focus, input method

    window_shell::PhysicalSize inner_size() const override { return size; }
    double scale_factor() const override { return scale; }
    std::optional<window_shell::Monitor> current_monitor() const override { return monitor; }
    window_shell::Theme theme() const override { return window_shell::Theme::Unknown; }
    bool is_maximized() const override { return maximized; }
    void set_visible(bool visible) override { calls.push_back(visible ? "shown" : "hidden"); }
    void request_redraw() override { ++redraws; }
    void set_cursor(window_shell::CursorShape shape) override { cursors.push_back(shape); }
    void drag_window() override { calls.push_back("move"); }
    void drag_resize_window(window_shell::ResizeEdge edge) override { resizes.push_back(edge); }
    void set_minimized(bool) override { calls.push_back("minimise"); }
    // Unlike set_minimized, this also changes the state is_maximized() reports, so a handler that
    // toggles maximise sees its own change on the next query.
    void set_maximized(bool on) override {
        maximized = on;
        calls.push_back(on ? "maximise" : "restore");
    }
    void focus_window() override { calls.push_back("focus"); }
    void set_ime_allowed(bool allowed) override { calls.push_back(allowed ? "ime allowed" : "ime refused"); }
    void set_ime_cursor_area(double, double, double, double) override {}
    void pre_present_notify() override {}
    std::vector<const char*> vulkan_instance_extensions() const override { return {}; }
    // Always fails, so any path that needs a Vulkan surface gets an error instead of one.
    std::expected<VkSurfaceKHR, std::string> create_vulkan_surface(VkInstance) const override {
        return std::unexpected(std::string("no surface in tests"));
    }
    void* native_display() const override { return nullptr; }
    std::uintptr_t native_window() const override { return 0; }
};

// Every successful create_window returns the same shared window, and run() returns success at once
// without calling the handler, so tests call the handler's steps themselves.
struct RecordingLoop final : window_shell::EventLoop {
    std::shared_ptr<RecordingWindow> window = std::make_shared<RecordingWindow>();
    std::optional<std::string> window_failure;
    int windows_made = 0;
    bool exited = false;
    window_shell::ControlFlow flow = window_shell::ControlFlow::Wait;
    std::chrono::steady_clock::time_point until{};

    window_shell::ShellResult<std::shared_ptr<window_shell::Window>> create_window(
        const window_shell::WindowAttributes&) override {
        // Counted before the failure check, so a refused creation still counts as an attempt.
        ++windows_made;
        // Setting window_failure makes each creation fail with that message.
        if (window_failure) return std::unexpected(window_shell::ShellError{*window_failure});
        return window;
    }
    window_shell::ShellResult<std::unique_ptr<window_shell::Clipboard>> open_clipboard() override {
        return std::unexpected(window_shell::ShellError{"no clipboard in tests"});
    }
    // Wake-ups from any thread are counted.
    std::shared_ptr<std::atomic<int>> wakes = std::make_shared<std::atomic<int>>(0);
    window_shell::Waker waker() override {
        // The lambda holds its own copy of the shared counter, so a waker that outlives the loop
        // still increments a live counter.
        return window_shell::Waker(std::make_shared<std::function<void()>>([wakes = wakes] { ++*wakes; }));
    }
    // Only the latest flow and deadline are kept; each call overwrites the one before.
    void set_control_flow(window_shell::ControlFlow flow_, std::chrono::steady_clock::time_point until_) override {
        flow = flow_;
        until = until_;
    }
    void exit() override { exited = true; }
    window_shell::ShellResult<void> run(window_shell::LoopHandler&) override { return {}; }
};

// A handler ready to start: the fixture's studio, no graphics, no hooks and
// a clock at `clock`, which the test moves.
struct HandlerFixture {
    // Declared first, so it is built before the handler and destroyed after it; start() reads its
    // environment.
    studio::testing::StudioFixture studio;
    RecordingLoop loop;
    WindowHandler handler;
    // Initialised before the constructor body runs, which copies it into start_instant, so the
    // handler's start and its first now() agree.
    std::chrono::steady_clock::time_point clock = std::chrono::steady_clock::time_point{} + std::chrono::hours(2);

    HandlerFixture() {
        handler.start_instant = clock;
        // Captures `this`, so each now() reads the fixture's clock as it stands at that moment,
        // not a copy taken here.
        handler.now = [this] { return clock; };
        handler.hooks = {};
    }
    // Changes what the studio opens with (the real views host, say).
    std::function<void(studio::StudioEnvironment&)> adjust_environment;
    // Starts the loop as the shell does; the studio must open.
    void start() {
        // Assigned before adjust_environment runs, so the adjustment edits the handler's request
        // and leaves the studio fixture as it was.
        handler.start_request.environment = studio.environment();
        if (adjust_environment) adjust_environment(handler.start_request.environment);
        // Runs the handler's resume step against the recording loop, as the shell's run would.
        handler.resumed(loop);
        // Aborts the whole test program rather than failing one test, because status() and later
        // steps dereference studio_ui.
        if (!handler.studio_ui) std::abort();
    }
    void event(window_shell::WindowEvent e) { handler.window_event(loop, std::move(e)); }
    void pass() { handler.about_to_wait(loop); }
    // Always the one window that create_window hands out, so the fields of whatever the handler
    // was given can be read here.
    RecordingWindow& window() { return *loop.window; }
    // Needs a successful start(), since it dereferences studio_ui.
    std::vector<std::string> status() const { return studio::testing::statuses(*handler.studio_ui->studio); }
};

}  // namespace morvalet::window::testing
