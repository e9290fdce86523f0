#include "engine/timeline.hpp"

#include <gtest/gtest.h>

#include "playback/plan/plan.hpp"
#include "units/rational.hpp"

namespace morvalet::engine {
namespace {

using rational::exact;

plan::PlaybackPlan plan_at(double tempo) {
    plan::PlaybackPlan plan;
    plan.tempo = tempo;
    return plan;
}

TEST(TempoSegments, ChangesBeforeOrAtThePreviousOneAreIgnored) {
    plan::PlaybackPlan plan = plan_at(120.0);
    plan.tempo_changes = {
        {exact(4, 1), 60.0}, {exact(2, 1), 90.0}, {exact(4, 1), 240.0}, {exact(8, 1), 240.0}};
    const TimelineState timeline = build_tempo_segments(plan, 48000, 2048);
    ASSERT_EQ(timeline.segments.size(), 3u);
    EXPECT_DOUBLE_EQ(timeline.segments[1].start, 4.0);
    EXPECT_DOUBLE_EQ(timeline.segments[1].start_frame, 96000.0);
    EXPECT_DOUBLE_EQ(timeline.segments[1].beats_per_frame, 1.0 / 48000.0);
    // Four beats at 60 after frame 96000.
    EXPECT_DOUBLE_EQ(timeline.segments[2].start_frame, 96000.0 + 4 * 48000.0);
    EXPECT_EQ(frame_at(timeline.segments, 6.0), 96000 + 2 * 48000);
    EXPECT_DOUBLE_EQ(position_at_frame(timeline.segments, 96000.0 + 24000.0), 4.5);
    // Before the first segment the first one still holds.
    EXPECT_EQ(frame_at(timeline.segments, -1.0), -24000);
}

TEST(TempoSegments, FramesBetweenPositions) {
    const TimelineState timeline = build_tempo_segments(plan_at(120.0), 48000, 2048);
    EXPECT_EQ(frames_between(timeline.segments, exact(0, 1), exact(4, 1)), 96000u);
    EXPECT_EQ(frames_between(timeline.segments, exact(4, 1), exact(2, 1)), 0u);
    // A third of a beat is 8000 frames exactly; a 48001st rounds to 1.
    EXPECT_EQ(frames_between(timeline.segments, exact(0, 1), exact(1, 3)), 8000u);
    EXPECT_EQ(frames_between(timeline.segments, exact(0, 1), exact(1, 48001)), 0u);
}

TEST(TempoSegments, AShortLoopIsOff) {
    // 68 frames is the shortest loop for blocks of 2048: 24000 frames per beat.
    struct Case {
        std::int64_t end_in_frames;
        bool on;
    };
    for (const Case& c : {Case{67, false}, Case{68, true}, Case{96000, true}}) {
        plan::PlaybackPlan plan = plan_at(120.0);
        plan.loop =
            plan::LoopRange{exact(1, 1), rational::add(exact(1, 1), exact(c.end_in_frames, 24000))};
        const TimelineState timeline = build_tempo_segments(plan, 48000, 2048);
        EXPECT_EQ(timeline.loop_on, c.on) << c.end_in_frames;
    }
}

TEST(TempoSegments, MetreAndUnusableTempos) {
    plan::PlaybackPlan plan = plan_at(0.0);
    plan.beat_unit = 2;
    plan.beats_per_bar = 6;
    plan.tempo_changes = {{exact(1, 1), -5.0}};
    const TimelineState timeline = build_tempo_segments(plan, 48000, 2048);
    EXPECT_DOUBLE_EQ(timeline.beat_length, 0.5);
    EXPECT_EQ(timeline.beats_per_bar, 6);
    // A tempo the engine cannot divide by falls back to 120 or is skipped.
    ASSERT_EQ(timeline.segments.size(), 1u);
    EXPECT_DOUBLE_EQ(timeline.segments[0].beats_per_frame, 2.0 / 48000.0);
}

}  // namespace
}  // namespace morvalet::engine
