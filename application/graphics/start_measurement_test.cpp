// The measured run's lines and checks, and the readings they are made of.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <limits>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "application/graphics/graphics_state.hpp"
#include "application/graphics/start_measurement.hpp"

namespace morvalet::graphics {
namespace start_measurement_test {

// Catches the printed lines of a measurement that is on; the print function captures this, so a
// Caught must stay where it was made.
struct Caught {
    std::vector<std::string> lines;
    StartMeasurement measurement;
    explicit Caught(MeasureClock::time_point start) {
        measurement.on = true;
        measurement.start = start;
        measurement.print = [this](std::string_view line) { lines.emplace_back(line); };
    }
};

}  // namespace start_measurement_test

// Worked values: 1,234,567,890 bytes round to 1234.6 MB, 2 frames totalling 10 ms average 5.00 ms,
// 2999 µs truncates to 2 ms and minus one second clamps to 0.
TEST(StartMeasurement, LinesReadAsTheMeasuredRunPrintsThem) {
    EXPECT_EQ(measure_line("first frame", 812, 1'234'567'890),
              "first frame: 812 ms after start, resident memory 1234.6 MB");
    EXPECT_EQ(measure_line("first frame", 0, std::nullopt), "first frame: 0 ms after start, resident memory unknown");
    EXPECT_EQ(frames_line(2, 0.010, 0.0075), "frames: 2 drawn, 5.00 ms each on average, 7.50 ms the slowest");
    EXPECT_EQ(whole_milliseconds(std::chrono::microseconds(2999)), 2u);
    EXPECT_EQ(whole_milliseconds(-std::chrono::seconds(1)), 0u);
}

TEST(StartMeasurement, FrameTimesKeepTheirCountTotalAndSlowest) {
    StartMeasurement measurement;
    measurement.count_frame(0.0025);
    // The NaN time is skipped, so only two times count: 0.0025 + 0.0075 gives a total of 0.01 and
    // a slowest of 0.0075.
    measurement.count_frame(std::nan(""));
    measurement.count_frame(0.0075);
    EXPECT_EQ(measurement.frames, 2u);
    EXPECT_DOUBLE_EQ(measurement.total_seconds, 0.01);
    EXPECT_DOUBLE_EQ(measurement.slowest_seconds, 0.0075);
}

TEST(StartMeasurement, NoFirstFrameWithinTenSecondsClosesWithTheFailure) {
    using start_measurement_test::Caught;
    auto start = MeasureClock::now();
    Caught caught(start);
    // One millisecond short of 10 s still goes on; exactly 10 s closes.
    EXPECT_EQ(check_measurement(caught.measurement, start + std::chrono::milliseconds(9999)).kind,
              MeasureCheck::Kind::GoOn);
    auto late = check_measurement(caught.measurement, start + std::chrono::seconds(10));
    EXPECT_EQ(late.kind, MeasureCheck::Kind::Close);
    EXPECT_EQ(late.failure, "no frame was shown within 10 s: run --measure from a terminal inside the desktop "
                            "session, not over SSH");
    // The failure comes back in the check's result and is not printed.
    EXPECT_TRUE(caught.lines.empty());
}

TEST(StartMeasurement, ThreeSecondsAfterTheFirstFrameTheRunPrintsAndCloses) {
    using start_measurement_test::Caught;
    // Runs once with later frames and once without, since the frames line is printed only when
    // frames were counted.
    for (bool later_frames : {true, false}) {
        auto start = MeasureClock::now();
        Caught caught(start);
        auto first = start + std::chrono::milliseconds(500);
        // With the measurement on, this sets the shared flag and prints the first caught line.
        caught.measurement.note_first_frame(first);
        EXPECT_TRUE(caught.measurement.first_frame_flag->load());
        if (later_frames) {
            caught.measurement.count_frame(0.0025);
            caught.measurement.count_frame(0.0075);
        }
        EXPECT_EQ(check_measurement(caught.measurement, first + std::chrono::milliseconds(2999)).kind,
                  MeasureCheck::Kind::GoOn);
        auto done = check_measurement(caught.measurement, first + std::chrono::seconds(3));
        EXPECT_EQ(done.kind, MeasureCheck::Kind::Close);
        EXPECT_FALSE(done.failure);
        ASSERT_EQ(caught.lines.size(), later_frames ? 3u : 2u);
        EXPECT_TRUE(caught.lines[0].starts_with("first frame: ")) << caught.lines[0];
        EXPECT_TRUE(caught.lines[1].starts_with("idle with the demo, 3 s after the first frame: ")) << caught.lines[1];
        // print_line adds the line feed, so each caught line ends with it.
        EXPECT_TRUE(caught.lines[1].ends_with(" MB\n")) << caught.lines[1];
        if (later_frames) {
            EXPECT_EQ(caught.lines[2], "frames: 2 drawn, 5.00 ms each on average, 7.50 ms the slowest\n");
        }
    }
}

TEST(StartMeasurement, WatchdogEndsARunWithoutAFrameOnly) {
    // end_process is a plain function pointer, so the counting lambdas can have no captures and
    // count into this static, which is reset at the start of the test.
    static std::atomic<int> ended{0};
    ended = 0;
    auto shown = std::make_shared<std::atomic<bool>>(true);
    auto never = std::make_shared<std::atomic<bool>>(false);
    // Both use the default start_thread, so these are real detached threads, each waiting 10 ms.
    const MeasureJob seen = start_measure_watch(shown, std::chrono::milliseconds(10), [] { ++ended; });
    const MeasureJob stuck = start_measure_watch(never, std::chrono::milliseconds(10), [] { ++ended; });
    EXPECT_EQ(seen.process->label().message, "measure-watch");
    EXPECT_FALSE(seen.process->flags().listed);
    // Both watchdogs answer in the tests, where ending the process is only
    // counted; the one that saw a frame did not try to end it.
    for (const MeasureJob* job : {&seen, &stuck}) {
        std::optional<MeasureAnswer> answer;
        // Polls until the channel leaves Waiting; an actual answer must arrive, not a Gone sender.
        while (job->answer->try_take(answer) == OneAnswer<MeasureAnswer>::State::Waiting)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->has_value());
        while (!job->process->ended()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(job->process->outcome(), std::nullopt);
    }
    // Only the watchdog whose flag stayed false called end_process.
    EXPECT_EQ(ended.load(), 1);
}

TEST(StartMeasurement, WithoutAThreadTheWatchdogAnswersItsFailureAndTheRunGoesOn) {
    // The thread starter throws as a system with no threads would, and end_process aborts, so any
    // call to it fails the test.
    const MeasureJob job = start_measure_watch(
        std::make_shared<std::atomic<bool>>(false), std::chrono::milliseconds(10), [] { std::abort(); },
        [](std::function<void()>) {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        });
    const std::string text =
        "no thread to run it on: " + std::make_error_code(std::errc::resource_unavailable_try_again).message();
    std::optional<MeasureAnswer> answer;
    // The failure answer is sent before start_measure_watch returns, so no polling is needed.
    ASSERT_EQ(job.answer->try_take(answer), OneAnswer<MeasureAnswer>::State::Answered);
    ASSERT_FALSE(answer->has_value());
    EXPECT_EQ(answer->error(), text);
    EXPECT_TRUE(job.process->ended());
    EXPECT_EQ(job.process->outcome(), text);
}

TEST(MemoryInUse, ReadsTheResidentPagesOfStatm) {
    struct Case {
        std::string_view text;
        std::optional<std::uint64_t> bytes;
    };
    // 250 × 4096 = 1,024,000 and 7 × 4096 = 28,672; a non-digit, a missing second field, a minus
    // sign, a count past 64 bits and a count whose byte total overflows all give nothing.
    for (const auto& c : {Case{"1000 250 30 4 0 70 0\n", 1'024'000}, Case{"1 +7", 28'672}, Case{"1 25x 3", {}},
                          Case{"1", {}}, Case{"1 -3", {}}, Case{"1 99999999999999999999", {}},
                          Case{"1 9007199254740993", {}}})
        EXPECT_EQ(memory_from_statm(c.text), c.bytes) << c.text;
    // Reads this test process's own statm, which must give a resident size above zero.
    auto own = memory_in_use();
    ASSERT_TRUE(own);
    EXPECT_GT(*own, 0u);
}

TEST(InterfaceScale, CountsOnlyOnItsStepsFromPointNineToOnePointFive) {
    struct Case {
        double setting;
        double effective;
    };
    // Settings on the steps between 0.9 and 1.5 are kept; off-step, out-of-range and NaN settings
    // count as 1.0.
    for (auto c : {Case{1.25, 1.25}, Case{0.9, 0.9}, Case{1.5, 1.5}, Case{1.0, 1.0}, Case{1.27, 1.0},
                   Case{1.6, 1.0}, Case{0.85, 1.0}, Case{std::nan(""), 1.0}})
        EXPECT_DOUBLE_EQ(effective_interface_scale(c.setting), c.effective) << c.setting;
    // As the settings store it, a 32-bit float.
    const std::pair<float, float> stored[] = {
        {1.23f, 1.0f},     {1.25f, 1.25f},   {0.9f, 0.9f},         {1.5f, 1.5f},
        {1.5000001f, 1.5000001f}, {1.55f, 1.0f}, {0.85f, 1.0f}, {1.25004f, 1.25004f},
        {1.2505f, 1.0f},   {1.252f, 1.0f},   {std::numeric_limits<float>::infinity(), 1.0f},
    };
    // Stored floats a hair off a step, such as 1.5000001f or 1.25004f, are kept as they are, while
    // ones further off and infinity count as 1.0.
    for (const auto& [setting, shown] : stored)
        EXPECT_EQ(static_cast<float>(effective_interface_scale(setting)), shown) << setting;
    // The expectations read as the first argument times the effective scale of the second: 2.0 ×
    // 1.25 gives 2.5, 1.27 counts as 1.0, and a zero or NaN first argument gives 1.0.
    EXPECT_DOUBLE_EQ(scale_in_force(2.0, 1.25), 2.5);
    EXPECT_DOUBLE_EQ(scale_in_force(2.0, 1.27), 2.0);
    EXPECT_DOUBLE_EQ(scale_in_force(0.0, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(scale_in_force(std::nan(""), 1.0), 1.0);
}

}  // namespace morvalet::graphics
