/*
 * Unit tests that build `MidiFile` values by hand and check the song `file_to_song` makes from
 * them. `file_with` sets 480 ticks per beat, so 480 ticks is one beat. In the literals, a note is
 * {start, length, channel, key, velocity}, a programme change is {tick, channel, programme}, a
 * control is {tick, channel, controller, value}, a tempo event is {tick, microseconds} and a
 * signature is {tick, denominator, numerator}. Each test checks one path of the conversion:
 * naming, tempo, signature, clip snapping, volume and pan, remark order, and failures.
 */
#include "importing/midi/file_to_song.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "formats/midi/read_file.hpp"

namespace morvalet::midi_file {
namespace file_to_song_test {

using document::ImportedSound;
using document::ImportRemarkKind;
using ::testing::ElementsAre;
using units::Rational;

// An exact rational of n/d beats, for comparing positions and lengths.
Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

MidiFile file_with(std::vector<MidiTrack> tracks) {
    MidiFile file;
    file.division = 480;
    file.tracks = std::move(tracks);
    return file;
}

MidiTrack track_with(std::vector<MidiFileNote> notes, std::optional<std::string> name = std::nullopt) {
    MidiTrack track;
    track.notes = std::move(notes);
    track.name = std::move(name);
    return track;
}

// Fails the test on an error but still returns a default song, so the checks that follow run
// rather than crash.
document::ImportedSong song_of(const MidiFile& file) {
    auto song = file_to_song(file);
    EXPECT_TRUE(song.has_value());
    return song.value_or(document::ImportedSong{});
}

std::vector<ImportRemarkKind> kinds(const document::ImportedSong& song) {
    std::vector<ImportRemarkKind> out;
    for (const auto& remark : song.remarks) out.push_back(remark.kind);
    return out;
}

// `tempo_track` has no notes, so it makes no part, yet it sets channel 5's default programme to 48
// for `strings`. `piano` spans two channels, so both of its parts get suffixes. `unnamed` has
// neither name nor programme, so it becomes "Channel 3". `by_instrument` falls back to its
// instrument name, with channel numbers 5 and 8 as labels.
TEST(MidiFileToSong, NamesPartsByTrackChannelAndProgramme) {
    MidiTrack piano = track_with({{0, 480, 0, 60, 100}, {0, 480, 9, 36, 100}}, "Piano");
    piano.programs = {{0, 0, 0}};
    MidiTrack unnamed = track_with({{0, 480, 2, 60, 100}});
    MidiTrack strings = track_with({{960, 480, 5, 60, 100}}, std::nullopt);
    MidiTrack by_instrument = track_with({{0, 480, 4, 60, 100}, {0, 480, 7, 60, 100}});
    by_instrument.instrument = "Synth";
    MidiTrack tempo_track;  // a programme change alone, in the first track
    tempo_track.programs = {{0, 5, 48}};
    const auto song = song_of(file_with({tempo_track, piano, unnamed, strings, by_instrument}));
    std::vector<std::string> names;
    for (const auto& part : song.tracks) names.push_back(part.name);
    EXPECT_THAT(names, ElementsAre("Piano (Acoustic Grand Piano)", "Piano (Drums)", "Channel 3", "String Ensemble 1",
                                   "Synth (5)", "Synth (8)"));
    EXPECT_EQ(song.tracks[1].sound.value, ImportedSound{ImportedSound::GeneralMidiDrums{}}.value);
    EXPECT_EQ(song.tracks[2].sound.value, ImportedSound{ImportedSound::GeneralMidiProgram{0}}.value);
    EXPECT_EQ(song.tracks[3].sound.value, ImportedSound{ImportedSound::GeneralMidiProgram{48}}.value);
    EXPECT_EQ(song.tracks[0].clips[0].name, song.tracks[0].name);
}

// Traced: tick 0 takes 20 bpm, then 400 replaces it. At tick 480, 3,000,001 µs gives 19.99999 and
// is reported. At tick 960, 149,999 µs gives just over 400 and is reported; 500,000 µs stores 120
// at beat 2, and 400,000 µs replaces that with 150.
TEST(MidiFileToSong, KeepsTempoWithinItsRangeAndMergesChangesAtOneTick) {
    MidiFile file = file_with({track_with({{0, 480, 0, 60, 100}})});
    file.tempo_events = {{0, 3000000}, {0, 150000}, {480, 3000001}, {960, 149999}, {960, 500000}, {960, 400000}};
    const auto song = song_of(file);
    EXPECT_DOUBLE_EQ(song.tempo, 400.0);
    ASSERT_EQ(song.tempo_changes.size(), 1u);
    EXPECT_EQ(song.tempo_changes[0].position, beats(2));
    EXPECT_DOUBLE_EQ(song.tempo_changes[0].bpm, 150.0);
    EXPECT_THAT(kinds(song), ElementsAre(ImportRemarkKind::tempo_not_kept, ImportRemarkKind::tempo_not_kept));
    EXPECT_NEAR(song.remarks[0].tempo, 19.99999, 1e-4);
}

TEST(MidiFileToSong, KeepsOneSignatureAndReportsTheRest) {
    struct Case {
        std::vector<MidiSignatureEvent> events;
        model::TimeSignatureRecord signature;
        std::vector<ImportRemarkKind> remarks;
    };
    using units::NoteValue;
    // In order, the cases are: 7/8 kept; a denominator of 32 reported as not kept; numerator 17
    // over the limit; a first event at tick 480, so both events count as changes under the default
    // 4/4; and 3/4, 3/4, 6/8, which is one change with 3/4 kept.
    const std::vector<Case> cases{
        {{{0, 8, 7}}, {7, NoteValue::eighth}, {}},
        {{{0, 32, 5}}, {4, NoteValue::quarter}, {ImportRemarkKind::signature_not_kept}},
        {{{0, 4, 17}}, {4, NoteValue::quarter}, {ImportRemarkKind::signature_not_kept}},
        {{{480, 4, 3}, {960, 4, 3}}, {4, NoteValue::quarter}, {ImportRemarkKind::signature_changes}},
        {{{0, 4, 3}, {480, 4, 3}, {960, 8, 6}}, {3, NoteValue::quarter}, {ImportRemarkKind::signature_changes}},
    };
    for (const Case& c : cases) {
        MidiFile file = file_with({track_with({{0, 480, 0, 60, 100}})});
        file.signature_events = c.events;
        const auto song = song_of(file);
        EXPECT_EQ(song.signature, c.signature);
        EXPECT_EQ(kinds(song), c.remarks);
    }
    MidiFile file = file_with({track_with({{0, 480, 0, 60, 100}})});
    file.signature_events = {{480, 4, 3}, {960, 4, 3}};
    EXPECT_EQ(song_of(file).remarks[0].count, 2u);
    file.signature_events = {{0, 32, 5}};
    const auto not_kept = song_of(file).remarks[0];
    EXPECT_EQ(not_kept.numerator, 5u);
    EXPECT_EQ(not_kept.denominator, 32u);
}

TEST(MidiFileToSong, SnapsTheClipToWholeBarsAroundItsNotes) {
    // Beat 5 to 6.5 in 4/4: a bar from beat 4, the note one beat in.
    auto song = song_of(file_with({track_with({{2400, 720, 0, 62, 90}})}));
    const auto& clip = song.tracks[0].clips[0];
    EXPECT_EQ(clip.start, beats(4));
    EXPECT_EQ(clip.length, beats(4));
    EXPECT_THAT(std::get<document::ImportedNotes>(clip.content),
                ElementsAre(document::ImportedNote{beats(1), beats(3, 2), 6200, 90}));
    // A note from beat 4 lasting 4 beats fills one bar exactly; one extra tick stretches the clip
    // to two bars.
    song = song_of(file_with({track_with({{1920, 1920, 0, 60, 100}})}));
    EXPECT_EQ(song.tracks[0].clips[0].length, beats(4));
    song = song_of(file_with({track_with({{1920, 1921, 0, 60, 100}})}));
    EXPECT_EQ(song.tracks[0].clips[0].length, beats(8));
}

TEST(MidiFileToSong, TurnsVolumeAndPanIntoStartingValuesAndCurves) {
    MidiTrack steady = track_with({{0, 480, 0, 60, 100}});
    // The volume of 100 never changes and pan has one event, so neither makes a curve. The channel
    // 1 event belongs to no part, since the track has notes only on channel 0.
    steady.controls = {{0, 0, 7, 100}, {480, 0, 7, 100}, {960, 0, 7, 100}, {0, 0, 10, 0}, {0, 1, 7, 5}};
    MidiTrack moving = track_with({{0, 480, 0, 60, 100}});
    // Volume 0 starts the track at -120 dB but becomes -60 as a curve point. Pan goes from 127,
    // which is +1, to 64, which is 0, at 240 ticks, half a beat.
    moving.controls = {{0, 0, 7, 0}, {480, 0, 7, 127}, {0, 0, 10, 127}, {240, 0, 10, 64}};
    const auto song = song_of(file_with({steady, moving}));
    EXPECT_NEAR(*song.tracks[0].volume, 40 * std::log10(100.0 / 127), 1e-5);
    EXPECT_EQ(song.tracks[0].pan, -1.0f);
    EXPECT_TRUE(song.tracks[0].curves.empty());

    const auto& part = song.tracks[1];
    EXPECT_EQ(part.volume, -120.0f);
    EXPECT_EQ(part.pan, 1.0f);
    ASSERT_EQ(part.curves.size(), 2u);
    EXPECT_EQ(part.curves[0].target, document::ImportedCurve::Target::Volume);
    EXPECT_THAT(part.curves[0].points,
                ElementsAre(document::ImportedPoint{beats(0), -60.0}, document::ImportedPoint{beats(1), 0.0}));
    EXPECT_EQ(part.curves[1].target, document::ImportedCurve::Target::Pan);
    EXPECT_THAT(part.curves[1].points,
                ElementsAre(document::ImportedPoint{beats(0), 1.0}, document::ImportedPoint{beats(1, 2), 0.0}));
}

TEST(MidiFileToSong, RemarksComeInTheirOrderNamingEachPartOnce) {
    MidiTrack busy = track_with({{480, 480, 0, 60, 100}, {480, 480, 1, 60, 100}}, "Busy");
    // Only channel 0's pedal counts: 64 means pressed, 63 does not.
    busy.controls = {{0, 0, 64, 64}, {0, 1, 64, 63}};
    busy.expression_events = 2;
    busy.controller_channels = {1};
    // Channel 0's first note at 480 uses programme 4, and the change back to 4 at 960 is not a new
    // sound. Channel 1 uses 5, then switches to 7 at 960.
    busy.programs = {{0, 0, 4}, {960, 0, 4}, {960, 1, 7}, {0, 1, 5}};  // only channel 1 changes sound
    busy.lyrics = 1;
    MidiFile file = file_with({busy});
    file.system_exclusive_messages = 3;
    file.notes_without_end = 2;
    file.cut_short = true;
    const auto song = song_of(file);
    EXPECT_THAT(kinds(song), ElementsAre(ImportRemarkKind::pedal, ImportRemarkKind::expression,
                                         ImportRemarkKind::controllers, ImportRemarkKind::system_messages,
                                         ImportRemarkKind::sound_changes, ImportRemarkKind::lyrics,
                                         ImportRemarkKind::notes_ended, ImportRemarkKind::cut_short));
    EXPECT_THAT(song.remarks[0].names, ElementsAre("Busy (Electric Piano 1)"));
    // `expression_events` is counted per track, so both parts of the track are named.
    EXPECT_THAT(song.remarks[1].names, ElementsAre("Busy (Electric Piano 1)", "Busy (Electric Piano 2)"));
    EXPECT_THAT(song.remarks[2].names, ElementsAre("Busy (Electric Piano 2)"));
    EXPECT_EQ(song.remarks[3].count, 3u);
    EXPECT_THAT(song.remarks[4].names, ElementsAre("Busy (Electric Piano 2)"));
    // Remark 6 is `notes_ended`, carrying the file's count.
    EXPECT_EQ(song.remarks[6].count, 2u);
}

TEST(MidiFileToSong, FailsWhenNothingComesAcrossOrTooMuchWould) {
    const auto is_empty = [](const auto& result) {
        return !result && std::holds_alternative<document::ImportError::Empty>(result.error().value);
    };
    // A file with no tracks and a track with no notes both produce no parts.
    EXPECT_TRUE(is_empty(file_to_song(MidiFile{})));
    EXPECT_TRUE(is_empty(file_to_song(file_with({MidiTrack{}}))));
    // Notes so late that their beats overflow leave every part out.
    const std::uint64_t late = std::numeric_limits<std::uint64_t>::max() - 10;
    EXPECT_TRUE(is_empty(file_to_song(file_with({track_with({{late, 1, 0, 60, 100}})}))));
    // Cut short before any note: damaged, not empty.
    MidiFile damaged = file_with({MidiTrack{}});
    damaged.cut_short = true;
    const auto cut = file_to_song(damaged);
    ASSERT_FALSE(cut.has_value());
    EXPECT_EQ(document::describe(cut.error()), "the file is damaged: its events are damaged");

    // Each copied track yields one part, so this reaches `most_parts` exactly, and the push below
    // goes one over.
    std::vector<MidiTrack> tracks(most_parts, track_with({{0, 480, 0, 60, 100}}));
    EXPECT_TRUE(file_to_song(file_with(tracks)).has_value());
    tracks.push_back(tracks.front());
    const auto too_many = file_to_song(file_with(tracks));
    ASSERT_FALSE(too_many.has_value());
    EXPECT_TRUE(std::holds_alternative<document::ImportError::TooLarge>(too_many.error().value));
}

}  // namespace file_to_song_test
}  // namespace morvalet::midi_file
