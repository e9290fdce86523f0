#include "application/startup/run_studio.hpp"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "application/graphics/graphics_state.hpp"
#include "application/graphics/start_measurement.hpp"
#include "application/startup/close_signals.hpp"
#include "application/startup/studio_services_assembly.hpp"
#include "application/startup/system_language.hpp"
#include "application/window/window_handler.hpp"
#include "diagnostics/journal.hpp"
#include "platform/process/process.hpp"
#include "platform/window/window_shell.hpp"

namespace morvalet::application {

base::Status<std::string> run_studio(StudioRun run) {
    const std::optional<std::string> language = system_language();
    // Shared with the file jobs, which may run on after the window closed.
    auto shared_services = std::make_shared<StudioServices>(home::HomeStart{
        run.folders, run.options.project, run.options.instruments, run.options.instruments_source,
        run.options.demo_measure, language});
    StudioServices& services = *shared_services;

    graphics::StartMeasurement measurement;
    measurement.on = run.measure;
    measurement.start = run.start_instant;
    measurement.print = [](std::string_view line) { (void)process::write_all(STDOUT_FILENO, line); };

    // The watchdog counts from before the loop: a window system that never
    // gives the loop back still ends the run.
    if (run.measure) measurement.job = graphics::start_measure_watch(measurement.first_frame_flag);

    auto loop = window_shell::EventLoop::create();
    if (!loop) {
        // The shell's text is a sentence of its own; within this one its
        // full stop would stand before the semicolon.
        std::string reason = window_shell::describe(loop.error());
        if (reason.ends_with('.')) reason.pop_back();
        return base::fail("no window system: " + reason + "; use --snapshot to render offscreen");
    }

    // The GPU's instance is made while the window is. Only once there is a
    // window system: a program that ends at once must not leave the thread
    // inside the graphics driver as it exits.
    auto graphics = graphics::GraphicsState::start_opening(language.value_or("en"));

    // Made after the loop, so it and the window it keeps are dropped first.
    window::WindowHandler handler;
    handler.measure = run.measure;
    handler.start_instant = run.start_instant;
    handler.measurement = std::move(measurement);
    handler.graphics = std::move(graphics);

    if (auto heard = listen_for_close_signals(handler.close_signal, (*loop)->waker()); !heard)
        journal::write_line(journal::Level::Error, "studio", "no way to hear being asked to end: " + heard.error());

    handler.start_request = window::StartRequest{studio::StudioOptions{run.options.link}, services.environment()};
    handler.window_services = &services.window;
    handler.hooks = window::system_hooks();
    if (run.claim) handler.instance_folder = run.claim->folder;
    auto ran = (*loop)->run(handler);
    if (!ran) {
        // The display went away under the window: what the person made is
        // saved before the lost connection is reported.
        window::leave_without_window(handler);
        return base::fail(window_shell::describe(ran.error()));
    }
    if (handler.failure) return base::fail(*handler.failure);
    return {};
}

}  // namespace morvalet::application
