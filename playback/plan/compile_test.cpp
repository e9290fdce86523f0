#include "playback/plan/compile.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "devices/drum_kit_blueprint.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "playback/plan/keys.hpp"
#include "platform/blake3/blake3.hpp"

namespace morvalet::plan {
namespace {

using model::ContentRecord;
using model::DeviceKind;
using model::NoteRecord;
using model::ParameterValue;
using testing::FakeSource;
using testing::r;
using testing::Song;

TEST(TrackKey, MatchesTheSplitmixKeyBothSidesUse) {
    EXPECT_EQ(track_key({0, 0}), 0xa706dd2f4d197e6fULL);
    EXPECT_NE(track_key({0, 1}), track_key({1, 0}));
}

TEST(VolumeGain, HasAFloorAtMinusSixtyDecibels) {
    EXPECT_EQ(volume_gain(-60.0f), 0.0f);
    EXPECT_EQ(volume_gain(-200.0f), 0.0f);
    EXPECT_NEAR(volume_gain(-6.0f), 0.501f, 0.001f);
    EXPECT_EQ(volume_gain(0.0f), 1.0f);
}

TEST(Compile, FlattensTracksGroupsSendsAndTheSongsScalars) {
    Song song;
    const auto group = song.track();
    const auto lead = song.track(group, -6);
    const auto bass = song.track(group);
    const auto reverb = song.track();
    song.send(lead, reverb, -60);
    song.send(bass, reverb, 0);
    song.at(song.master()).mixer.volume = -6;
    song.at(lead).mixer.pan = -0.5f;
    song.record.loop_enabled = true;
    song.record.loop_range = {r(4), r(12)};
    song.record.metronome = true;
    song.record.time_signature = {3, units::NoteValue::eighth};
    song.tempo_change(r(8), 90);
    song.tempo_change(r(4), 100);

    const FakeSource source;
    const PlaybackPlan plan = compile(song.record, source);

    ASSERT_EQ(plan.tracks.size(), 4u);
    EXPECT_EQ(plan.tracks[0].key, track_key(group));
    EXPECT_EQ(plan.tracks[1].key, track_key(lead));
    EXPECT_EQ(plan.tracks[2].key, track_key(bass));
    EXPECT_EQ(plan.tracks[3].key, track_key(reverb));
    EXPECT_EQ(plan.tracks[0].parent, std::nullopt);
    EXPECT_EQ(plan.tracks[1].parent, track_key(group));
    EXPECT_NEAR(plan.tracks[1].gain, 0.501f, 0.001f);
    EXPECT_EQ(plan.tracks[1].pan, -0.5f);
    ASSERT_EQ(plan.tracks[1].sends.size(), 1u);
    EXPECT_EQ(plan.tracks[1].sends[0].to, track_key(reverb));
    EXPECT_EQ(plan.tracks[1].sends[0].gain, 0.0f);
    ASSERT_EQ(plan.tracks[2].sends.size(), 1u);
    EXPECT_EQ(plan.tracks[2].sends[0].gain, 1.0f);
    for (const auto& track : plan.tracks) EXPECT_TRUE(track.audible);

    EXPECT_NEAR(plan.master_gain, 0.501f, 0.001f);
    ASSERT_TRUE(plan.loop);
    EXPECT_EQ(plan.loop->start, r(4));
    EXPECT_EQ(plan.loop->end, r(12));
    EXPECT_TRUE(plan.metronome);
    EXPECT_EQ(plan.beats_per_bar, 3);
    EXPECT_EQ(plan.beat_unit, 2);
    EXPECT_EQ(plan.tempo, 120.0);
    ASSERT_EQ(plan.tempo_changes.size(), 2u);
    EXPECT_EQ(plan.tempo_changes[0].start, r(4));
    EXPECT_EQ(plan.tempo_changes[0].tempo, 100.0);
    EXPECT_EQ(plan.tempo_changes[1].start, r(8));

    song.record.loop_enabled = false;
    song.record.tracks.erase(song.master());
    const PlaybackPlan bare = compile(song.record, source);
    EXPECT_FALSE(bare.loop);
    EXPECT_EQ(bare.master_gain, 1.0f);
}

std::vector<bool> audible(const PlaybackPlan& plan) {
    std::vector<bool> flags;
    for (const auto& t : plan.tracks) flags.push_back(t.audible);
    return flags;
}

TEST(Compile, FoldsMuteAndSoloIntoAudibility) {
    // Tracks in order: group, child, sibling, reverb, room, other.
    Song song;
    const auto group = song.track();
    const auto child = song.track(group);
    const auto sibling = song.track(group);
    const auto reverb = song.track();
    const auto room = song.track();
    const auto other = song.track();
    const FakeSource source;

    song.at(sibling).mixer.muted = true;
    EXPECT_EQ(audible(compile(song.record, source)), (std::vector<bool>{true, true, false, true, true, true}));

    // A soloed child keeps its group audible but not its sibling; mute is not
    // consulted once anything is soloed.
    song.at(child).mixer.soloed = true;
    song.at(child).mixer.muted = true;
    EXPECT_EQ(audible(compile(song.record, source)), (std::vector<bool>{true, true, false, false, false, false}));

    // Sends carry audibility on, through as many hops as they take; the
    // second hop is declared before the first so one walk is not enough.
    song.send(reverb, room);
    song.send(child, reverb);
    EXPECT_EQ(audible(compile(song.record, source)), (std::vector<bool>{true, true, false, true, true, false}));

    // A soloed group keeps its children audible.
    song.at(child).mixer.soloed = false;
    song.record.sends.clear();
    song.at(group).mixer.soloed = true;
    EXPECT_EQ(audible(compile(song.record, source)), (std::vector<bool>{true, true, true, false, false, false}));
}

NoteRecord note(Rational start, Rational length, std::uint8_t velocity = 100, std::int32_t pitch = 6000) {
    NoteRecord n;
    n.start = start;
    n.length = length;
    n.velocity = velocity;
    n.pitch = pitch;
    return n;
}

TEST(Compile, PlacesNotesInsideTheirClipsWindow) {
    Song song;
    const auto track = song.track();
    // Window [2, 6) of the content, shown from beat 10 to 14.
    song.notes(track,
               {note(r(1), r(1)), note(r(2), r(1), 127, 6200), note(r(5), r(3), 1), note(r(6), r(1)),
                note(r(3), r(1, 2))},
               r(10), r(4), r(2));
    // A second clip starting earlier sorts first.
    song.notes(track, {note(r(0), r(1), 64)}, r(0), r(1));

    const PlaybackPlan plan = compile(song.record, FakeSource{});
    const auto& notes = plan.tracks.at(0).notes;
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].start, r(0));
    EXPECT_EQ(notes[1].start, r(10));  // at the window's start
    EXPECT_EQ(notes[1].end, r(11));
    EXPECT_EQ(notes[1].pitch, 6200);
    EXPECT_EQ(notes[1].velocity, 1.0f);
    EXPECT_EQ(notes[2].start, r(11));
    EXPECT_EQ(notes[2].end, r(23, 2));
    EXPECT_EQ(notes[3].start, r(13));
    EXPECT_EQ(notes[3].end, r(14));  // cut at the clip's end
    EXPECT_EQ(notes[3].velocity, 1.0f / 127.0f);
}

TEST(Compile, SwingMovesOnlyOffBeatSixteenths) {
    Song song;
    const auto track = song.track();
    song.record.swing = 50;
    song.notes(track, {note(r(0), r(1, 8)), note(r(1, 4), r(1, 8)), note(r(1, 2), r(1, 8)), note(r(1, 8), r(1, 8)),
                       note(r(7, 4), r(1, 8))},
               r(0), r(4));
    const PlaybackPlan plan = compile(song.record, FakeSource{});
    const auto& notes = plan.tracks.at(0).notes;
    std::vector<Rational> starts;
    for (const auto& n : notes) starts.push_back(n.start);
    EXPECT_EQ(starts, (std::vector<Rational>{r(0), r(1, 8), r(7, 24), r(1, 2), r(43, 24)}));
    EXPECT_EQ(notes[2].end, r(5, 12));
}

TEST(Compile, SkipsNotesWhoseArithmeticOverflows) {
    Song song;
    const auto track = song.track();
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    song.notes(track, {note(r(huge - 5), r(4)), note(r(0), r(1))}, r(2), r(huge - 4));
    const PlaybackPlan plan = compile(song.record, FakeSource{});
    const auto& notes = plan.tracks.at(0).notes;
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].start, r(2));
}

}  // namespace
}  // namespace morvalet::plan
