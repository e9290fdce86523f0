/*
 * Tests the ends and bound of the General MIDI table, that note counts skip audio clips, and that
 * a copied song owns its data.
 */
#include "importing/song/imported_song.hpp"

#include <gtest/gtest.h>

#include "importing/song/general_midi.hpp"

namespace morvalet::document {

TEST(GeneralMidiNames, HoldTheStandardsOrderInTheStudiosWords) {
    EXPECT_EQ(general_midi_names().front(), "Acoustic Grand Piano");
    EXPECT_EQ(general_midi_name(24), "Nylon Guitar");
    EXPECT_EQ(general_midi_name(80), "Square Lead");
    EXPECT_EQ(general_midi_name(127), "Gunshot");
    EXPECT_EQ(general_midi_name(128), std::nullopt);
    for (const std::string_view name : general_midi_names()) EXPECT_FALSE(name.empty());
}

TEST(ImportedSong, CountsNotesOfNoteClipsOnlyAndCopiesDeeply) {
    ImportedTrack part;
    // ImportedNotes(3) holds three default notes; only their number matters here.
    part.clips.push_back({ImportedNotes(3), "a", {}, rational::exact(4, 1)});
    part.clips.push_back({ImportedAudio{}, "b", {}, rational::exact(4, 1)});
    part.clips.push_back({ImportedNotes(2), "c", {}, rational::exact(4, 1)});
    // Three notes plus two, with the audio clip adding none.
    EXPECT_EQ(note_count(part), 5u);

    ImportedSong song;
    song.tracks.push_back(part);
    song.remarks.push_back({.kind = ImportRemarkKind::pedal, .names = {"Bass"}});
    // Changing the copy must leave the original's part name and remark text as they were.
    ImportedSong copy = song;
    copy.tracks[0].name = "changed";
    copy.remarks[0].names[0] = "changed";
    EXPECT_EQ(song.tracks[0].name, "");
    EXPECT_EQ(song.remarks[0].names[0], "Bass");
}

}  // namespace morvalet::document
