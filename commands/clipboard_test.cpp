/*
 * Checks copy_clips and copy_notes against the shared song fixture. Copies come back in the order
 * the ids were listed. Ids that name nothing, or whose track or content is gone, are skipped, and
 * a repeated id gives a repeated copy. Each copy is placed by its offset from the earliest start
 * among the copies and, for clips, by a row counted from the topmost display row among them. An
 * offset that does not fit in exact time makes copy_notes give no result at all.
 */
#include "commands/clipboard.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "commands/song_fixture.hpp"

namespace morvalet::command {
namespace {

using namespace testing;

// Display order of the fixture: G 0, A 1, B 2, E 3.
model::ProjectRecord song_with_clip_on_e() {
    // Adds clip 40 on track E, starting at beat 6 for one beat and holding the audio content, so
    // one selection can reach from track A down to track E.
    auto project = song();
    project.clips.emplace(id(40), clip(id(40), track_e, audio, beats(6), beats(1)));
    return project;
}

TEST(CopyClips, PlacesCopiesFromTheEarliestAndTopmostInTheGivenOrder) {
    auto const project = song_with_clip_on_e();
    std::vector<ObjectId> const ids{id(40), id(999), clip_a};
    auto const copies = copy_clips(project, ids);
    ASSERT_TRUE(copies);
    ASSERT_EQ(copies->size(), 2u);

    auto const& on_e = (*copies)[0];
    // Clip 40 starts at beat 6 and clip_a's offset below is 0, so offsets count from a start two
    // beats before clip 40. Its row is 2 because E sits at display row 3 and A, the topmost
    // copied, at row 1.
    EXPECT_EQ(on_e.offset, beats(2));
    EXPECT_EQ(on_e.row, 2u);
    EXPECT_EQ(on_e.source_track, track_e);
    EXPECT_EQ(on_e.content, project.contents.at(audio));

    auto const& on_a = (*copies)[1];
    auto const& original = project.clips.at(clip_a);
    EXPECT_EQ(on_a.offset, beats(0));
    EXPECT_EQ(on_a.row, 0u);
    EXPECT_EQ(on_a.name, original.name);
    EXPECT_EQ(on_a.length, original.length);
    EXPECT_EQ(on_a.content, project.contents.at(notes));
}

TEST(CopyClips, LeavesOutClipsWhoseTrackOrContentIsGone) {
    auto project = song_with_clip_on_e();
    project.tracks.erase(track_e);
    project.contents.erase(notes);
    std::vector<ObjectId> const gone{id(40), clip_a};
    auto const none_left = copy_clips(project, gone);
    ASSERT_TRUE(none_left);
    EXPECT_TRUE(none_left->empty());

    std::vector<ObjectId> const with_b{id(40), clip_b};
    auto const only_b = copy_clips(project, with_b);
    ASSERT_TRUE(only_b);
    ASSERT_EQ(only_b->size(), 1u);
    // With clip 40 left out, row and offset are measured from clip_b alone, so it lands at row 0,
    // offset 0.
    EXPECT_EQ((*only_b)[0].row, 0u);
    EXPECT_EQ((*only_b)[0].offset, beats(0));
}

TEST(CopyNotes, KeepsTheirOwnStartsAndRepeatsRepeatedIds) {
    auto project = song();
    auto& held = *project.contents.at(notes).notes();
    held.at(note_1).start = beats(7, 2);
    held.at(note_2).start = beats(3, 2);
    std::vector<ObjectId> const ids{note_1, id(999), note_2, note_1};
    auto const copies = copy_notes(project, notes, ids);
    ASSERT_TRUE(copies);
    ASSERT_EQ(copies->size(), 3u);
    // note_1 at 7/2 minus note_2 at 3/2, the earliest start, gives offset 2.
    EXPECT_EQ((*copies)[0].offset, beats(2));
    EXPECT_EQ((*copies)[0].original_start, beats(7, 2));
    EXPECT_EQ((*copies)[1].offset, beats(0));
    EXPECT_EQ((*copies)[1].original_start, beats(3, 2));
    EXPECT_EQ((*copies)[1].pitch, held.at(note_2).pitch);
    EXPECT_EQ((*copies)[2], (*copies)[0]);
}

TEST(CopyNotes, GivesNothingToCopyOrNoneOnOverflow) {
    auto project = song();
    std::vector<ObjectId> const ids{note_1, note_2};
    for (auto const content : {audio, id(999)}) {
        auto const copies = copy_notes(project, content, ids);
        ASSERT_TRUE(copies);
        EXPECT_TRUE(copies->empty());
    }
    auto const nothing_asked = copy_notes(project, notes, {});
    ASSERT_TRUE(nothing_asked);
    EXPECT_TRUE(nothing_asked->empty());

    // Offsets that do not fit in exact time.
    auto& held = *project.contents.at(notes).notes();
    held.at(note_1).start = beats(std::numeric_limits<std::int64_t>::min());
    held.at(note_2).start = beats(std::numeric_limits<std::int64_t>::max());
    // The span from the lowest start to the highest overflows, so the whole copy is refused.
    EXPECT_FALSE(copy_notes(project, notes, ids));
}

}  // namespace
}  // namespace morvalet::command
