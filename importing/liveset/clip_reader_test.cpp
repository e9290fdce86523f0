/*
 * Exercises read_clip on small XML clips built with string helpers. Each read uses track "Keys", a
 * scene start of 16 and a constant tempo of 120 unless a case says otherwise. The notes cases
 * check filtering, sorting, loop unrolling, naming and session placement. The audio cases check
 * candidate paths and shared recordings, transposition, warp following, fades and gain, and a
 * recording that begins late. Some cases begin from a prefilled tally to reach the global limits.
 */
#include "importing/liveset/clip_reader.hpp"

#include <gtest/gtest.h>

#include "importing/liveset/live_set_fixture_for_tests.hpp"

namespace morvalet::live_set {
namespace clip_reader_test {

using document::ImportedAudio;
using document::ImportedClip;
using document::ImportedNote;
using document::ImportedNotes;
using document::ImportRemarkKind;
using testing::parse;

// The defaults describe a four-beat clip at beat 0 whose loop covers 0..4 and is switched off.
struct Timing {
    double time = 0, start = 0, end = 4, loop_start = 0, loop_end = 4, start_relative = 0;
    bool looped = false;
};

std::string timing_xml(const Timing& t) {
    return "<CurrentStart Value=\"" + std::to_string(t.start) + "\"/><CurrentEnd Value=\"" + std::to_string(t.end) +
           "\"/><Loop><LoopStart Value=\"" + std::to_string(t.loop_start) + "\"/><LoopEnd Value=\"" +
           std::to_string(t.loop_end) + "\"/><StartRelative Value=\"" + std::to_string(t.start_relative) +
           "\"/><LoopOn Value=\"" + (t.looped ? "true" : "false") + "\"/></Loop>";
}

// Every clip from this helper is named "Riff"; extra is inserted just before the Notes element.
std::string midi_clip(const Timing& t, std::string_view notes, std::string_view extra = "") {
    return "<MidiClip Time=\"" + std::to_string(t.time) + "\">" + timing_xml(t) + "<Name Value=\"Riff\"/>" +
           std::string(extra) + "<Notes><KeyTracks>" + std::string(notes) + "</KeyTracks></Notes></MidiClip>";
}

std::string key_track(int key, std::string_view notes) {
    return "<KeyTrack><MidiKey Value=\"" + std::to_string(key) + "\"/><Notes>" + std::string(notes) + "</Notes></KeyTrack>";
}

struct Read {
    LiveSetTally tally;
    std::vector<ImportedClip> clips;
    bool failed = false;
};

// The tally is taken by value so that a case can start from one already at a limit. failed records
// whether read_clip returned an error.
Read read(std::string_view xml, bool in_session = false, double tempo = 120, bool constant = true, LiveSetTally tally = {}) {
    auto clip = parse(xml);
    Read result;
    result.tally = std::move(tally);
    result.failed = !read_clip(result.tally, clip.root(), in_session, "Keys", 16.0, tempo, constant, result.clips);
    return result;
}

const ImportedNotes& notes_of(const ImportedClip& clip) { return std::get<ImportedNotes>(clip.content); }

TEST(LiveSetClips, SwitchedOffClipsCountAndOnlyExactTrueSwitchesOff) {
    Read off = read("<MidiClip Time=\"0\"><Disabled Value=\"true\"/></MidiClip>");
    EXPECT_EQ(off.tally.muted_clips, 1u);
    EXPECT_TRUE(off.clips.empty());
    // "True" is not the exact "true", so this clip is kept.
    Read on = read(midi_clip({}, "", "<Disabled Value=\"True\"/>"));
    EXPECT_EQ(on.tally.muted_clips, 0u);
    EXPECT_EQ(on.clips.size(), 1u);
}

TEST(LiveSetClips, UnusableTimingLeavesTheClipOutNamingItsOwnName) {
    // Start = end gives a zero length. The remark names the clip "Riff"; with no Name, as below,
    // it names an empty clip.
    Read named = read(midi_clip({.start = 2, .end = 2}, ""));
    ASSERT_EQ(named.tally.remarks.size(), 1u);
    EXPECT_EQ(named.tally.remarks[0].kind, ImportRemarkKind::clip_left_out);
    EXPECT_EQ(named.tally.remarks[0].track, "Keys");
    EXPECT_EQ(named.tally.remarks[0].clip, "Riff");
    Read unnamed = read("<MidiClip Time=\"-1\">" + timing_xml({}) + "</MidiClip>");
    ASSERT_EQ(unnamed.tally.remarks.size(), 1u);
    EXPECT_EQ(unnamed.tally.remarks[0].clip, "");
    EXPECT_TRUE(unnamed.clips.empty());
}

TEST(LiveSetClips, LoopsAreWrittenOutIntoNotesCutAtTheLoopEnd) {
    const std::string notes = key_track(60, "<MidiNoteEvent Time=\"0\" Duration=\"0.5\" Velocity=\"100\"/>"
                                            "<MidiNoteEvent Time=\"0.5\" Duration=\"3\" Velocity=\"90.5\"/>");
    // A loop of 0..1 over a four-beat clip at beat 8 unrolls into four one-beat pieces. Each piece
    // holds the note at 0 and the note at 0.5, cut from 3 beats to 0.5. That makes 4 × 2 = 8
    // notes, starting at i and i + 0.5.
    Read looped = read(midi_clip({.time = 8, .end = 4, .loop_end = 1, .looped = true}, notes));
    ASSERT_EQ(looped.clips.size(), 1u);
    EXPECT_EQ(looped.clips[0].start, rational::exact(8, 1));
    EXPECT_EQ(looped.clips[0].length, rational::exact(4, 1));
    EXPECT_EQ(looped.clips[0].name, "Riff");
    const ImportedNotes& made = notes_of(looped.clips[0]);
    ASSERT_EQ(made.size(), 8u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(made[2 * i], (ImportedNote{rational::exact(i, 1), rational::exact(1, 2), 6000, 100}));
        // The long note ends with its loop piece; 90.5 rounds away from zero.
        EXPECT_EQ(made[2 * i + 1], (ImportedNote{rational::exact(2 * i + 1, 2), rational::exact(1, 2), 6000, 91}));
    }
    EXPECT_EQ(looped.tally.notes_made, 8u);
    EXPECT_EQ(looped.tally.note_instances, 8u);
}

TEST(LiveSetClips, NotesAreSortedByTimeThenKeyAndFilteredByTheirValues) {
    // Kept: key 64 at 1, key 60 at 1 with probability 0.5, and key 60 at 2 with a deviation; the
    // last two count as chance. Dropped: the disabled note, the zero duration, the velocity that
    // rounds to 0, and key 128. The result is sorted to key 60 then key 64 at time 1, then time 2.
    const std::string notes =
        key_track(64, "<MidiNoteEvent Time=\"1\" Duration=\"1\" Velocity=\"80\"/>") +
        key_track(60, "<MidiNoteEvent Time=\"1\" Duration=\"1\" Velocity=\"80\" Probability=\"0.5\"/>"
                      "<MidiNoteEvent Time=\"0\" Duration=\"1\" Velocity=\"80\" IsEnabled=\"false\"/>"
                      "<MidiNoteEvent Time=\"0\" Duration=\"0\" Velocity=\"80\"/>"
                      "<MidiNoteEvent Time=\"0\" Duration=\"1\" Velocity=\"0.4\"/>"
                      "<MidiNoteEvent Time=\"2\" Duration=\"1\" Velocity=\"70\" VelocityDeviation=\"5\"/>") +
        key_track(128, "<MidiNoteEvent Time=\"0\" Duration=\"1\" Velocity=\"80\"/>");
    Read result = read(midi_clip({}, notes));
    const ImportedNotes& made = notes_of(result.clips.at(0));
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].pitch, 6000);
    EXPECT_EQ(made[1].pitch, 6400);
    EXPECT_EQ(made[2].start, rational::exact(2, 1));
    EXPECT_EQ(result.tally.chance, 2u);
}

TEST(LiveSetClips, AMidiClipWithoutKeyTracksIsAnEmptyNotesClip) {
    // Without KeyTracks the clip still becomes one empty notes clip, named after the track because
    // it has no Name.
    Read result = read("<MidiClip Time=\"0\">" + timing_xml({}) + "</MidiClip>");
    ASSERT_EQ(result.clips.size(), 1u);
    EXPECT_TRUE(notes_of(result.clips[0]).empty());
    EXPECT_EQ(result.clips[0].name, "Keys");  // the track's name stands in
}

TEST(LiveSetClips, SessionClipsStartAtTheirScene) {
    // The clip's Time of 100 is ignored in favour of the scene start of 16.
    Read result = read(midi_clip({.time = 100}, ""), true);
    EXPECT_EQ(result.clips.at(0).start, rational::exact(16, 1));
}

TEST(LiveSetClips, TheLimitsOfTheWholeImportFailIt) {
    LiveSetTally full;
    // A clip count at the limit fails before the clip is read; a note count at the limit fails at
    // the clip's first note.
    full.clips_made = max_clips;
    EXPECT_TRUE(read(midi_clip({}, ""), false, 120, true, full).failed);
    LiveSetTally noted;
    noted.notes_made = max_notes;
    EXPECT_TRUE(read(midi_clip({}, key_track(60, "<MidiNoteEvent Time=\"0\" Duration=\"1\" Velocity=\"80\"/>")), false, 120,
                     true, noted)
                    .failed);
}

std::string audio_clip(std::string_view file_ref, std::string_view extra = "", const Timing& t = {}) {
    return "<AudioClip Time=\"" + std::to_string(t.time) + "\">" + timing_xml(t) + "<SampleRef><FileRef>" +
           std::string(file_ref) + "</FileRef></SampleRef>" + std::string(extra) + "</AudioClip>";
}

TEST(LiveSetClips, AudioClipsListWhereTheirRecordingMayBeAndShareIt) {
    // Two clips with this file reference share recording 0. The candidates are the RelativePath
    // value with its backslashes swapped, the joined elements giving the same string again, the
    // hint as an absolute path, then the four folders and the bare name.
    const std::string file_ref = R"(<RelativePath Value="..\Samples\kick.wav"><RelativePathElement Dir=""/>
        <RelativePathElement Dir="Samples"/></RelativePath><Name Value="kick.wav"/>
        <SearchHint><PathHint><RelativePathElement Dir="home"/><RelativePathElement Dir="me"/></PathHint></SearchHint>)";
    LiveSetTally tally;
    std::vector<ImportedClip> clips;
    for (int i = 0; i < 2; ++i) {
        auto clip = parse(audio_clip(file_ref));
        ASSERT_TRUE(read_clip(tally, clip.root(), false, "Drums", 0, 120, true, clips));
    }
    ASSERT_EQ(tally.recordings.size(), 1u);
    EXPECT_EQ(tally.recordings[0].name, "kick.wav");
    const std::vector<std::string> candidates = {"../Samples/kick.wav",          "../Samples/kick.wav",
                                                 "/home/me/kick.wav",            "Samples/Imported/kick.wav",
                                                 "Samples/Recorded/kick.wav",    "Samples/Processed/Consolidate/kick.wav",
                                                 "Samples/kick.wav",             "kick.wav"};
    EXPECT_EQ(tally.recordings[0].candidates, candidates);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(std::get<ImportedAudio>(clips[1].content).recording, 0u);

    // Without a name the file name comes from the first path.
    Read from_path = read(audio_clip(R"(<Path Value="C:\music\snare.aif"/>)"));
    EXPECT_EQ(from_path.tally.recordings.at(0).name, "snare.aif");
    EXPECT_EQ(from_path.tally.recordings[0].candidates.front(), "C:\\music\\snare.aif");

    // An empty FileRef yields no candidates at all, and "folder/" has an empty tail, so both clips
    // are left out with a remark.
    for (const char* unplayable : {"", "<Path Value=\"folder/\"/>"}) {
        Read none = read(audio_clip(unplayable));
        EXPECT_TRUE(none.clips.empty());
        ASSERT_EQ(none.tally.remarks.size(), 1u);
        EXPECT_EQ(none.tally.remarks[0].kind, ImportRemarkKind::clip_left_out);
    }
}

TEST(LiveSetClips, TranspositionBeyondTwoOctavesIsDroppedAndCounted) {
    struct Case {
        const char* pitch;
        std::int8_t transposition;
        std::uint64_t counted;
    };
    // A coarse shift of 30 is beyond 24, so it is dropped and counted, and -12 is applied. A fine
    // shift of -1 is counted and 0.5 is not; neither is applied.
    for (const Case c : {Case{"<PitchCoarse Value=\"30\"/>", 0, 1}, Case{"<PitchCoarse Value=\"-12\"/>", -12, 0},
                         Case{"<PitchFine Value=\"-1\"/>", 0, 1}, Case{"<PitchFine Value=\"0.5\"/>", 0, 0}}) {
        Read result = read(audio_clip("<Name Value=\"a.wav\"/>", c.pitch));
        EXPECT_EQ(std::get<ImportedAudio>(result.clips.at(0).content).transposition, c.transposition) << c.pitch;
        EXPECT_EQ(result.tally.pitch, c.counted) << c.pitch;
    }
}

TEST(LiveSetClips, WarpedClipsFollowTheTempoUnlessTheyMatchIt) {
    // Two markers, 8 beats over 4 s, give an own tempo of 120 and always lie on their own line, so
    // warping stays 0. At a song tempo of 120 the clip plays as recorded; at 100 it keeps pitch,
    // or is repitched with WarpMode 3.
    const std::string warp = "<IsWarped Value=\"true\"/><WarpMarkers><WarpMarker BeatTime=\"0\" SecTime=\"0\"/>"
                             "<WarpMarker BeatTime=\"8\" SecTime=\"4\"/></WarpMarkers>";
    using F = ImportedAudio::Following;
    struct Case {
        double tempo;
        const char* mode;
        F following;
    };
    for (const Case c : {Case{120, "", F::AsRecorded}, Case{100, "", F::KeepingPitch},
                         Case{100, "<WarpMode Value=\"3\"/>", F::Repitched}}) {
        Read result = read(audio_clip("<Name Value=\"a.wav\"/>", warp + c.mode), false, c.tempo);
        const auto& audio = std::get<ImportedAudio>(result.clips.at(0).content);
        EXPECT_EQ(audio.following, c.following) << c.tempo << c.mode;
        EXPECT_EQ(audio.own_tempo, 120.0);
        EXPECT_EQ(result.tally.warping, 0u);
    }
    // The middle marker lies at 1 s where the line through the ends predicts 2 s, so the clip
    // counts as warping.
    const std::string bent = "<IsWarped Value=\"true\"/><WarpMarkers><WarpMarker BeatTime=\"0\" SecTime=\"0\"/>"
                             "<WarpMarker BeatTime=\"4\" SecTime=\"1\"/><WarpMarker BeatTime=\"8\" SecTime=\"4\"/></WarpMarkers>";
    EXPECT_EQ(read(audio_clip("<Name Value=\"a.wav\"/>", bent)).tally.warping, 1u);
}

TEST(LiveSetClips, ALoopedAudioClipFadesInOnItsFirstPieceAndOutOnItsLast) {
    const std::string fades = "<Fades><FadeInLength Value=\"0.25\"/><FadeOutLength Value=\"0.5\"/>"
                              "<FadeInCurveSkew Value=\"0.3\"/></Fades><SampleVolume Value=\"0.5\"/>";
    // A loop of 0..1 over four beats at beat 2 gives four one-beat clips at 2..5. The 0.25 fade in
    // lands on the first and the 0.5 fade out on the last. A volume of 0.5 is about -6.0206 dB.
    // The non-zero skew notes "Keys" as straightened.
    Read result = read(audio_clip("<Name Value=\"a.wav\"/>", fades, {.time = 2, .end = 4, .loop_end = 1, .looped = true}));
    ASSERT_EQ(result.clips.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& audio = std::get<ImportedAudio>(result.clips[i].content);
        EXPECT_EQ(result.clips[i].start, rational::exact(2 + static_cast<std::int64_t>(i), 1));
        EXPECT_EQ(result.clips[i].length, rational::exact(1, 1));
        EXPECT_EQ(audio.fade_in, i == 0 ? rational::exact(1, 4) : units::Rational{});
        EXPECT_EQ(audio.fade_out, i == 3 ? rational::exact(1, 2) : units::Rational{});
        EXPECT_NEAR(audio.gain, -6.0206f, 1e-4);
    }
    EXPECT_EQ(result.tally.straightened, std::vector<std::string>{"Keys"});
}

TEST(LiveSetClips, ARecordingThatBeginsLateMovesTheClipOn) {
    // Warped so that the clip's start lies one second before the recording.
    const std::string warp = "<IsWarped Value=\"true\"/><WarpMarkers><WarpMarker BeatTime=\"2\" SecTime=\"0\"/>"
                             "<WarpMarker BeatTime=\"4\" SecTime=\"1\"/></WarpMarkers>";
    // With markers (2,0) and (4,1), beat 0 falls at -1 s, which is 2 beats early. The clip
    // therefore starts at 2, lasts 4 - 2 = 2 beats and plays from offset 0.
    Read result = read(audio_clip("<Name Value=\"a.wav\"/>", warp, {.time = 0, .end = 4, .loop_end = 4}));
    ASSERT_EQ(result.clips.size(), 1u);
    EXPECT_EQ(result.clips[0].start, rational::exact(2, 1));
    EXPECT_EQ(result.clips[0].length, rational::exact(2, 1));
    EXPECT_EQ(std::get<ImportedAudio>(result.clips[0].content).offset, 0.0);
}

TEST(LiveSetClips, CurvesExpressionAndGroovesAreNoted) {
    // One envelope, a GrooveId of 0 and a per-note value of 0.5 each mark the tally once for track
    // "Keys".
    const std::string extra = "<Envelopes><Envelopes><ClipEnvelope/></Envelopes></Envelopes>"
                              "<GrooveSettings><GrooveId Value=\"0\"/></GrooveSettings>";
    const std::string expression = "<MidiClip Time=\"0\">" + timing_xml({}) + extra +
                                   "<Notes><PerNoteEventStore><EventLists><PerNoteEventList><Events>"
                                   "<PerNoteEvent TimeOffset=\"0\" Value=\"0.5\"/></Events></PerNoteEventList>"
                                   "</EventLists></PerNoteEventStore></Notes></MidiClip>";
    Read result = read(expression);
    EXPECT_EQ(result.tally.clip_curves, std::vector<std::string>{"Keys"});
    EXPECT_EQ(result.tally.expression, std::vector<std::string>{"Keys"});
    EXPECT_EQ(result.tally.grooves, 1u);
}

}  // namespace clip_reader_test
}  // namespace morvalet::live_set
