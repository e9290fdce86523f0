#include "engine/read_meters.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "dsp/analysis/loudness.hpp"
#include "engine/block.hpp"
#include "engine/build_state.hpp"
#include "engine/messages.hpp"
#include "engine/plan_for_tests.hpp"

namespace morvalet::engine {
namespace read_meters_test {

using namespace std::chrono_literals;
using testing::level_instrument;
using testing::test_effect;
using testing::track_plan;

constexpr std::uint32_t rate = 48000;
constexpr float minus_infinity = -std::numeric_limits<float>::infinity();

void install(Engine& engine, plan::PlaybackPlan plan) {
    (void)apply_message(engine, message::InstallState{routing::build_engine_state(
                              std::move(plan), engine.sample_rate, engine.largest_block)});
    (void)apply_message(engine, message::Play{{0, 1}});
}

// Renders `blocks` blocks of `frames` and gives the last snapshot read.
const MeterSnapshot* render(Engine& engine, int blocks, std::size_t frames) {
    std::vector<float> left(frames), right(frames);
    const MeterSnapshot* last = nullptr;
    for (int i = 0; i < blocks; ++i) {
        EXPECT_TRUE(process_block(engine, left, right).has_value());
        if (const MeterSnapshot* snapshot = read_meters(engine)) last = snapshot;
    }
    return last;
}

TEST(SpectrumBands, SpanTheBinsAroundEachCentre) {
    const BandTable bands = band_table(48000, 4096);
    EXPECT_EQ(bands[0], (std::pair<std::uint32_t, std::uint32_t>{2, 2}));
    // 20 kHz is bin 1706.7; its half steps lie at 1645.7 and 1769.8.
    EXPECT_EQ(bands[95], (std::pair<std::uint32_t, std::uint32_t>{1646, 1770}));
    for (std::size_t i = 0; i < spectrum_bands; ++i) {
        EXPECT_LE(bands[i].first, bands[i].second) << i;
        EXPECT_LE(bands[i].second, 2048u) << i;
        if (i > 0) {
            EXPECT_GE(bands[i].first, bands[i - 1].first) << i;
        }
    }
    // Above the highest bin a band falls back to bin 0.
    EXPECT_EQ(band_table(8000, 4096)[95], (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
    const SpectrumAnalyser analyser = new_spectrum_analyser(48000);
    ASSERT_TRUE(analyser.analyser.has_value());
    EXPECT_EQ(analyser.bands, bands);
}

TEST(ReadMeters, PeaksPositionMetersAndClipsEverySixteenMilliseconds) {
    Engine engine(rate, 256);
    plan::PlaybackPlan plan;
    plan.tracks.push_back(track_plan(7, level_instrument(0.1f), {test_effect({.meter = -3.0f})}));
    plan.tracks.push_back(track_plan(9, level_instrument(0.3f)));
    plan.master_chain = {test_effect({.meter = 2.0f})};
    install(engine, std::move(plan));

    // 768 frames make a snapshot: every third block of 256.
    std::vector<float> left(256), right(256);
    for (int call = 1; call <= 6; ++call) {
        ASSERT_TRUE(process_block(engine, left, right).has_value());
        EXPECT_EQ(read_meters(engine) != nullptr, call % 3 == 0) << call;
    }
    const MeterSnapshot& snapshot = engine.snapshot;
    ASSERT_EQ(snapshot.track_peaks.size(), 2u);
    EXPECT_EQ(snapshot.track_peaks[0].track, 7u);
    EXPECT_FLOAT_EQ(snapshot.track_peaks[0].left, 0.1f);
    EXPECT_FLOAT_EQ(snapshot.track_peaks[1].right, 0.3f);
    EXPECT_FLOAT_EQ(snapshot.master_peak_left, 0.4f);
    EXPECT_EQ(snapshot.frames, 1536);
    EXPECT_DOUBLE_EQ(snapshot.position, 1536.0 * 2.0 / rate);  // 120 beats per minute
    EXPECT_TRUE(snapshot.playing);
    EXPECT_EQ(snapshot.clips, 0u);
    ASSERT_EQ(snapshot.meters.size(), 2u);
    EXPECT_EQ(snapshot.meters[0].value, -3.0f);
    EXPECT_EQ(snapshot.meters[1].value, 2.0f);
    EXPECT_EQ(snapshot.selection.kind, -1);
    for (float level : snapshot.device_spectrum) EXPECT_EQ(level, -120.0f);

    // Peaks restart at every snapshot; the clip count runs on.
    auto& first = static_cast<testing::RecordingInstrument&>(*engine.tracks[0].instrument);
    auto& second = static_cast<testing::RecordingInstrument&>(*engine.tracks[1].instrument);
    first.level = 0.6f;
    second.level = 0.6f;
    ASSERT_NE(render(engine, 3, 256), nullptr);
    EXPECT_EQ(snapshot.clips, 1u);
    first.level = 0.0f;
    second.level = 0.05f;
    ASSERT_NE(render(engine, 3, 256), nullptr);
    EXPECT_EQ(snapshot.track_peaks[0].left, 0.0f);
    EXPECT_FLOAT_EQ(snapshot.track_peaks[1].left, 0.05f);
    EXPECT_FLOAT_EQ(snapshot.master_peak_right, 0.05f);
    EXPECT_EQ(snapshot.clips, 1u);

    // A request that names no kernel reads 0.
    engine.snapshot.meters.push_back({MeteredKind::track_device, 99, 0, 5.0f});
    engine.snapshot.meters.push_back({MeteredKind::master_device, 0, 3, 5.0f});
    ASSERT_NE(render(engine, 3, 256), nullptr);
    EXPECT_EQ(snapshot.meters[2].value, 0.0f);
    EXPECT_EQ(snapshot.meters[3].value, 0.0f);
}

TEST(ReadMeters, LoudnessAndSpectrumOfASine) {
    Engine engine(rate, 1024);
    plan::PlaybackPlan plan;
    plan.tracks.push_back(track_plan(1, testing::sine_instrument(1000.0, 0.5f, rate)));
    plan.master_chain = {test_effect()};
    install(engine, std::move(plan));
    (void)apply_message(engine, message::SelectMeterSource{{2, 0, 0}});

    // 3.2 seconds: the short-term window is full.
    const MeterSnapshot* snapshot = render(engine, 150, 1024);
    ASSERT_NE(snapshot, nullptr);

    // The same sine measured on its own.
    loudness::Meter meter(rate);
    testing::SineInstrument sine(1000.0, 0.5f, rate);
    std::vector<float> left(1024), right(1024);
    devices::EventContext context;
    for (int i = 0; i < 150; ++i) {
        devices::ProcessContext process{left, right, {}, context, std::nullopt};
        sine.process(process);
        meter.process(left, right);
    }
    EXPECT_NEAR(snapshot->momentary, loudness::momentary_loudness(meter), 1e-3);
    EXPECT_NEAR(snapshot->short_term, loudness::short_term_loudness(meter), 1e-3);
    EXPECT_NEAR(snapshot->integrated, loudness::integrated_loudness(meter), 1e-3);
    // A sine of half full scale on both channels is -6.02 LUFS with a true
    // peak of -6.02 dB.
    EXPECT_NEAR(snapshot->momentary, -6.02, 0.1);
    EXPECT_NEAR(snapshot->integrated, -6.02, 0.1);
    EXPECT_NEAR(snapshot->peak, -6.02, 0.1);

    // The loudest band holds 1 kHz (bin 85.3); 20 Hz lies far below it.
    const BandTable bands = band_table(rate, 4096);
    for (const SpectrumLevels* levels : {&snapshot->master_spectrum, &snapshot->device_spectrum}) {
        const auto loudest = std::max_element(levels->begin(), levels->end()) - levels->begin();
        EXPECT_LE(bands[loudest].first, 85u);
        EXPECT_GE(bands[loudest].second, 85u);
        EXPECT_GT((*levels)[loudest], -12.0f);
        EXPECT_LT((*levels)[0], (*levels)[loudest] - 60.0f);
    }
    EXPECT_EQ(snapshot->selection.kind, 2);
}

TEST(ReadMeters, SilenceHasNoLoudness) {
    Engine engine(rate, 1024);
    install(engine, plan::PlaybackPlan{});
    const MeterSnapshot* snapshot = render(engine, 40, 1024);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->momentary, minus_infinity);
    EXPECT_EQ(snapshot->short_term, minus_infinity);
    EXPECT_EQ(snapshot->integrated, minus_infinity);
    EXPECT_EQ(snapshot->peak, minus_infinity);
    for (float level : snapshot->master_spectrum) EXPECT_EQ(level, -120.0f);
}

// A clock that moves by `clock_tick` at every read, so that every device
// call measures exactly one tick, whatever the machine is doing.
std::chrono::nanoseconds clock_now{0};
std::chrono::nanoseconds clock_tick{0};
std::chrono::nanoseconds ticking_clock() noexcept {
    clock_now += clock_tick;
    return clock_now;
}

TEST(ReadMeters, LoadsAddReportedTimeToMeasuredTime) {
    // One instrument, one effect reporting 2 ms of its own, one master
    // effect reporting 1 ms; 768 frames at 48 kHz are 16 ms, and the time
    // starts again at each snapshot.
    struct Case {
        std::chrono::nanoseconds tick;
        float instrument, effect, master;
    };
    const Case cases[] = {
        {2ms, 0.125f, 0.25f, 0.1875f},
        {0ms, 0.0f, 0.125f, 0.0625f},
        // Backwards: the measured part counts as 0, the reported part stays.
        {-3ms, 0.0f, 0.125f, 0.0625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick.count());
        Engine engine(rate, 1024);
        engine.device_clock = ticking_clock;
        clock_tick = c.tick;
        plan::PlaybackPlan plan;
        plan.tracks.push_back(
            track_plan(3, level_instrument(0.1f), {test_effect({.reported = 2ms})}));
        plan.master_chain = {test_effect({.reported = 1ms})};
        install(engine, std::move(plan));
        for (int round = 0; round < 2; ++round) {
            const MeterSnapshot* snapshot = render(engine, 1, 768);
            ASSERT_NE(snapshot, nullptr);
            ASSERT_EQ(snapshot->loads.size(), 3u);
            EXPECT_FLOAT_EQ(snapshot->loads[0].value, c.instrument);
            EXPECT_FLOAT_EQ(snapshot->loads[1].value, c.effect);
            EXPECT_FLOAT_EQ(snapshot->loads[2].value, c.master);
        }
    }
}

}  // namespace
}  // namespace morvalet::engine
