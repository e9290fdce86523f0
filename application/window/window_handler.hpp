#pragma once
// The one object the window shell's loop calls on the main thread: it makes
// the studio's window, opens the studio and wraps it in its interface, turns
// window events into calls on the interface, and once per pass decides
// whether to draw and how long the loop may sleep. Nothing of it is shared
// with other threads but the close flag, the appearance value and wake-ups.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "application/graphics/graphics_state.hpp"
#include "application/graphics/start_measurement.hpp"
#include "application/instance/handed_over_notes.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "application/window/input_rules.hpp"
#include "platform/window/window_shell.hpp"
#include "views/interface/events.hpp"
#include "views/interface/input.hpp"

namespace morvalet::window {

class StudioWindowServices;

// What opening the studio needs: the command line's options and the
// services, device layers and clocks it reaches the world through.
struct StartRequest {
    studio::StudioOptions options;
    studio::StudioEnvironment environment;
};

// What the handler starts through the parts of the program above it; each
// may be left empty, and then that step does nothing. The studio program
// gives the real ones.
struct WindowHooks {
    // Starts the thread that watches the instance folder and wakes the loop
    // when a hand-over note arrives.
    std::function<void(const std::filesystem::path& instance_folder, window_shell::Waker waker,
                       std::shared_ptr<const link::UndeletableNotes> undeletable)>
        watch_instance_folder;
    // Starts following the desktop's colour scheme into the shared value.
    std::function<void(studio::SharedAppearance appearance, window_shell::Waker waker)> follow_system_appearance;
};

// The hooks of a real run: the instance folder's watch thread and the
// desktop's colour scheme over the session bus.
WindowHooks system_hooks();

// The window's title, size and names; created hidden, shown by its first
// presented frame.
window_shell::WindowAttributes studio_window_attributes();

class WindowHandler final : public window_shell::LoopHandler {
public:
    void resumed(window_shell::EventLoop& loop) override;
    void window_event(window_shell::EventLoop& loop, window_shell::WindowEvent event) override;
    void about_to_wait(window_shell::EventLoop& loop) override;

    // Seconds since the program started, as every interface time is given.
    double seconds_since_start() const;
    // The window's scale factor times the effective interface scale; 1 when
    // that is no finite number above 0 or there is no window.
    double scale_in_force() const;

    // Set before the loop runs.
    StartRequest start_request;
    std::chrono::steady_clock::time_point start_instant = std::chrono::steady_clock::now();
    std::optional<std::filesystem::path> instance_folder;
    // The hand-over notes of that folder that could not be deleted, which the
    // reader and the watch pass over.
    std::shared_ptr<link::UndeletableNotes> undeletable_notes = std::make_shared<link::UndeletableNotes>();
    std::shared_ptr<std::atomic<bool>> close_signal = std::make_shared<std::atomic<bool>>(false);
    bool measure = false;
    // Counts as a first start beside what the home found when it opened the
    // studio (no settings file yet): the interface scale is then chosen from
    // the monitor once.
    bool first_start = false;
    // The graphics' opening, started before the loop; none: nothing is drawn.
    std::optional<graphics::GraphicsState> graphics;
    graphics::StartMeasurement measurement;  // its `on` follows `measure`
    StudioWindowServices* window_services = nullptr;  // given the interface's clock when set
    WindowHooks hooks;
    std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
    // What the window's attributes are made from.
    std::function<window_shell::WindowAttributes()> attributes = studio_window_attributes;

    // Kept while the loop runs.
    std::shared_ptr<window_shell::Window> window;
    std::unique_ptr<studio::StudioUi> studio_ui;
    std::optional<std::string> failure;  // the start-up failure's text
    std::vector<std::filesystem::path> dropped_files;
    std::vector<std::string> handed_over_links;
    float pointer_x = 0;  // logical px of the interface
    float pointer_y = 0;
    bool shift = false;
    bool alt = false;
    bool control = false;
    bool pointer_held = false;
    bool close_requested = false;
    std::optional<window_shell::ResizeEdge> resize_edge;
    views::ClickCounter clicks;
    InputClock input_clock;
    std::chrono::steady_clock::time_point last_forced_frame{};
    // The loop of the call under way; null between calls.
    window_shell::EventLoop* loop = nullptr;
};

// The loop's three calls.
void start_window_loop(WindowHandler& handler);
void handle_window_event(WindowHandler& handler, window_shell::WindowEvent event);
void before_wait(WindowHandler& handler);

// Recomputes the scale in force and the interface's logical size and lays
// the views out again.
void scale_factor_changed(WindowHandler& handler);
// The window's pointer step for every pointer input: routes it, shows the
// cursor it asked for, carries out the window requests it queued in order,
// and follows a scale change it made.
void pointer_moved(WindowHandler& handler, const views::PointerEvent& input);
// The same for an input made at `made_at` (seconds since the start), which
// the interface is given as the input's time.
void pointer_moved(WindowHandler& handler, const views::PointerEvent& input, double made_at);
// The graphics' opening step and one frame.
void poll_graphics(WindowHandler& handler);
void render_frame(WindowHandler& handler);

// A close asked for by the desktop, the interface or a signal: the loop
// ends when the studio allows it, else the window is drawn again.
void request_close(WindowHandler& handler);

// After the loop ended on an error (the display went away): the project is
// left as a close leaves it, its jobs cancelled and announced and the
// project saved, waiting for the save with its limit; what a close would
// refuse for is settled as the second close settles it. Nothing is drawn.
void leave_without_window(WindowHandler& handler);

}  // namespace morvalet::window
