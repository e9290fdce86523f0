/*
 * Checks that build_track_content sorts a plan's notes and regions by start, and keeps, clamps or
 * drops each region as its header describes, using one track that mixes every case.
 */
#include "engine/track_content.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "playback/plan/plan.hpp"
#include "units/rational.hpp"

namespace morvalet::engine {
namespace {

using rational::exact;

// Builds a region from whole-number start and end with the given source id, which comes back as
// the clip's audio_id.
plan::AudioRegion region(std::int64_t start, std::int64_t end, std::uint64_t source) {
    plan::AudioRegion r;
    r.start = exact(start, 1);
    r.end = exact(end, 1);
    r.source = source;
    return r;
}

TEST(TrackContent, NotesAndClipsAreSortedAndCleaned) {
    plan::TrackPlan track;
    track.notes = {{exact(3, 1), exact(4, 1), 6000, 0.5f},
                   {exact(1, 2), exact(1, 1), 6100, 0.7f},
                   {exact(3, 1), exact(5, 1), 6200, 0.9f}};
    track.regions.push_back(region(4, 6, 1));
    track.regions.push_back(region(0, 2, 2));
    track.regions.back().fade_in = exact(3, 1);  // longer than the clip
    // The region runs from 0 to 2, so the fade in of 3 should come out as 2 and this negative fade
    // out as 0.
    track.regions.back().fade_out = exact(-1, 1);
    track.regions.push_back(region(0, 1, 3));
    track.regions.back().gain = std::numeric_limits<float>::infinity();
    track.regions.push_back(region(0, 1, 4));
    track.regions.back().source_start = std::nan("");
    track.regions.push_back(region(0, 1, 5));
    track.regions.back().following = true;  // without seconds per beat
    track.regions.push_back(region(1, 2, 6));
    track.regions.back().following = true;
    track.regions.back().seconds_per_beat = 0.5;

    const TrackContent content = build_track_content(track);
    ASSERT_EQ(content.notes.size(), 3u);
    EXPECT_EQ(content.notes[0].start, 0.5);
    // Equal starts keep their order.
    EXPECT_EQ(content.notes[1].pitch, 6000);
    EXPECT_EQ(content.notes[2].pitch, 6200);

    // Sources 3 (infinite gain), 4 (NaN offset) and 5 (beat-locked with no seconds per beat) are
    // dropped; the rest sort by start as 2 at 0, 6 at 1, then 1 at 4.
    ASSERT_EQ(content.clips.size(), 3u);
    EXPECT_EQ(content.clips[0].audio_id, 2u);
    EXPECT_EQ(content.clips[0].fade_in, 2.0);
    EXPECT_EQ(content.clips[0].fade_out, 0.0);
    EXPECT_EQ(content.clips[1].audio_id, 6u);
    EXPECT_TRUE(content.clips[1].beat_locked);
    EXPECT_EQ(content.clips[2].audio_id, 1u);
}

}  // namespace
}  // namespace morvalet::engine
