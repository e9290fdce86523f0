/*
 * Checks that an empty song has no recordings in use, and that only audio clips count, sorted and
 * once each.
 */
#include "playback/recordings_in_use.hpp"

#include <gtest/gtest.h>

#include "playback/plan/fixture_for_tests.hpp"

namespace morvalet::feeder {
namespace {

using plan::testing::hash_of;
using plan::testing::r;

TEST(RecordingsInUse, SortedAndDistinctAudioClipsOnly) {
    plan::testing::Song song;
    EXPECT_TRUE(recordings_in_use(song.record).empty());

    const auto track = song.track();
    auto audio = [](std::uint8_t first) {
        model::AudioReferenceRecord reference;
        reference.recording = hash_of(first);
        return model::ContentRecord{reference};
    };
    // Added out of order, one recording played by two clips.
    song.clip(track, audio(9), r(0), r(1));
    song.clip(track, audio(2), r(1), r(1));
    song.clip(track, audio(9), r(4), r(1));
    // A notes clip has no audio reference and adds nothing.
    song.notes(track, {{.pitch = 6000, .start = r(0), .length = r(1)}}, r(2), r(1));
    // Recording 9, played by two clips, appears once. The expected order relies on hash_of(2)
    // sorting before hash_of(9).
    EXPECT_EQ(recordings_in_use(song.record), (std::vector{hash_of(2), hash_of(9)}));
}

}  // namespace
}  // namespace morvalet::feeder
