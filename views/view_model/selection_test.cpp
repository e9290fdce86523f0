/*
 * Tests the selection helpers against one fixed song built by Song and full_song: which clip a
 * project opens on, the fresh selection on a clip, select_all with and without editor focus, and
 * how prune_selection treats missing ids and notes of other clips.
 */
#include "views/view_model/selection.hpp"

#include <gtest/gtest.h>

#include "model/project.hpp"

namespace morvalet::views {
namespace selection_test {

using model::ObjectId;

// Ids differ only in their sequence; a clip's content is id(clip + 200) and a track's instrument
// id(track + 100), so clip 24's content is id(224).
ObjectId id(std::uint64_t sequence) { return {7, sequence}; }
units::Rational beats(std::int64_t n) { return rational::exact(n, 1); }

// master
// ├── Drums (2): drum kit, clip 20 with a note
// ├── Piano (3): sampled instrument, clip 21 without notes
// ├── Keys (4): synthesiser, clip 22 with two notes
// ├── Strings (5): sampled instrument, audio clip 23, then clip 24 with a note
// └── Vocal (6): no instrument, audio clip 25
struct Song {
    model::ProjectRecord song;
    // Order keys start at 0x10 and step by 0x10, so each track added gets a higher single-byte key
    // than the last: Drums 0x10, Piano 0x20, up to Vocal 0x50.
    std::uint8_t next_order = 0x10;

    Song() {
        model::IdAllocator allocator{7, 1000};
        song = *model::new_project(allocator);
    }
    void track(std::uint64_t number, const char* name, std::optional<model::DeviceKind> instrument) {
        model::TrackRecord record{id(number), song.master, *model::OrderKey::from_bytes({next_order}), name,
                                  model::TrackColor::slate, {}};
        next_order += 0x10;
        song.tracks.emplace(record.id, record);
        // A track without an instrument gets no device, so the searches by instrument kind skip
        // it.
        if (!instrument) return;
        model::DeviceRecord device;
        device.id = id(number + 100);
        device.track = record.id;
        device.kind = *instrument;
        song.devices.emplace(device.id, device);
    }
    void notes_clip(std::uint64_t clip, std::uint64_t track, std::int64_t start, std::vector<std::uint64_t> notes) {
        model::NoteMap map;
        // Every note gets the same fields; the tests look only at which note ids exist.
        for (std::uint64_t note : notes) map.emplace(id(note), model::NoteRecord{id(note), 6000, beats(0), beats(1), 100});
        song.contents.emplace(id(clip + 200), model::ContentRecord{map});
        song.clips.emplace(id(clip), *model::clip_new("clip", id(clip), id(track), id(clip + 200), beats(start), beats(4)));
    }
    void audio_clip(std::uint64_t clip, std::uint64_t track, std::int64_t start) {
        // Audio content gives notes_of_clip nothing, as the audio cases below rely on.
        song.contents.emplace(id(clip + 200), model::ContentRecord{model::AudioReferenceRecord{}});
        song.clips.emplace(id(clip), *model::clip_new("take", id(clip), id(track), id(clip + 200), beats(start), beats(4)));
    }
};

Song full_song() {
    Song s;
    s.track(2, "Drums", model::DeviceKind::drums);
    s.track(3, "Piano", model::DeviceKind::sampler);
    s.track(4, "Keys", model::DeviceKind::synth);
    s.track(5, "Strings", model::DeviceKind::sampler);
    s.track(6, "Vocal", std::nullopt);
    s.notes_clip(20, 2, 0, {30});
    s.notes_clip(21, 3, 0, {});
    s.notes_clip(22, 4, 0, {31, 32});
    s.audio_clip(23, 5, 0);
    s.notes_clip(24, 5, 8, {33});
    s.audio_clip(25, 6, 0);
    return s;
}

TEST(Selection, TheFirstClipShownIsASampledInstrumentsWithNotesElseASynthesisersNeverDrums) {
    Song s = full_song();
    // The first sampled track holds only an empty clip: the search goes on
    // to the next sampled track rather than falling back to the synth.
    EXPECT_EQ(first_clip_of_kind(s.song, model::DeviceKind::sampler), id(24));
    EXPECT_EQ(first_clip_to_show(s.song), id(24));
    EXPECT_EQ(first_clip_of_kind(s.song, model::DeviceKind::synth), id(22));

    // Clearing clip 24's notes leaves no sampler clip with notes, since clip 21 was empty from the
    // start.
    s.song.contents.at(id(224)).notes()->clear();
    EXPECT_EQ(first_clip_to_show(s.song), id(22)) << "no sampled clip has notes";
    // Clearing clip 22's notes leaves only the drum kit's clip with a note.
    s.song.contents.at(id(222)).notes()->clear();
    EXPECT_EQ(first_clip_to_show(s.song), std::nullopt) << "the drum kit's clip is never chosen";
}

TEST(Selection, AFreshSelectionOnAClipHoldsItAndItsTrack) {
    const Song s = full_song();
    studio::Selection expected;
    expected.editor_clip = id(22);
    expected.clips = {id(22)};
    expected.tracks = {id(4)};
    EXPECT_EQ(selection_for_clip(s.song, id(22)), expected);
    // An unknown id and no id both give a default selection, whose grid and strength already equal
    // the fresh values.
    EXPECT_EQ(selection_for_clip(s.song, id(99)), studio::Selection{});
    EXPECT_EQ(selection_for_clip(s.song, std::nullopt), studio::Selection{});
    EXPECT_EQ(selection_for_clip(s.song, std::nullopt).grid, 3);
    EXPECT_EQ(selection_for_clip(s.song, std::nullopt).strength, 100);
}

TEST(Selection, SelectAllTakesTheOpenClipsNotesOnlyWhenTheEditorHasTheFocus) {
    const Song s = full_song();
    studio::Selection start;
    start.editor_clip = id(22);
    start.clips = {id(22)};
    start.tracks = {id(4)};
    start.notes = {id(31)};
    start.grid = 5;
    start.strength = 50;

    studio::Selection notes = start;
    notes.notes = {id(31), id(32)};
    // With focus on a clip of notes only the notes widen; the open clip, clips, track, grid 5 and
    // strength 50 carry over.
    EXPECT_EQ(select_all(start, s.song, true), notes);

    studio::Selection clips = start;
    clips.notes = {};
    // Without focus every clip, audio ones included, is selected and the notes are emptied.
    clips.clips = {id(20), id(21), id(22), id(23), id(24), id(25)};
    EXPECT_EQ(select_all(start, s.song, false), clips);

    // Focus on an audio clip falls back to selecting every clip while the open clip stays as it
    // was.
    studio::Selection on_audio = start;
    on_audio.editor_clip = id(23);
    studio::Selection audio_clips = clips;
    audio_clips.editor_clip = id(23);
    EXPECT_EQ(select_all(on_audio, s.song, true), audio_clips) << "an audio clip has no notes to select";

    Song empty;
    // A new project's song gives an empty clip set.
    EXPECT_TRUE(select_all(studio::Selection{}, empty.song, false).clips.empty());
}

TEST(Selection, PruningKeepsOnlyTheOpenClipsNotesAndObjectsThatExist) {
    Song s = full_song();
    struct Case {
        const char* name;
        std::optional<std::uint64_t> open;
        std::vector<std::uint64_t> notes;
        std::optional<std::uint64_t> open_after;
        std::vector<std::uint64_t> notes_after;
    };
    // Each case gives the open clip and selected notes before pruning and what should remain after
    // it.
    const Case cases[] = {
        {"own notes stay, a missing one goes", 22, {31, 32, 77}, 22, {31, 32}},
        // Note 30 exists, but in the drum kit's clip, not the open one.
        {"another clip's note goes", 22, {30, 31}, 22, {31}},
        {"no open clip keeps no notes", std::nullopt, {31}, std::nullopt, {}},
        {"an audio clip keeps its focus but no notes", 23, {31}, 23, {}},
        {"a deleted clip loses focus and notes", 98, {31}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        studio::Selection selection;
        if (c.open) selection.editor_clip = id(*c.open);
        for (std::uint64_t note : c.notes) selection.notes.insert(id(note));
        // Ids 90 and 91 exist nowhere in the song, so every case must drop them and keep track 4
        // and clip 22.
        selection.tracks = {id(4), id(90)};
        selection.clips = {id(22), id(91)};
        // Grid 6 and strength 25 differ from the defaults, so a reset of either would show.
        selection.grid = 6;
        selection.strength = 25;
        prune_selection(selection, s.song);

        std::optional<ObjectId> open_after;
        if (c.open_after) open_after = id(*c.open_after);
        studio::IdSet notes_after;
        for (std::uint64_t note : c.notes_after) notes_after.insert(id(note));
        EXPECT_EQ(selection.editor_clip, open_after);
        EXPECT_EQ(selection.notes, notes_after);
        EXPECT_EQ(selection.tracks, studio::IdSet{id(4)});
        EXPECT_EQ(selection.clips, studio::IdSet{id(22)});
        EXPECT_EQ(selection.grid, 6);
        EXPECT_EQ(selection.strength, 25);
    }
}

}  // namespace selection_test
}  // namespace morvalet::views
