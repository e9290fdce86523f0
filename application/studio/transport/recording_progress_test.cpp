/*
 * Tests loop-wrap following, the take overview, the note take's clock and the handling of a lost
 * input against a studio with an open fake output. record_frames feeds the fake input stream and
 * waits until the take's writer has grown by exactly that many frames, so peak counts can be
 * checked right after. Most tests set the engine's report by hand through the output's snapshot
 * rather than rendering audio.
 */
#include "application/studio/transport/recording_progress.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <span>
#include <thread>
#include <vector>

#include "application/studio/record/request_song_for_tests.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/transport/transport_fixture_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"

namespace morvalet::studio {
namespace recording_progress_test {

using namespace std::chrono_literals;
using request_testing::track_named;
using testing::StudioWithOutput;

// Planar channels of captured input, as an input stream hands them over.
struct Captured {
    // Two channels of `frames` samples, all at `level`; the views point into `channels`, which is
    // never resized after this loop, so the spans stay valid.
    Captured(std::size_t frames, float level) : channels(2, std::vector<float>(frames, level)) {
        for (const auto& channel : channels) views.emplace_back(channel);
    }
    std::vector<std::vector<float>> channels;
    std::vector<std::span<const float>> views;
};

// Captures `frames` on the open input and waits until the take's writer
// has them.
void record_frames(StudioWithOutput& t, std::size_t frames, float level) {
    Captured captured(frames, level);
    // The writer's frame count is polled below until it has grown by `frames`.
    t.fixture.devices->open_input_stream()->capture_chunk(captured.views);
    const auto target = takes::frames_written(t.studio->audio_take->writer) + frames;
    base::testing::eventually([&] { return takes::frames_written(t.studio->audio_take->writer) >= target; });
    // Exactly the target, so a writer holding more than it was given fails here.
    ASSERT_EQ(takes::frames_written(t.studio->audio_take->writer), target);
}

TEST(LoopWrap, TheReportedPositionOnTheTickGridBecomesThePreviousPosition) {
    StudioWithOutput t;
    Studio& studio = *t.studio;
    auto& report = studio.output->output->snapshot;
    report.playing = true;
    struct Case {
        double reported;
        std::optional<units::Rational> previous;
    };
    // Each case starts from this position, and a rejected report leaves it in place.
    const std::optional<units::Rational> kept = rational::exact(5, 1);
    // At 960 ticks a beat 1.0005 goes down to one beat and 1.00053 up to 961/960; 10'000'000 is
    // still within reach and 10'000'001 is not, while negative, NaN and infinite reports are kept
    // out too.
    const std::vector<Case> cases{
        {1.0005, rational::exact(1, 1)},        // 960.48 ticks
        {1.00053, rational::exact(961, 960)},   // 960.5088 ticks
        {2.0 + 1.0 / 1920, rational::exact(1921, 960)},  // a half tick goes up
        {0.0, units::Rational()},
        {10'000'000.0, rational::exact(10'000'000, 1)},
        {10'000'001.0, kept},
        {-0.25, kept},
        {std::numeric_limits<double>::quiet_NaN(), kept},
        {std::numeric_limits<double>::infinity(), kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        studio.previous_position = kept;
        report.position = c.reported;
        // Following the loop never asks for a redraw.
        EXPECT_FALSE(studio.follow_loop_wrap());
        EXPECT_EQ(studio.previous_position, c.previous);
    }
}

TEST(LoopWrap, AWrapIsSeenOnlyBetweenTwoPassesOfOnePlaying) {
    StudioWithOutput t;
    Studio& studio = *t.studio;
    ASSERT_TRUE(studio.apply_edit(command::edit::SetLoop{{rational::exact(0, 1), rational::exact(8, 1)}}));
    ASSERT_TRUE(studio.song()->loop_enabled);
    auto& report = studio.output->output->snapshot;
    report.playing = true;
    // Two forward passes inside the loop from 0 to 8: no wrap.
    for (const double position : {6.0, 7.5}) {
        report.position = position;
        studio.follow_loop_wrap();
    }
    EXPECT_FALSE(studio.playhead_wrapped);
    // Going from 7.5 back to 0.25 inside the loop counts as a wrap.
    report.position = 0.25;
    studio.follow_loop_wrap();
    EXPECT_TRUE(studio.playhead_wrapped);

    // Stopping forgets the position: the first pass of the next playing
    // has nothing to compare with.
    studio.handle_transport_request({TransportRequest::Stop{}});
    report.playing = false;
    report.position = 7.5;
    // Set by hand so that the reset checked below comes from the not-playing pass, not from Stop.
    studio.previous_position = rational::exact(15, 2);
    studio.follow_loop_wrap();
    EXPECT_FALSE(studio.previous_position);
    studio.handle_transport_request({TransportRequest::Play{}});
    report.playing = true;
    report.position = 0.5;
    // 0.5 after a stop and play is stored, but is not seen as a wrap from 7.5.
    studio.follow_loop_wrap();
    EXPECT_FALSE(studio.playhead_wrapped);
    EXPECT_EQ(studio.previous_position, rational::exact(1, 2));
}

TEST(TakeOverview, BucketsOfAbout200ASecond) {
    struct Case {
        std::uint32_t rate;
        std::uint32_t bucket;
        double per_second;
    };
    // 44100 ÷ 200 truncates to 220, which gives about 200.45 peaks a second; 100 ÷ 200 is 0 and is
    // raised to one sample a bucket, so the peak rate equals the sample rate.
    for (const Case& c : std::vector<Case>{{48000, 240, 200.0}, {44100, 220, 44100.0 / 220}, {100, 1, 100.0}}) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(samples_per_bucket(c.rate), c.bucket);
        StudioWithOutput t;
        Studio& studio = *t.studio;
        t.fixture.devices->input_rates = {c.rate};
        studio.armed_track = track_named(studio, "Voice");
        studio.handle_transport_request({TransportRequest::Play{}});
        ASSERT_TRUE(studio.audio_take);
        // The first pass only creates the overview and has no peaks yet, so it returns false.
        EXPECT_FALSE(studio.follow_take_overview()) << "no peaks yet";
        ASSERT_TRUE(studio.take_overview);
        EXPECT_EQ(studio.take_overview->rate, c.rate);
        EXPECT_DOUBLE_EQ(studio.take_overview->peaks_per_second, c.per_second);
        EXPECT_EQ(studio.take_overview->track, *studio.armed_track);
    }
}

TEST(TakeOverview, GrowsByTheNewPeaksAndGoesWithTheTake) {
    StudioWithOutput t;
    Studio& studio = *t.studio;
    studio.armed_track = track_named(studio, "Voice");
    studio.handle_transport_request({TransportRequest::Play{}});
    ASSERT_TRUE(studio.audio_take);
    // 5 ms and 2 ms, which stream_latency turns into seconds.
    t.fixture.devices->open_output_stream()->status->latency_ns = 5'000'000;
    t.fixture.devices->open_input_stream()->status->latency_ns = 2'000'000;

    struct Allowance {
        double count_in;
        double latency;
    };
    // 0.005 + 0.002 + max(-1, 0) gives 0.007, and with a 0.5 s count-in the sum is 0.507.
    for (const Allowance& a : std::vector<Allowance>{{-1.0, 0.007}, {0.5, 0.507}}) {
        SCOPED_TRACE(a.count_in);
        studio.audio_take->count_in_seconds = a.count_in;
        studio.follow_take_overview();
        EXPECT_DOUBLE_EQ(studio.take_overview->latency, a.latency);
    }

    record_frames(t, 480, 0.5f);
    EXPECT_TRUE(studio.follow_take_overview());
    // 480 frames make two peaks and 240 more make a third, so a bucket here holds 240 frames.
    ASSERT_EQ(studio.take_overview->peaks.size(), 2u);
    // A constant level shows as a peak reaching from zero to that level.
    EXPECT_EQ(studio.take_overview->peaks[1], (takes::Peak{0.0f, 0.5f}));
    EXPECT_FALSE(studio.follow_take_overview()) << "nothing new, no redraw";
    record_frames(t, 240, -0.25f);
    EXPECT_TRUE(studio.follow_take_overview());
    ASSERT_EQ(studio.take_overview->peaks.size(), 3u);
    EXPECT_EQ(studio.take_overview->peaks[2], (takes::Peak{-0.25f, 0.0f}));

    // Stopping finishes the take; the next pass drops the overview and returns true, and the pass
    // after that has nothing to drop.
    studio.handle_transport_request({TransportRequest::Stop{}});
    ASSERT_FALSE(studio.audio_take);
    EXPECT_TRUE(studio.follow_take_overview());
    EXPECT_FALSE(studio.take_overview);
    EXPECT_FALSE(studio.follow_take_overview());
}

TEST(NoteTake, FollowsThePlayingPositionThroughTheLoop) {
    StudioWithOutput t;
    Studio& studio = *t.studio;
    ASSERT_TRUE(studio.apply_edit(command::edit::SetLoop{{rational::exact(0, 1), rational::exact(4, 1)}}));
    studio.armed_track = track_named(studio, "Keys");
    studio.handle_transport_request({TransportRequest::Play{}});
    ASSERT_TRUE(studio.note_take);
    EXPECT_FALSE(studio.follow_note_take()) << "no report yet: the position stays unknown";

    auto& report = studio.output->output->snapshot;
    report.playing = false;
    // The report is read as a position even though playing is false; 3.5 lands on the clock as
    // 7/2.
    report.position = 3.5;
    studio.follow_note_take();
    EXPECT_EQ(studio.note_take->clock.last, rational::exact(7, 2));

    // A note held across the loop's end is closed there and goes on from
    // the loop's start.
    note_take::PlayedEvent on;
    on.kind = note_take::PlayedEvent::Kind::NoteOn;
    on.key = 6000;
    on.velocity = 0.5f;
    note_take::record_event(studio.note_take->clock.take, rational::exact(7, 2), on);
    // From 3.5 to 0.5 in a loop of 0 to 4 is a wrap: the note on at 7/2 is cut at 4, half a beat
    // long, and is held again from 0.
    report.position = 0.5;
    studio.follow_note_take();
    ASSERT_EQ(studio.note_take->clock.take.notes.size(), 1u);
    EXPECT_EQ(studio.note_take->clock.take.notes[0].length, rational::exact(1, 2));
    EXPECT_EQ(studio.note_take->clock.take.held.at(6000).start, units::Rational());
}

TEST(LostInput, ATakeEndsWhereItsInputStoppedAndIsReportedOnce) {
    StudioWithOutput t;
    Studio& studio = *t.studio;
    studio.armed_track = track_named(studio, "Voice");
    studio.handle_transport_request({TransportRequest::Play{}});
    ASSERT_TRUE(studio.audio_take);
    record_frames(t, 480, 0.5f);
    // The input still runs, so nothing is noticed.
    EXPECT_FALSE(studio.notice_lost_input());
    const std::size_t jobs = studio.jobs.entries.size();

    // This flag on the fake stream is what stream_ended reads.
    t.fixture.devices->open_input_stream()->status->device_lost = true;
    EXPECT_TRUE(studio.notice_lost_input());
    EXPECT_FALSE(studio.audio_take);
    EXPECT_FALSE(studio.output->input);
    EXPECT_EQ(t.fixture.devices->open_input_stream(), nullptr);
    EXPECT_EQ(studio.jobs.entries.size(), jobs + 1) << "what was recorded goes to the store";
    // The second pass finds no input left, so it pushes no second problem.
    EXPECT_FALSE(studio.notice_lost_input());
    EXPECT_EQ(std::count(studio.status.begin(), studio.status.end(),
                         "The input device went away; the take ends where it stopped"),
              1);
}

TEST(LostInput, AMonitoredInputThatStopsIsOpenedAgain) {
    StudioWithOutput t;
    Studio& studio = *t.studio;
    studio.settings.input_monitoring = true;
    studio.armed_track = track_named(studio, "Voice");
    // With monitoring on, refreshing the armed input opens an input without any take.
    studio.refresh_armed_input();
    ASSERT_TRUE(studio.output->input);
    t.fixture.devices->open_input_stream()->status->device_lost = true;
    EXPECT_TRUE(studio.notice_lost_input());
    // One request for the first opening and one for the reopening after the loss.
    EXPECT_EQ(t.fixture.devices->input_requests.size(), 2u);
    ASSERT_NE(t.fixture.devices->open_input_stream(), nullptr);
    EXPECT_FALSE(t.fixture.devices->open_input_stream()->status->device_lost);
    EXPECT_FALSE(studio.notice_lost_input());
    // The same text as for a lost take is pushed, and only once.
    EXPECT_EQ(studio.status.back(), "The input device went away; the take ends where it stopped");
    EXPECT_EQ(studio.status.size(), 1u);
}

}  // namespace recording_progress_test
}  // namespace morvalet::studio
