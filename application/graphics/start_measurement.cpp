/*
 * Turns start-up readings into the measured run's lines and decides, from the window loop, when a
 * --measure run closes. StartMeasurement gathers the first frame's instant and the later frame
 * times, and check_measurement reads them on each pass and prints through print_line.
 * start_measure_watch runs a separate watchdog thread that reads the shared first-frame flag after
 * its wait and reports back through a OneAnswer channel and a process in a list of its own.
 */
#include "application/graphics/start_measurement.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "application/graphics/graphics_state.hpp"
#include "base/thread_name.hpp"
#include "diagnostics/journal.hpp"

namespace morvalet::graphics {
namespace start_measurement {

// Lines go to the caught print function when one is set, else to standard output, flushed at once
// so each line shows while the run is still going.
void print_line(const StartMeasurement& measurement, const std::string& line) {
    if (measurement.print) {
        measurement.print(line + "\n");
        return;
    }
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// std::_Exit ends the process at once, running no destructors or exit handlers.
void end_with_watchdog_text() {
    std::fputs((std::string(watchdog_text) + "\n").c_str(), stderr);
    std::_Exit(1);
}

}  // namespace start_measurement

// duration_cast truncates, so 2999 µs gives 2; a negative duration gives 0.
std::uint64_t whole_milliseconds(MeasureClock::duration elapsed) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

void write_timing_mark(std::string_view mark, MeasureClock::duration elapsed) {
    journal::write_line(journal::Level::Info, "start", fmt::format("{}: {} ms", mark, whole_milliseconds(elapsed)));
}

std::string measure_line(std::string_view label, std::uint64_t milliseconds, std::optional<std::uint64_t> memory) {
    // Bytes become decimal megabytes with one decimal: 1,234,567,890 bytes prints as 1234.6 MB.
    std::string memory_text = memory ? fmt::format("{:.1f} MB", static_cast<double>(*memory) / 1e6) : "unknown";
    return fmt::format("{}: {} ms after start, resident memory {}", label, milliseconds, memory_text);
}

std::string measure_line(std::string_view label, MeasureClock::time_point start) {
    return measure_line(label, whole_milliseconds(MeasureClock::now() - start), memory_in_use());
}

// The average is total over count: 2 frames totalling 0.010 s give 5.00 ms; check_measurement
// calls this only with frames above zero.
std::string frames_line(std::uint32_t frames, double total_seconds, double slowest_seconds) {
    return fmt::format("frames: {} drawn, {:.2f} ms each on average, {:.2f} ms the slowest", frames,
                       total_seconds / frames * 1000.0, slowest_seconds * 1000.0);
}

// Non-finite times are dropped entirely; the count stops at the uint32 maximum while the total and
// slowest keep updating.
void StartMeasurement::count_frame(double seconds) {
    if (!std::isfinite(seconds)) return;
    if (frames < std::numeric_limits<std::uint32_t>::max()) ++frames;
    total_seconds += seconds;
    if (seconds > slowest_seconds) slowest_seconds = seconds;
}

void StartMeasurement::note_first_frame(MeasureClock::time_point now) {
    // Only the first call counts; later ones leave the instant, the flag and the printed line
    // alone.
    if (first_frame) return;
    first_frame = now;
    first_frame_flag->store(true);
    if (on) start_measurement::print_line(*this, measure_line("first frame", start));
}

MeasureCheck check_measurement(StartMeasurement& measurement, MeasureClock::time_point now) {
    if (!measurement.on) return {};
    if (!measurement.first_frame) {
        // Short of 10 s without a frame the loop goes on; at exactly 10 s it closes with the
        // failure text kept.
        if (now - measurement.start < std::chrono::seconds(10)) return {};
        return {MeasureCheck::Kind::Close,
                fmt::format("no frame was shown within {} s: run --measure from a terminal inside the desktop "
                            "session, not over SSH",
                            10)};
    }
    // The 3 s are counted from the first frame, but the idle line reports the time since start.
    if (now - *measurement.first_frame < std::chrono::seconds(3)) return {};
    start_measurement::print_line(measurement,
                                  measure_line("idle with the demo, 3 s after the first frame", measurement.start));
    if (measurement.frames > 0)
        start_measurement::print_line(
            measurement, frames_line(measurement.frames, measurement.total_seconds, measurement.slowest_seconds));
    return {MeasureCheck::Kind::Close, std::nullopt};
}

MeasureJob start_measure_watch(std::shared_ptr<std::atomic<bool>> first_frame_flag, MeasureClock::duration wait,
                               void (*end_process)(), ThreadStart start_thread) {
    if (end_process == nullptr) end_process = start_measurement::end_with_watchdog_text;
    // The default starts a real std::thread and detaches it, so nothing joins it; the thread
    // answers or ends the process on its own.
    if (start_thread == nullptr) start_thread = [](std::function<void()> body) { std::thread(std::move(body)).detach(); };
    // The job's own list: nothing else ever looks at it.
    auto started = processes::ProcessList::start(std::make_shared<processes::ProcessList>(), {"measure-watch", {}}, {});
    // The job holds the channel and the process before the thread starts; the thread gets its own
    // copies of the shared pointers.
    MeasureJob job{std::make_shared<OneAnswer<MeasureAnswer>>(), started.process, started.id};
    try {
        start_thread([first_frame_flag = std::move(first_frame_flag), wait, end_process, answer = job.answer,
                      process = job.process] {
            // The Sender lives on the thread: if the body leaves without sending, its destructor
            // marks the channel Gone.
            OneAnswer<MeasureAnswer>::Sender sender(answer);
            base::name_this_thread("measure-watch");
            // sleep_until on the steady clock goes on after a signal by itself.
            std::this_thread::sleep_until(MeasureClock::now() + wait);
            if (!first_frame_flag->load()) end_process();
            sender.send(MeasureAnswer{});
            process->finish(std::nullopt);
        });
    } catch (const std::system_error& failure) {
        // Without the watchdog a stuck window system is only caught by the
        // loop's own 10-second check; the measured run goes on.
        const std::string text = fmt::format("no thread to run it on: {}", failure.code().message());
        // The thread never ran, so a temporary Sender answers here with the failure, and the
        // process ends with the same text.
        OneAnswer<MeasureAnswer>::Sender(job.answer).send(std::unexpected(text));
        job.process->finish(text);
    }
    return job;
}

}  // namespace morvalet::graphics
