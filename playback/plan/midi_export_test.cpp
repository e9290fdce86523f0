#include "playback/plan/midi_export.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/midi/smf_judge_for_tests.hpp"
#include "playback/plan/fixture_for_tests.hpp"

namespace morvalet::plan {
namespace {

using midi_file::testing::judge_smf;
using ::testing::ElementsAre;
using testing::r;
using testing::Song;

model::NoteRecord note(std::int32_t pitch, Rational start, Rational length,
                       std::uint8_t velocity = 100) {
    model::NoteRecord n;
    n.pitch = pitch;
    n.start = start;
    n.length = length;
    n.velocity = velocity;
    return n;
}

std::vector<std::string> judged(const model::ProjectRecord& song) {
    const auto bytes = export_midi(song);
    if (!bytes) return {"refused"};
    const auto judgement = judge_smf(*bytes);
    EXPECT_EQ(judgement.status, 0);
    return judgement.lines;
}

TEST(ExportMidi, PlacesNotesThroughClipWindowsWithSwingAndTempoChanges) {
    Song song;
    song.record.swing = 60;
    song.record.time_signature = {7, units::NoteValue::eighth};
    const auto group = song.track();
    song.at(group).name = "Group";
    const auto lead = song.track(group);
    song.at(lead).name = "Lead";
    const auto silent = song.track();
    song.at(silent).name = "Silent";
    const auto bass = song.track();
    song.at(bass).name = "Bass";

    // Window of content beats 1 to 3, shown from beat 4 to beat 6.
    song.notes(lead,
               {note(6000, r(1, 2), r(1)),      // before the window: out
                note(6050, r(1), r(1, 2), 90),  // beat 4, key 60
                note(6200, r(5, 2), r(2), 1),   // beat 5.5, cut at the clip's end
                note(6400, r(3), r(1))},        // at the window's end: out
               r(4), r(2), r(1));
    song.notes(bass, {note(3600, r(1, 4), r(1, 4)), note(3800, r(1, 2), r(1, 4))}, r(0), r(4));
    song.notes(silent, {}, r(0), r(4));

    song.tempo_change(r(2), 60);
    song.tempo_change(rational::exact(4001, 2000), 90);  // the same tick as beat 2: replaces it
    song.tempo_change(r(3), 150);

    EXPECT_THAT(
        judged(song.record),
        ElementsAre("format 1 division 960", "track", "0 tempo 500000", "0 signature 7 3 24 8",
                    "1920 tempo 666667", "2880 tempo 400000", "2880 end",  //
                    "track", "0 name Lead", "3840 on 0 60 90", "4320 off 0 60 0", "5280 on 0 62 1",
                    "5760 off 0 62 0", "5760 end",  //
                    // 0.25 is an odd sixteenth: 0.25 + 0.05 beats; 0.5 stays
                    "track", "0 name Bass", "288 on 1 36 100", "480 on 1 38 100", "528 off 1 36 0",
                    "720 off 1 38 0", "720 end"));
}

TEST(ExportMidi, ASongWithoutNotesOrChangesIsTheTempoTrackAlone) {
    Song song;
    song.notes(song.track(), {note(-50, r(0), r(1)), note(25600, r(0), r(1))}, r(0), r(4));
    song.tempo_change(rational::exact(1, 1000), 90);  // lands on tick 0: no change
    EXPECT_THAT(judged(song.record), ElementsAre("format 1 division 960", "track", "0 tempo 500000",
                                                 "0 signature 4 2 24 8", "0 end"));
}

TEST(ExportMidi, ClampsTicksAndPassesTheWritersRefusalOn) {
    Song song;
    // Past the last tick: the note keeps its place at the largest tick and,
    // with no length left, writes nothing.
    song.notes(song.track(), {note(6000, r(0), r(1))}, r(5'000'000), r(1));
    EXPECT_THAT(judged(song.record),
                ElementsAre("format 1 division 960", "track", "0 tempo 500000",
                            "0 signature 4 2 24 8", "0 end", "track", "0 name Track", "0 end"));

    song.record.tempo_map.tempo = 1;  // 60 seconds a beat: too slow for a tempo event
    const auto refused = export_midi(song.record);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), midi_file::MidiWriteError::Tempo);
}

}  // namespace
}  // namespace morvalet::plan
