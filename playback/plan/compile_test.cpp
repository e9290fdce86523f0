/*
 * Builds small songs with the Song fixture, compiles them against a FakeSource and checks the
 * PlaybackPlan that comes out. The checks cover track order and keys, group parents, gains, sends
 * and audibility under mute and solo. They also cover note placement inside clip windows, swing
 * and overflow skipping, and how audio clips choose between the plain recording and a prepared
 * variant. The key helpers are pinned too: track_key and prepared_key_text against fixed values,
 * and prepared_source against the b3sum tool.
 */
#include "playback/plan/compile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "devices/drum_kit_blueprint.hpp"
#include "platform/blake3/blake3.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "playback/plan/keys.hpp"

namespace morvalet::plan {
namespace {

using model::ContentRecord;
using model::DeviceKind;
using model::NoteRecord;
using model::ParameterValue;
using testing::FakeSource;
using testing::r;
using testing::Song;

// The fixed value pins track_key's output for id {0, 0}, so any change to how it mixes the id
// shows up here; the second check shows the id's two halves are not interchangeable.
TEST(TrackKey, MatchesTheSplitmixKeyBothSidesUse) {
    EXPECT_EQ(track_key({0, 0}), 0xa706dd2f4d197e6fULL);
    EXPECT_NE(track_key({0, 1}), track_key({1, 0}));
}

// volume_gain turns decibels into linear gain: -60 dB and anything below it give exactly 0, 0 dB
// gives 1, and -6 dB gives 10^(-6/20), about 0.501.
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

    // Tracks come out in creation order, and the group's children name the group's key as their
    // parent; lead's -6 dB mixer volume becomes gain 0.501, and its -60 dB send becomes 0 because
    // of the floor.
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
    // A 3/8 signature is reported as three beats per bar with beat_unit 2 for the eighth-note
    // beat.
    EXPECT_EQ(plan.beats_per_bar, 3);
    EXPECT_EQ(plan.beat_unit, 2);
    // plan.tempo is the map's base tempo, 120 here, and the changes added at beats 8 and 4 come
    // out sorted by start.
    EXPECT_EQ(plan.tempo, 120.0);
    ASSERT_EQ(plan.tempo_changes.size(), 2u);
    EXPECT_EQ(plan.tempo_changes[0].start, r(4));
    EXPECT_EQ(plan.tempo_changes[0].tempo, 100.0);
    EXPECT_EQ(plan.tempo_changes[1].start, r(8));

    // With the loop turned off the plan has no loop, and with the master track erased master_gain
    // falls back to unity.
    song.record.loop_enabled = false;
    song.record.tracks.erase(song.master());
    const PlaybackPlan bare = compile(song.record, source);
    EXPECT_FALSE(bare.loop);
    EXPECT_EQ(bare.master_gain, 1.0f);
}

// Collects each track's audible flag in plan order, so a whole song can be checked against one
// vector.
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
    song.track();  // an unrelated track
    const FakeSource source;

    // Muting silences only the muted track: its group and the other child stay audible.
    song.at(sibling).mixer.muted = true;
    EXPECT_EQ(audible(compile(song.record, source)),
              (std::vector<bool>{true, true, false, true, true, true}));

    // A soloed child keeps its group audible but not its sibling; mute is not
    // consulted once anything is soloed.
    song.at(child).mixer.soloed = true;
    song.at(child).mixer.muted = true;
    // The soloed child's group is its ancestor and stays audible; the sibling, both send targets
    // and the unrelated track go silent.
    EXPECT_EQ(audible(compile(song.record, source)),
              (std::vector<bool>{true, true, false, false, false, false}));

    // Sends carry audibility on, through as many hops as they take; the
    // second hop is declared before the first so one walk is not enough.
    song.send(reverb, room);
    song.send(child, reverb);
    // Reverb now hears child, and room hears reverb in turn; the unrelated track stays silent.
    EXPECT_EQ(audible(compile(song.record, source)),
              (std::vector<bool>{true, true, false, true, true, false}));

    // A soloed group keeps its children audible.
    song.at(child).mixer.soloed = false;
    // With the sends cleared, only the group's solo decides audibility, so the three tracks of the
    // group play and the rest do not.
    song.record.sends.clear();
    song.at(group).mixer.soloed = true;
    EXPECT_EQ(audible(compile(song.record, source)),
              (std::vector<bool>{true, true, true, false, false, false}));
}

// Builds a note with velocity on a 0 to 127 scale; the tests expect the plan to divide it by 127.
NoteRecord note(Rational start, Rational length, std::uint8_t velocity = 100,
                std::int32_t pitch = 6000) {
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
               {note(r(1), r(1)), note(r(2), r(1), 127, 6200), note(r(5), r(3), 1),
                note(r(6), r(1)), note(r(3), r(1, 2))},
               r(10), r(4), r(2));
    // A second clip starting earlier sorts first.
    song.notes(track, {note(r(0), r(1), 64)}, r(0), r(1));

    const PlaybackPlan plan = compile(song.record, FakeSource{});
    const auto& notes = plan.tracks.at(0).notes;
    // Traced through the [2, 6) window shown from beat 10: the note at 1 lies before the window
    // and the note at 6 lies on its end, so both drop out. The note at 2 lands at 10, and the note
    // at 3 lands at 11 and ends at 11.5. The note at 5 would end at 16 but is cut to the clip's
    // end at 14.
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
    song.notes(track,
               {note(r(0), r(1, 8)), note(r(1, 4), r(1, 8)), note(r(1, 2), r(1, 8)),
                note(r(1, 8), r(1, 8)), note(r(7, 4), r(1, 8))},
               r(0), r(4));
    const PlaybackPlan plan = compile(song.record, FakeSource{});
    const auto& notes = plan.tracks.at(0).notes;
    std::vector<Rational> starts;
    for (const auto& n : notes) starts.push_back(n.start);
    // Swing 50 moves only the off-beat sixteenths by 1/24 beat: 1/4 becomes 7/24 and 7/4 becomes
    // 43/24. The notes at 0 and 1/2 sit on the beat, and 1/8 is not on the sixteenth grid, so all
    // three stay where they are.
    EXPECT_EQ(starts, (std::vector<Rational>{r(0), r(1, 8), r(7, 24), r(1, 2), r(43, 24)}));
    // The moved note keeps its length, so its end moves too: 7/24 + 1/8 = 5/12.
    EXPECT_EQ(notes[2].end, r(5, 12));
}

TEST(Compile, SkipsNotesWhoseArithmeticOverflows) {
    Song song;
    const auto track = song.track();
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    song.notes(track, {note(r(huge - 5), r(4)), note(r(0), r(1))}, r(2), r(huge - 4));
    const PlaybackPlan plan = compile(song.record, FakeSource{});
    const auto& notes = plan.tracks.at(0).notes;
    // Placing the first note at clip start 2 plus content time huge - 5 overflows int64, so only
    // the note from 0, now at 2, survives; the other note still compiles.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].start, r(2));
}

}  // namespace
}  // namespace morvalet::plan

namespace morvalet::plan {
namespace {

TEST(PreparedKey, TextFormJoinsTheFiveValues) {
    PreparedKey key{testing::hash_of(0), 4'000'000, -3, StretchMode::Repitched, true};
    EXPECT_EQ(prepared_key_text(key),
              "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f:4000000:-3:"
              "Repitched:true");
    key.transposition = 5;
    key.mode = StretchMode::Rhythmic;
    key.reversed = false;
    // The first 64 characters are the hash in hex; the rest is the ratio in millionths, the
    // transposition, the mode's name and the reversed flag, joined by colons.
    EXPECT_EQ(prepared_key_text(key).substr(64), ":4000000:5:Rhythmic:false");
    // The variant's key is the start of the text's BLAKE3 digest, as b3sum
    // computes it.
    const std::string text = prepared_key_text(key);
    // Needs the external b3sum tool on the PATH; the text has no quotes, so wrapping it in single
    // quotes keeps the shell from changing it.
    FILE* pipe = popen(("printf '%s' '" + text + "' | b3sum --no-names").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char digest[65] = {};
    ASSERT_EQ(std::fread(digest, 1, 64, pipe), 64u);
    pclose(pipe);
    // Reads the digest's first eight bytes as a little-endian number: byte 0 ends up lowest
    // because byte 7 is shifted in first.
    std::uint64_t expected = 0;
    for (int i = 7; i >= 0; --i)
        expected = (expected << 8) | std::stoul(std::string(digest + 2 * i, 2), nullptr, 16);
    // prepared_source keeps only the low 63 bits of that number.
    EXPECT_EQ(prepared_source(key), expected & ~(std::uint64_t{1} << 63));
    // The source keys are 63-bit.
    EXPECT_EQ(recording_source(testing::hash_of(0xf8)) >> 63, 0u);
    EXPECT_EQ(recording_source(testing::hash_of(0)), 0x0706050403020100ULL);
}

// One audio-clip scenario: the song's tempo and the recording's own tempo (none if unknown), how
// the clip follows tempo, its transposition and reversal, and what the plan should make of it.
struct RegionCase {
    const char* name;
    double song_tempo;
    std::optional<double> own_tempo;
    model::AudioFollowing following;
    std::int8_t transposition;
    bool reversed;
    std::optional<PreparedKey> ready;  // the variant the source has ready, if any
    bool plays_ready;                  // whether the clip plays that variant
    bool following_tempo;
    // Expected seconds into the playing source where the clip begins.
    double source_start;
};

TEST(Compile, PlaysAudioClipsPlainlyOrThroughTheirPreparedVariant) {
    using model::AudioFollowing;
    const ContentHash h = testing::hash_of(1);
    const PreparedKey ratio_4{h, 4'000'000, 0, StretchMode::Tonal, false};
    const PreparedKey reversed{h, 1'000'000, 0, StretchMode::Tonal, true};
    // source_start is made of two parts: the 4800-sample offset at 48000 Hz is 0.1 s, and the
    // clip's one-beat offset is 2 s at 30 bpm. When the clip plays the ratio-4 variant (120 over
    // 30, kept as 4'000'000), both parts scale by 4. At 29 bpm the ratio is about 4.138, so the
    // clip plays plainly even though that variant is ready. Tempos of 20 and 120 are too far
    // apart, so that clip plays plainly and forwards.
    const RegionCase cases[] = {
        {"fitted at ratio 4, not ready", 30, 120.0, AudioFollowing::keeping_pitch, 0, false,
         std::nullopt, false, false, 0.1 + 2.0},
        {"fitted at ratio 4, ready", 30, 120.0, AudioFollowing::keeping_pitch, 0, false, ratio_4,
         true, true, (0.1 + 2.0) * 4},
        {"repitched", 60, 90.0, AudioFollowing::repitched, 0, false,
         PreparedKey{h, 1'500'000, 0, StretchMode::Repitched, false}, true, true,
         (0.1 + 1.0) * 1.5},
        {"ratio above 4 plays plainly", 29, 120.0, AudioFollowing::keeping_pitch, 0, false,
         PreparedKey{h, 4'137'931, 0, StretchMode::Tonal, false}, false, false, 0.1 + 60.0 / 29},
        {"too far, transposed, plays plainly", 29, 120.0, AudioFollowing::keeping_pitch, -12, false,
         PreparedKey{h, 1'000'000, -12, StretchMode::Tonal, false}, false, false, 0.1 + 60.0 / 29},
        {"too far, reversed, plays forwards", 120, 20.0, AudioFollowing::repitched, 0, true,
         reversed, false, false, 0.1 + 0.5},
        {"as recorded ignores its tempo", 30, 120.0, AudioFollowing::as_recorded, 0, false, ratio_4,
         false, false, 0.1 + 2.0},
        {"unknown tempo, reversed, ready", 120, std::nullopt, AudioFollowing::keeping_pitch, 0,
         true, reversed, true, false, 0.1 + 0.5},
        {"reversed, not ready, plays forwards", 120, std::nullopt, AudioFollowing::keeping_pitch, 0,
         true, std::nullopt, false, false, 0.1 + 0.5},
        {"transposed, ready", 120, 120.0, AudioFollowing::as_recorded, -12, false,
         PreparedKey{h, 1'000'000, -12, StretchMode::Tonal, false}, true, false, 0.1 + 0.5},
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        Song song;
        song.record.tempo_map = tempo_map::from_tempo(c.song_tempo);
        const auto track = song.track();
        model::AudioReferenceRecord audio;
        audio.recording = h;
        audio.offset = 4800;
        audio.gain = -6;
        audio.tempo = c.own_tempo;
        audio.following = c.following;
        audio.transposition = c.transposition;
        audio.reversed = c.reversed;
        const auto clip = song.clip(track, ContentRecord{audio}, r(2), r(4), r(1));
        // The fade is set only to check that it passes unchanged into the region.
        song.record.clips.at(clip).fade_in = r(1, 4);

        FakeSource source;
        // The recording's sample rate turns the offset in samples into seconds; without a rate the
        // clip would be left out.
        source.rates[h] = 48000;
        if (c.ready) source.prepared.push_back(*c.ready);
        const PlaybackPlan plan = compile(song.record, source);
        ASSERT_EQ(plan.tracks.at(0).regions.size(), 1u);
        const AudioRegion& region = plan.tracks[0].regions[0];
        // A region plays from either the prepared variant's key or the plain recording's key.
        EXPECT_EQ(region.source, c.plays_ready ? prepared_source(*c.ready) : recording_source(h));
        EXPECT_EQ(region.following, c.following_tempo);
        if (c.following_tempo) {
            EXPECT_DOUBLE_EQ(region.seconds_per_beat, 60.0 / c.song_tempo);
        }
        EXPECT_NEAR(region.source_start, c.source_start, 1e-9);
        EXPECT_EQ(region.start, r(2));
        EXPECT_EQ(region.end, r(6));
        EXPECT_EQ(region.fade_in, r(1, 4));
        EXPECT_NEAR(region.gain, 0.501f, 0.001f);
    }
}

TEST(Compile, LeavesOutAudioThatCannotPlay) {
    const ContentHash h = testing::hash_of(1);
    Song song;
    const auto track = song.track();
    model::AudioReferenceRecord good;
    good.recording = h;
    auto negative = good;
    negative.offset = -1;
    auto loud = good;
    loud.gain = std::numeric_limits<float>::infinity();
    auto unloaded = good;
    unloaded.recording = testing::hash_of(2);
    song.clip(track, ContentRecord{negative}, r(0), r(1));
    song.clip(track, ContentRecord{loud}, r(0), r(1));
    song.clip(track, ContentRecord{unloaded}, r(0), r(1));
    song.clip(track, ContentRecord{good}, r(3), r(1));
    song.clip(track, ContentRecord{good}, r(1), r(1));
    song.tempo_change(r(3), 60);

    FakeSource source;
    source.rates[h] = 44100;
    source.modes[h] = StretchMode::Rhythmic;
    PlaybackPlan plan = compile(song.record, source);
    const auto& regions = plan.tracks.at(0).regions;
    // The clips with a negative offset, an infinite gain or a recording the source has no rate for
    // are dropped; the two good clips sort by start, beat 1 before beat 3.
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].start, r(1));
    EXPECT_EQ(regions[1].start, r(3));

    // The tempo in force at the clip's start fits it: 120 over 60 at beat 3.
    for (auto& [id, content] : song.record.contents)
        if (auto* audio = content.audio()) {
            audio->tempo = 120.0;
            audio->following = model::AudioFollowing::keeping_pitch;
        }
    // Only a ratio-2 variant in the source's Rhythmic mode is ready, so only the clip at beat 3
    // follows the tempo, and at 60 bpm its beat lasts 1 s.
    source.prepared.push_back({h, 2'000'000, 0, StretchMode::Rhythmic, false});
    plan = compile(song.record, source);
    ASSERT_EQ(plan.tracks.at(0).regions.size(), 2u);
    EXPECT_FALSE(plan.tracks[0].regions[0].following);
    EXPECT_TRUE(plan.tracks[0].regions[1].following);
    EXPECT_DOUBLE_EQ(plan.tracks[0].regions[1].seconds_per_beat, 1.0);
}

TEST(Compile, AnUnchangedSongCompilesToAnEqualPlan) {
    Song song;
    const auto track = song.track();
    song.notes(track, {note(r(0), r(1)), note(r(0), r(2))}, r(0), r(4));
    song.device(track, DeviceKind::synth);
    song.device(track, DeviceKind::delay);
    const FakeSource source;
    const PlaybackPlan a = compile(song.record, source);
    const PlaybackPlan b = compile(song.record, source);
    ASSERT_EQ(a.tracks.size(), b.tracks.size());
    ASSERT_EQ(a.tracks[0].notes.size(), 2u);
    EXPECT_EQ(a.tracks[0].notes[0].end, r(1));  // equal starts keep note-map order
    EXPECT_EQ(b.tracks[0].notes[1].end, r(2));
    // The synth is an instrument, so the chain holds only the delay.
    ASSERT_EQ(a.tracks[0].chain.size(), 1u);
    EXPECT_EQ(a.tracks[0].chain[0].settings.size(), b.tracks[0].chain[0].settings.size());
}

}  // namespace
}  // namespace morvalet::plan
