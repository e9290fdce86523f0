#include "document/recordings/recorded_clip.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "commands/song_fixture.hpp"
#include "model/project.hpp"
#include "session/session.hpp"

namespace morvalet::document {
namespace recorded_clip_test {

StoredRecording take_of(double seconds) {
    StoredRecording recording;
    recording.name = "Take 1";
    recording.recording.bytes[0] = 0xAB;
    recording.seconds = seconds;
    return recording;
}

struct LengthCase {
    double beats;
    std::optional<units::Rational> length;  // none: refused
};

}  // namespace recorded_clip_test

TEST(AudioClipCommand, KeepsLengthsInReducedUnitsOfABeat) {
    using recorded_clip_test::LengthCase;
    using recorded_clip_test::take_of;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const LengthCase cases[] = {
        {1.5, rational::exact(3, 2)},
        {6.0, rational::exact(6, 1)},
        {1.0 / 96000.0, rational::exact(1, 96000)},
        {0.5 / 96000.0, rational::exact(1, 96000)},  // half a unit goes up
        {0.4 / 96000.0, std::nullopt},                // rounds to nothing
        {0.0, std::nullopt},
        {-2.0, std::nullopt},
        {nan, std::nullopt},
        {infinity, std::nullopt},
        // 2^63 units would not fit the length's numerator.
        {9223372036854775808.0 / 96000.0, std::nullopt},
    };
    model::AudioReferenceRecord audio;
    audio.offset = 12;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beats);
        const auto made = audio_clip_command(take_of(3), command::testing::track_e, rational::exact(5, 2), c.beats, audio);
        if (!c.length) {
            ASSERT_FALSE(made);
            EXPECT_EQ(describe(made.error()), "Take 1 is too long to place");
            continue;
        }
        ASSERT_TRUE(made);
        EXPECT_EQ(made->length, *c.length);
        EXPECT_EQ(made->start, rational::exact(5, 2));
        EXPECT_EQ(made->track, command::testing::track_e);
        EXPECT_EQ(made->name, "Take 1");
        EXPECT_EQ(made->audio, audio);
    }
}

TEST(PlaceRecordedClip, SkipsTheLatencyAndMeasuresTheRestAlongTheTempoMap) {
    using recorded_clip_test::take_of;
    namespace t = command::testing;
    const auto song = t::song();  // 120 beats per minute, 90 from beat 16

    // 3 s at 120 beats per minute are exactly 6 beats.
    auto at_start = place_recorded_clip(song, take_of(3.5), t::track_e, t::beats(0), 0.5, 24000);
    ASSERT_TRUE(at_start);
    EXPECT_EQ(at_start->length, t::beats(6));
    EXPECT_EQ(at_start->audio.offset, 24000);
    EXPECT_EQ(at_start->audio.following, model::AudioFollowing::as_recorded);
    EXPECT_FALSE(at_start->audio.tempo);
    EXPECT_EQ(at_start->audio.recording, take_of(0).recording);

    // From beat 14: 1 s covers two beats up to the change, 2 s at 90 three more.
    auto across = place_recorded_clip(song, take_of(3), t::track_e, t::beats(14), 0, 0);
    ASSERT_TRUE(across);
    EXPECT_EQ(across->length, t::beats(5));
}

TEST(PlaceRecordedClip, RefusesATakeNotLongerThanItsSkip) {
    using recorded_clip_test::take_of;
    namespace t = command::testing;
    for (const double skip : {2.0, 2.5}) {
        const auto placed = place_recorded_clip(t::song(), take_of(2), t::track_e, t::beats(1), skip, 96000);
        ASSERT_FALSE(placed);
        EXPECT_EQ(describe(placed.error()), "Take 1 is shorter than the latency");
    }
}

TEST(PlaceRecordedClip, ItsEditAddsExactlyOneClipOfTheRecording) {
    using recorded_clip_test::take_of;
    namespace t = command::testing;
    auto session = session::make_session(t::song(), model::IdAllocator{1, 100});
    const auto before = session.state.clips.size();
    const auto placed = place_recorded_clip(session.state, take_of(1), t::track_e, t::beats(2), 0, 0);
    ASSERT_TRUE(placed);
    const auto recorded = session::apply_command(session, *placed, 1000);
    ASSERT_TRUE(recorded && *recorded);
    ASSERT_EQ(session.state.clips.size(), before + 1);
    const auto on_track = model::clips_on_track(session.state, t::track_e);
    ASSERT_EQ(on_track.size(), 1u);
    EXPECT_EQ(on_track[0]->name, "Take 1");
    EXPECT_EQ(on_track[0]->start, t::beats(2));
    EXPECT_EQ(on_track[0]->length, t::beats(2));
    const auto* content = model::find_content(session.state, on_track[0]->content);
    ASSERT_TRUE(content && content->audio());
    EXPECT_EQ(content->audio()->recording, take_of(0).recording);
}

}  // namespace morvalet::document
