/*
 * Tests how process_block splits blocks, where automation is read along the 32-frame grid, and how
 * loop wraps and locates renew values. They also cover the volume, pan and default rules of
 * apply_automation, value_at's interpolation, and the rate-derived constants of Engine. The
 * fixture's recording instrument logs each render call's length, its end-of-block flag and every
 * parameter set, and most checks compare those logs.
 */
#include "engine/block.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/engine_for_tests.hpp"
#include "engine/messages.hpp"
#include "playback/plan/plan.hpp"
#include "units/rational.hpp"

namespace morvalet::engine {
namespace {

using testing::RecordingInstrument;

struct Fixture {
    // 48000 Hz with a largest block of 2048 frames.
    Engine engine{48000, 2048};
    // A non-owning pointer into the kernel that the installed track owns, kept so the test can
    // read its logs after the move.
    RecordingInstrument* instrument = nullptr;

    Fixture() {
        auto kernel = std::make_unique<RecordingInstrument>();
        instrument = kernel.get();
        kernel->level = 0.5f;
        std::vector<EngineTrack> tracks;
        tracks.push_back(testing::make_track(7, std::move(kernel)));
        testing::install_tracks(engine, std::move(tracks));
        // The lane's value is the song position in frames, so each applied
        // value tells where automation was read.
        engine.automation.push_back({std::nullopt,
                                     AutomationKind::instrument_parameter,
                                     0,
                                     0,
                                     {{0.0, 0.0}, {1000.0, 24'000'000.0}},
                                     9});
    }

    void render(std::size_t n) {
        std::vector<float> left(n), right(n);
        // The status must hold a value; a refused block stops the test here.
        ASSERT_TRUE(process_block(engine, left, right).has_value());
    }
};

TEST(ProcessBlock, RefusesUnequalOrOversizedBuffers) {
    Engine engine(48000, 2048);
    std::vector<float> big(2049), left(256), right(255);
    // Both spans are equal in length, so the size check is the one that fails.
    const auto too_large = process_block(engine, big, big);
    ASSERT_FALSE(too_large.has_value());
    EXPECT_EQ(too_large.error(), BlockError(block_error::TooLarge{2049, 2048}));
    EXPECT_EQ(describe(too_large.error()),
              "a block of 2049 frames is larger than the largest block of 2048");
    const auto unequal = process_block(engine, left, right);
    ASSERT_FALSE(unequal.has_value());
    EXPECT_EQ(unequal.error(), BlockError(block_error::UnequalLengths{256, 255}));
    // Refused blocks render nothing, so the engine's rendered frame count stays at 0.
    EXPECT_EQ(engine.frames_rendered, 0);
}

TEST(ProcessBlock, PlayingWithAutomationCutsAtMultiplesOf32) {
    for (const bool resync : {false, true}) {
        Fixture f;
        testing::start_playing(f.engine, 100.0 / 24000.0);  // frame 100
        f.engine.automation_resync = resync;
        f.render(256);
        EXPECT_EQ(f.instrument->calls,
                  (std::vector<std::size_t>{28, 32, 32, 32, 32, 32, 32, 32, 4}));
        std::vector<double> read_at;
        for (const auto& set : f.instrument->parameters) read_at.push_back(std::round(set.value));
        // Without a resync, the first read happens at the grid point 128. The block ends at 100 +
        // 256 = 356.
        std::vector<double> expected{128, 160, 192, 224, 256, 288, 320, 352};
        // A resync reads at the 32-frame step the block starts in.
        if (resync) expected.insert(expected.begin(), 96);
        EXPECT_EQ(read_at, expected) << resync;
        EXPECT_EQ(current_frame(f.engine), 356);
        // Only the block's last stretch ends it.
        EXPECT_EQ(f.instrument->ends,
                  (std::vector<bool>{false, false, false, false, false, false, false, false, true}));
        // Where playback starts the values are given anew, on the grid only
        // set.
        for (std::size_t i = 0; i < f.instrument->parameters.size(); ++i)
            EXPECT_EQ(f.instrument->parameters[i].renewed, resync && i == 0) << resync << " " << i;
    }
}

// After a locate the first value read is given anew, so that a device that
// drifted from it (a plug-in's own knob) takes the song's value again.
TEST(ProcessBlock, ALocateGivesTheValuesAnew) {
    Fixture f;
    testing::start_playing(f.engine, 0.0);
    f.render(64);
    (void)apply_message(f.engine, message::Locate{units::RationalParts{1, 1}});
    f.render(64);
    std::vector<std::pair<double, bool>> sets;
    for (const auto& set : f.instrument->parameters) sets.emplace_back(std::round(set.value), set.renewed);
    // Each render of 64 frames from a grid point reads twice; the first read after the start and
    // after the locate is renewed.
    EXPECT_EQ(sets, (std::vector<std::pair<double, bool>>{{0, true}, {32, false}, {24000, true}, {24032, false}}));
}

TEST(ProcessBlock, WithoutAutomationOrWhenStoppedABlockRendersAtOnce) {
    Fixture f;
    // With the transport stopped, the lane is ignored even though it exists.
    f.render(256);  // stopped
    f.engine.automation.clear();
    testing::start_playing(f.engine, 100.0 / 24000.0);
    f.render(256);
    EXPECT_EQ(f.instrument->calls, (std::vector<std::size_t>{256, 256}));
}

TEST(ProcessBlock, ASubBlockEndsAtTheLoopEndAndAutomationFollowsTheWrap) {
    Fixture f;
    f.engine.timeline.loop_on = true;
    f.engine.timeline.loop_start = 0.0;
    f.engine.timeline.loop_end = 4.0;                                      // frame 96000
    testing::start_playing(f.engine, 96000.0 / 24000.0 - 50.0 / 24000.0);  // 95950
    f.engine.automation_resync = false;
    f.render(128);
    // 95950 is 14 past a multiple of 32: 18 frames, then 32 to the loop end
    // at 96000, then the song continues from frame 0.
    EXPECT_EQ(f.instrument->calls, (std::vector<std::size_t>{18, 32, 32, 32, 14}));
    std::vector<double> read_at;
    for (const auto& set : f.instrument->parameters) read_at.push_back(std::round(set.value));
    // After the wrap, the frame 0 read is renewed and the reads at 32 and 64 are plain sets.
    EXPECT_EQ(read_at, (std::vector<double>{95968, 0, 32, 64}));
    EXPECT_EQ(current_frame(f.engine), 78);
}

TEST(Automation, VolumeAndPanLanes) {
    struct Case {
        AutomationKind kind;
        double value;
        float gain;
        float pan;
    };
    // The cases cover -60 dB (silent), just above it (nonzero), NaN (silent), an out-of-range pan
    // (ignored) and a pan of exactly -1 (accepted).
    const Case cases[] = {
        {AutomationKind::track_volume, -60.0, 0.0f, 0.25f},
        {AutomationKind::track_volume, -59.9, static_cast<float>(std::pow(10.0, -59.9 / 20)),
         0.25f},
        {AutomationKind::track_volume, std::nan(""), 0.0f, 0.25f},
        {AutomationKind::track_pan, 1.5, 1.0f, 0.25f},
        {AutomationKind::track_pan, -1.0, 1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        Engine engine(48000, 256);
        std::vector<EngineTrack> tracks;
        // The track starts at gain 1.0 and pan 0.25, so an ignored lane leaves exactly these
        // values.
        tracks.push_back(testing::make_track(1, nullptr, {}, 1.0f, 0.25f));
        testing::install_tracks(engine, std::move(tracks));
        engine.automation.push_back({std::nullopt, c.kind, 0, 0, {{0.0, c.value}}, 0});
        // Beat 3 lies past the lane's only point, so the point's value is held.
        apply_automation(engine, true, 3.0);
        EXPECT_EQ(engine.tracks[0].gain, c.gain) << c.value;
        EXPECT_EQ(engine.tracks[0].pan, c.pan) << c.value;
        // The ramps must aim at the gains that track_gains gives for the resulting gain and pan.
        const PanGains targets = track_gains(c.gain, c.pan, true);
        EXPECT_EQ(engine.tracks[0].left.target(), targets.left);
        EXPECT_EQ(engine.tracks[0].right.target(), targets.right);
    }
}

TEST(Automation, StoppedOnlyDefaultsApplyAndMasterVolumeRamps) {
    Engine engine(48000, 256);
    engine.automation.push_back({-6.0, AutomationKind::master_volume, 0, 0, {{0.0, 0.0}}, 0});
    engine.automation.push_back(
        {std::nullopt, AutomationKind::track_volume, 5, 0, {{0.0, 0.0}}, 0});
    apply_automation(engine, false, 2.0);
    EXPECT_FLOAT_EQ(engine.master_gain.target(), static_cast<float>(std::pow(10.0, -6.0 / 20)));
    // 480 frames is 10 ms at 48000 Hz, the length of the master gain ramp.
    EXPECT_EQ(engine.master_gain.remaining(), 480u);
}

TEST(Automation, ValueAtFollowsThePoints) {
    // The two points at 2.0 make a step from 20 to 30.
    const std::vector<AutomationPoint> points{{1.0, 10.0}, {2.0, 20.0}, {2.0, 30.0}, {4.0, 10.0}};
    struct Case {
        double position;
        double value;
    };
    for (const Case& c :
         {Case{0.0, 10.0}, Case{1.5, 15.0}, Case{2.0, 30.0}, Case{3.0, 20.0}, Case{9.0, 10.0}}) {
        EXPECT_DOUBLE_EQ(value_at(points, c.position), c.value) << c.position;
    }
    EXPECT_EQ(value_at({}, 1.0), 0.0);
}

}  // namespace
}  // namespace morvalet::engine

namespace morvalet::engine {
namespace {

// Checks constants derived from the sample rate and the engine's initial state.
TEST(EngineConstruction, ConstantsFollowTheRate) {
    struct Case {
        std::uint32_t rate;
        std::uint64_t snapshot;
        std::uint64_t fade;
        std::uint32_t master_ramp;
    };
    for (const Case& c :
         {Case{48000, 768, 144, 480}, Case{44100, 706, 132, 441}, Case{100, 2, 1, 1}}) {
        Engine engine(c.rate, 256);
        EXPECT_EQ(engine.snapshot_interval, c.snapshot) << c.rate;
        EXPECT_EQ(engine.stop_fade_length, c.fade) << c.rate;
        EXPECT_EQ(engine.master_gain.length(), c.master_ramp) << c.rate;
        // The click's decay is a per-frame factor with a 12 ms time constant.
        EXPECT_DOUBLE_EQ(engine.click.decay, std::exp(-1.0 / (0.012 * c.rate)));
        EXPECT_EQ(engine.note_context.noise_state, 0x9E3779B9u);
        EXPECT_EQ(engine.timeline.segments.size(), 1u);
        EXPECT_EQ(engine.routing.steps.size(), 1u);  // the master alone
    }
}

}  // namespace
}  // namespace morvalet::engine
