#pragma once
// How long the studio takes to start: timing marks in the journal (level I,
// target "start") always, and with --measure the measured run's lines on
// standard output and its checks from the window loop, plus the watchdog
// that ends a run whose window system never lets a frame through.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "application/graphics/one_answer.hpp"
#include "processes/process_list.hpp"

namespace morvalet::graphics {

using MeasureClock = std::chrono::steady_clock;

// "<mark>: <whole ms> ms" at level I, target "start".
void write_timing_mark(std::string_view mark, MeasureClock::duration elapsed);
// The whole milliseconds of a duration (remainder dropped; 0 below zero).
std::uint64_t whole_milliseconds(MeasureClock::duration elapsed);

// "<label>: <ms> ms after start, resident memory <MB with one decimal> MB"
// or "… resident memory unknown", without a line feed.
std::string measure_line(std::string_view label, MeasureClock::time_point start);
std::string measure_line(std::string_view label, std::uint64_t milliseconds, std::optional<std::uint64_t> memory);

// "frames: <n> drawn, <avg> ms each on average, <max> ms the slowest".
std::string frames_line(std::uint32_t frames, double total_seconds, double slowest_seconds);

// The watchdog's job: its one answer (empty once it saw the first frame,
// the failure text when it could not run) and its process, which is in a
// list of its own and never listed.
using MeasureAnswer = std::expected<void, std::string>;
struct MeasureJob {
    std::shared_ptr<OneAnswer<MeasureAnswer>> answer;
    std::shared_ptr<processes::Process> process;
    std::uint64_t process_id = 0;
};

struct StartMeasurement {
    bool on = false;  // --measure
    std::optional<MeasureJob> job;  // the watchdog's, while measuring
    MeasureClock::time_point start;
    // Set by the first presented frame; read by the watchdog.
    std::shared_ptr<std::atomic<bool>> first_frame_flag = std::make_shared<std::atomic<bool>>(false);
    std::optional<MeasureClock::time_point> first_frame;
    std::uint32_t frames = 0;  // saturating
    double total_seconds = 0;
    double slowest_seconds = 0;
    // Where the measured lines go, each with its line feed: standard output
    // unless a test catches them.
    std::function<void(std::string_view)> print;

    // A frame after the first: counted when its time is finite.
    void count_frame(double seconds);
    // The first presented frame: its instant, the flag, and with `on` the
    // "first frame" line printed.
    void note_first_frame(MeasureClock::time_point now);
};

// What the window loop's measurement check asks of the handler.
struct MeasureCheck {
    enum class Kind : std::uint8_t { GoOn, Close };
    Kind kind = Kind::GoOn;
    std::optional<std::string> failure;  // the start-up failure to keep, when closing for it
};

// Run early in every loop pass while measuring: no first frame 10 s after
// the start closes with the failure text; 3 s after the first frame the
// idle and frames lines are printed and the run closes.
MeasureCheck check_measurement(StartMeasurement& measurement, MeasureClock::time_point now);

// The watchdog's text, written to standard error before it ends the process
// with status 1.
inline constexpr std::string_view watchdog_text =
    "no frame was shown and the window system does not answer: run --measure from a terminal inside the desktop "
    "session, not over SSH";

// Starts a detached thread running `body`; throws std::system_error when
// the system gives no thread, as std::thread does.
using ThreadStart = void (*)(std::function<void()> body);

// Starts the detached thread "measure-watch": after `wait` (15 s for the
// studio) without a first frame it writes watchdog_text and a line feed to
// standard error and ends the process with status 1; with a frame it
// answers and ends its process. When no thread can be started the answer
// and the process's outcome are "no thread to run it on: {error}" and the
// studio runs without the watchdog. `end_process` and `start_thread` stand
// in for the ending and the thread in tests.
MeasureJob start_measure_watch(std::shared_ptr<std::atomic<bool>> first_frame_flag,
                               MeasureClock::duration wait = std::chrono::seconds(15),
                               void (*end_process)() = nullptr, ThreadStart start_thread = nullptr);

}  // namespace morvalet::graphics
