/*
 * Tests of the clip rules, each running a command with run against a fixture song and checking the
 * outcome and the exact operations or parts of them. The tests then hand the operations to
 * expect_applies_and_undoes and inspect the song it returns. Fixture ids come from id(n), and
 * freshly drawn ids start at 100 in these runs, which fixes the expected ids. Error cases compare
 * outcome.error() with one specific EditError, so which check fires first is part of what is
 * tested.
 */
#include <gtest/gtest.h>

#include <limits>

#include "commands/edit_rules_fixture.hpp"
#include "commands/song_fixture.hpp"
#include "model/project.hpp"

namespace morvalet::command {
namespace {

using namespace testing;
namespace fv = field_value;
namespace op = operation;
using F = FieldKind;

// Builds an assignment holding the field with its old and new value, so expected lists read like
// the produced operations.
Operation assign(Field field, FieldValue from, FieldValue to) {
    return op::Assign{field, std::move(from), std::move(to)};
}

const model::ClipRecord& clip_of(const model::ProjectRecord& project, ObjectId id) {
    return project.clips.at(id);
}

// clip_a as [4, 12) with content offset 1 and a fade out of 1/2.
model::ProjectRecord song_with_long_clip() {
    // The fade out set here lets the split test check that it moves to the right part.
    auto project = song();
    auto& clip = project.clips.at(clip_a);
    model::clip_set_length(clip, beats(8));
    clip.content_offset = beats(1);
    clip.fade_out = beats(1, 2);
    return project;
}

// A second clip (1,30) on track A showing the notes of clip_a, at [12, 16).
const ObjectId twin = id(30);
model::ProjectRecord song_with_shared_content() {
    auto project = song();
    project.clips.emplace(twin, clip(twin, track_a, notes, beats(12), beats(4)));
    return project;
}

// The cut at 6 leaves the left part [4, 6) and makes the right part [6, 12), length 6, with
// content offset 1 + 2 = 3 and the old fade out of 1/2, while the left part's fade out goes to 0.
TEST(SplitClip, CutsTheClipAndGivesTheRightPartItsOwnCopy) {
    auto const before = song_with_long_clip();
    auto const ran = run(before, edit::SplitClip{{clip_a}, beats(6)});
    ASSERT_TRUE(ran.outcome);
    // Content (1,100), its notes (1,101) and (1,102) in the old ids' order, then the clip (1,103).
    model::NoteMap copied{{id(101), note(id(101), beats(0))},
                          {id(102), note(id(102), beats(2), 6400)}};
    auto right = clip(id(103), track_a, id(100), beats(6), beats(6));
    right.content_offset = beats(3);
    right.fade_out = beats(1, 2);
    // The expected order is the fade out assignment, the length assignment, the content, then the
    // clip.
    std::vector<Operation> const expected{
        assign(Field::of(F::clip_fade_out, clip_a), fv::Duration{beats(1, 2)},
               fv::Duration{beats(0)}),
        assign(Field::of(F::clip_length, clip_a), fv::Duration{beats(8)}, fv::Duration{beats(2)}),
        op::CreateContent{id(100), model::ContentRecord{copied}},
        op::CreateClip{right},
    };
    EXPECT_TRUE(same_operations(ran.operations, expected));
    auto const after = expect_applies_and_undoes(before, ran.operations);
    // The left part keeps its content offset of 1 and now ends at the cut.
    EXPECT_EQ(clip_of(after, clip_a).content_offset, beats(1));
    EXPECT_EQ(clip_of(after, clip_a).end, beats(6));
}

TEST(SplitClip, LeavesAloneClipsThatDoNotHoldThePositionInside) {
    auto const before = song_with_long_clip();  // clip_a [4, 12), clip_b [6, 8)
    // 4 and 12 are clip_a's own ends, 2 and 20 lie outside both clips, and clip_b [6, 8) holds
    // none of them strictly inside.
    for (auto const at : {beats(4), beats(12), beats(2), beats(20)}) {
        auto const ran = run(before, edit::SplitClip{{clip_a, clip_b, clip_a}, at});
        EXPECT_TRUE(ran.outcome);
        EXPECT_TRUE(ran.operations.empty()) << rational::to_beats(at);
    }
    // The missing id is reported even though clip_a could have been cut.
    EXPECT_EQ(run(before, edit::SplitClip{{clip_a, id(99)}, beats(6)}).outcome.error(),
              EditError::missing(id(99)));
}

TEST(SplitClip, GivesEachOfTwoClipsSharingAContentItsOwnCopy) {
    auto before = song_with_shared_content();
    // Both clip_a [4, 14) and the twin [12, 16) hold 13 inside; clip_a listed twice is still cut
    // once, so exactly two copies of the shared content appear, with different ids.
    model::clip_set_length(before.clips.at(clip_a), beats(10));  // [4, 14) overlaps the twin at 13
    auto const ran = run(before, edit::SplitClip{{clip_a, twin, clip_a}, beats(13)});
    ASSERT_TRUE(ran.outcome);
    std::vector<ObjectId> created;
    for (auto const& operation : ran.operations)
        if (auto const* create = std::get_if<op::CreateContent>(&operation))
            created.push_back(create->id);
    EXPECT_EQ(created.size(), 2u);
    EXPECT_NE(created[0], created[1]);
    expect_applies_and_undoes(before, ran.operations);
}

TEST(DuplicateClip, PlacesTheCopyWhereTheClipEnds) {
    auto const before = song();  // clip_a is [4, 8)
    // Without sharing, the copy gets a new content and lands at [8, 12).
    auto const ran = run(before, edit::DuplicateClip{{clip_a}, false});
    ASSERT_TRUE(ran.outcome);
    ASSERT_EQ(ran.operations.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<op::CreateContent>(ran.operations[0]));
    auto const& copy = std::get<op::CreateClip>(ran.operations[1]).clip;
    EXPECT_EQ(copy.start, beats(8));
    EXPECT_EQ(copy.end, beats(12));
    EXPECT_NE(copy.content, notes);
    expect_applies_and_undoes(before, ran.operations);

    // Listed twice with sharing, clip_a yields two clips at 8, both on the original content, and
    // no content operation.
    auto const shared = run(before, edit::DuplicateClip{{clip_a, clip_a}, true});
    ASSERT_TRUE(shared.outcome);
    ASSERT_EQ(shared.operations.size(), 2u);  // two copies at the same place, no new content
    for (auto const& operation : shared.operations)
        EXPECT_EQ(std::get<op::CreateClip>(operation).clip.content, notes);
    expect_applies_and_undoes(before, shared.operations);
}

TEST(TrimClip, LengthFormRefusesAnEmptyClipBeforeLookingItUp) {
    auto const before = song();
    // Length 0 on an unknown id gives out_of_range, which shows the length check runs before the
    // lookup.
    EXPECT_EQ(run(before, edit::TrimClipLength{id(99), beats(0)}).outcome.error(),
              EditError::out_of_range());
    EXPECT_EQ(run(before, edit::TrimClipLength{id(99), beats(1)}).outcome.error(),
              EditError::missing(id(99)));
    // Start 4 plus the largest int64 length cannot be added, so the end check refuses it.
    EXPECT_EQ(
        run(before,
            edit::TrimClipLength{clip_a, Rational::whole(std::numeric_limits<std::int64_t>::max())})
            .outcome.error(),
        EditError::out_of_range());
    auto const ran = run(before, edit::TrimClipLength{clip_a, beats(3)});
    ASSERT_TRUE(ran.outcome);
    EXPECT_EQ(ran.operations.size(), 1u);
    // Length 3 from start 4 ends at 7, reached by one length assignment.
    EXPECT_EQ(clip_of(expect_applies_and_undoes(before, ran.operations), clip_a).end, beats(7));
}

TEST(TrimClip, StartFormKeepsTheContentWhereItWasInSongTime) {
    auto before = song();  // clip_a is [4, 8)
    // With content offset 1, moving the start from 4 to 6 raises the offset by 2 to 3 and cuts the
    // length from 4 to 2.
    before.clips.at(clip_a).content_offset = beats(1);
    auto const ran = run(before, edit::TrimClipStart{clip_a, beats(6)});
    ASSERT_TRUE(ran.outcome);
    auto const after = expect_applies_and_undoes(before, ran.operations);
    auto const& trimmed = clip_of(after, clip_a);
    EXPECT_EQ(trimmed.start, beats(6));
    EXPECT_EQ(trimmed.content_offset, beats(3));
    EXPECT_EQ(trimmed.length, beats(2));

    struct Case {
        const char* what;
        Rational start;
    };
    // A start of 8 leaves no length, 9 lies past the end, 2 would need offset 1 - 2 = -1, and -1
    // lies before the song.
    for (auto const& c : {Case{"at the end", beats(8)}, Case{"after the end", beats(9)},
                          Case{"offset would be -1", beats(2)}, Case{"before the song", beats(-1)}})
        EXPECT_EQ(run(before, edit::TrimClipStart{clip_a, c.start}).outcome.error(),
                  EditError::out_of_range())
            << c.what;
}

TEST(FadeClip, SetsOnlyTheFadesGivenAndRefusesNegativeOnes) {
    auto const before = song();
    // Only the fade in is given, so only one assignment appears.
    auto const ran = run(before, edit::FadeClip{clip_a, beats(1, 2), std::nullopt});
    ASSERT_TRUE(ran.outcome);
    EXPECT_EQ(ran.operations.size(), 1u);
    expect_applies_and_undoes(before, ran.operations);
    // Longer than the clip is allowed.
    EXPECT_TRUE(run(before, edit::FadeClip{clip_a, std::nullopt, beats(40)}).outcome);
    EXPECT_EQ(run(before, edit::FadeClip{clip_a, std::nullopt, beats(-1, 4)}).outcome.error(),
              EditError::out_of_range());
    EXPECT_EQ(run(before, edit::FadeClip{id(99), beats(1), std::nullopt}).outcome.error(),
              EditError::missing(id(99)));
}

TEST(RenameClip, StoresTheNameTrimmedAndRefusesABlankOne) {
    auto const before = song();
    // Leading and trailing spaces and the tab are dropped from the stored name.
    auto const ran = run(before, edit::RenameClip{clip_a, "  Hook \t"});
    ASSERT_TRUE(ran.outcome);
    EXPECT_EQ(clip_of(expect_applies_and_undoes(before, ran.operations), clip_a).name, "Hook");
    EXPECT_EQ(run(before, edit::RenameClip{clip_a, " \n "}).outcome.error(),
              EditError::out_of_range());
    EXPECT_TRUE(run(before, edit::RenameClip{clip_a, " clip "}).operations.empty());
}

TEST(CreateClip, MakesTheContentThenTheClipWithIdsAfterTheNotes) {
    auto const before = song();
    // The two notes draw 100 and 101, the content 102 and the clip 103, and the name is stored
    // without its spaces.
    auto const ran = run(before, edit::CreateNotesClip{track_e,
                                                       beats(2),
                                                       beats(4),
                                                       " Riff ",
                                                       {{beats(0), beats(1), 6000, 90},
                                                        {beats(1), beats(1), 6200, 80}}});
    ASSERT_TRUE(ran.outcome);
    ASSERT_EQ(ran.operations.size(), 2u);
    auto const& content = std::get<op::CreateContent>(ran.operations[0]);
    EXPECT_EQ(content.id, id(102));
    ASSERT_TRUE(content.content.notes());
    EXPECT_TRUE(content.content.notes()->contains(id(100)) &&
                content.content.notes()->contains(id(101)));
    auto const& clip = std::get<op::CreateClip>(ran.operations[1]).clip;
    EXPECT_EQ(clip.id, id(103));
    EXPECT_EQ(clip.name, "Riff");
    expect_applies_and_undoes(before, ran.operations);

    // An audio clip with a default audio reference is accepted.
    auto const audio_ran =
        run(before, edit::CreateAudioClip{track_e, beats(0), beats(2), "Take", {}});
    ASSERT_TRUE(audio_ran.outcome);
    expect_applies_and_undoes(before, audio_ran.operations);
}

TEST(CreateClip, RefusesWhatTheStoredSongCannotHold) {
    auto const before = song();
    auto const inf = std::numeric_limits<float>::infinity();
    // Each record below puts one setting out of range: infinite gain, negative frame offset,
    // transposition 25 and tempo 19.5.
    model::AudioReferenceRecord loud;
    loud.gain = inf;
    model::AudioReferenceRecord early;
    early.offset = -1;
    model::AudioReferenceRecord wide;
    wide.transposition = 25;
    model::AudioReferenceRecord slow;
    slow.tempo = 19.5;
    // On the master track the error is master_is_fixed despite the infinite gain, so the track is
    // checked before the audio settings.
    EXPECT_EQ(
        run(before, edit::CreateAudioClip{master, beats(0), beats(2), "x", loud}).outcome.error(),
        EditError::master_is_fixed());
    // An unknown track is reported as missing.
    EXPECT_EQ(
        run(before, edit::CreateAudioClip{id(99), beats(0), beats(2), "x", {}}).outcome.error(),
        EditError::missing(id(99)));

    struct Case {
        const char* what;
        edit::CreateAudioClip command;
    };
    // Each case breaks exactly one rule, and every one reports out_of_range.
    for (auto const& c : {
             Case{"length 0", {track_e, beats(0), beats(0), "x", {}}},
             Case{"before the song", {track_e, beats(-1, 4), beats(1), "x", {}}},
             Case{"end beyond time",
                  {track_e,
                   Rational::whole(std::numeric_limits<std::int64_t>::max()),
                   beats(1),
                   "x",
                   {}}},
             Case{"blank name", {track_e, beats(0), beats(1), "   ", {}}},
             Case{"infinite gain", {track_e, beats(0), beats(1), "x", loud}},
             Case{"negative frame offset", {track_e, beats(0), beats(1), "x", early}},
             Case{"transposition beyond two octaves", {track_e, beats(0), beats(1), "x", wide}},
             Case{"own tempo below 20", {track_e, beats(0), beats(1), "x", slow}},
         })
        EXPECT_EQ(run(before, c.command).outcome.error(), EditError::out_of_range()) << c.what;

    // Velocities 0 and 128 are both refused for a note.
    for (std::uint8_t const velocity : {0, 128})
        EXPECT_EQ(run(before,
                      edit::CreateNotesClip{
                          track_e, beats(0), beats(1), "x", {{beats(0), beats(1), 6000, velocity}}})
                      .outcome.error(),
                  EditError::out_of_range())
            << int(velocity);
}

TEST(MoveClip, ChecksEveryClipBeforeAppendingAnything) {
    auto const before = song();  // clip_a at 4, clip_b at 6
    // clip_b at 6 could move by -5, but clip_a at 4 would land at -1, so the whole move fails.
    EXPECT_EQ(
        run(before, edit::MoveClip{{clip_b, clip_a}, beats(-5), std::nullopt}).outcome.error(),
        EditError::out_of_range());
    // A zero offset without a track appends nothing.
    EXPECT_TRUE(run(before, edit::MoveClip{{clip_a}, beats(0), std::nullopt}).operations.empty());
    EXPECT_EQ(run(before, edit::MoveClip{{clip_a}, beats(1), master}).outcome.error(),
              EditError::master_is_fixed());
    // The target track is checked before the clips, so the missing track id(98) is reported rather
    // than the missing clip id(99).
    EXPECT_EQ(run(before, edit::MoveClip{{id(99)}, beats(1), id(98)}).outcome.error(),
              EditError::missing(id(98)));
    // Moving clip_a [4, 8) by the largest int64 minus 6 would put its end 2 past that largest
    // value, which is reported as overflow.
    EXPECT_EQ(
        run(before, edit::MoveClip{{clip_a},
                                   Rational::whole(std::numeric_limits<std::int64_t>::max() - 6),
                                   std::nullopt})
            .outcome.error(),
        EditError::overflow());

    // clip_a lands at 0, and clip_b, [6, 8), lands at [2, 4) on track_e.
    auto const ran = run(before, edit::MoveClip{{clip_a, clip_b}, beats(-4), track_e});
    ASSERT_TRUE(ran.outcome);
    auto const after = expect_applies_and_undoes(before, ran.operations);
    EXPECT_EQ(clip_of(after, clip_a).start, beats(0));
    EXPECT_EQ(clip_of(after, clip_b).track, track_e);
    EXPECT_EQ(clip_of(after, clip_b).end, beats(4));
}

TEST(DeleteClip, DeletesAContentOnlyWithItsLastClip) {
    auto const before = song_with_shared_content();
    // clip_a listed twice is deleted once, and its content stays because the twin still shows it.
    auto const one = run(before, edit::DeleteClip{{clip_a, clip_a}});
    ASSERT_TRUE(one.outcome);
    EXPECT_EQ(one.operations.size(), 1u);
    expect_applies_and_undoes(before, one.operations);

    // The twin's deletion comes first, as listed, and the shared content is deleted last.
    auto const both = run(before, edit::DeleteClip{{twin, clip_a}});
    ASSERT_TRUE(both.outcome);
    ASSERT_EQ(both.operations.size(), 3u);
    EXPECT_EQ(std::get<op::DeleteClip>(both.operations[0]).clip.id, twin);
    EXPECT_EQ(std::get<op::DeleteContent>(both.operations[2]).id, notes);
    expect_applies_and_undoes(before, both.operations);

    EXPECT_EQ(run(before, edit::DeleteClip{{clip_a, id(99)}}).outcome.error(),
              EditError::missing(id(99)));
}

// Builds a copy 2 beats long holding one note at 0, for the given row, source track and offset.
CopiedClip copied(std::uint64_t row, ObjectId source, Rational offset) {
    CopiedClip copy;
    copy.name = "Copy";
    copy.offset = offset;
    copy.row = row;
    copy.length = beats(2);
    copy.source_track = source;
    copy.content = model::ContentRecord{model::NoteMap{{note_1, note(note_1, beats(0))}}};
    return copy;
}

TEST(PasteClips, PlacesRowsFromTheBaseTrackAndSendsTheRestHome) {
    auto const before = song();
    // Display order: G, A, B, E; B is the last but one.
    auto const ran =
        run(before,
            edit::PasteClips{
                {copied(0, track_a, beats(0)), copied(2, track_a, beats(1))}, beats(16), track_b});
    ASSERT_TRUE(ran.outcome);
    ASSERT_EQ(ran.operations.size(), 4u);
    auto const& first = std::get<op::CreateClip>(ran.operations[1]).clip;
    auto const& second = std::get<op::CreateClip>(ran.operations[3]).clip;
    EXPECT_EQ(first.track, track_b);
    EXPECT_EQ(first.start, beats(16));
    EXPECT_EQ(second.track, track_a);
    EXPECT_EQ(second.start, beats(17));
    expect_applies_and_undoes(before, ran.operations);

    // Without a track the first copy's own track is the base.
    auto const home =
        run(before, edit::PasteClips{{copied(0, track_b, beats(0)), copied(1, track_a, beats(0))},
                                     beats(0),
                                     std::nullopt});
    // The base is track_b, so row 1 lands on the track below it, track_e.
    ASSERT_TRUE(home.outcome);
    EXPECT_EQ(std::get<op::CreateClip>(home.operations[3]).clip.track, track_e);

    // A copy whose track is gone and that falls outside the tracks is left out.
    auto const lost =
        run(before, edit::PasteClips{{copied(0, track_e, beats(0)), copied(3, id(99), beats(0))},
                                     beats(0),
                                     std::nullopt});
    // Row 3 below track_e has no track and id(99) is gone, so only the first copy's content and
    // clip remain.
    ASSERT_TRUE(lost.outcome);
    EXPECT_EQ(lost.operations.size(), 2u);
}

TEST(PasteClips, RefusesCopiesTheSongCannotHold) {
    auto const before = song();
    // A paste at -1 is refused for a non-empty list, but an empty list appends nothing even there.
    EXPECT_EQ(run(before, edit::PasteClips{{copied(0, track_a, beats(0))}, beats(-1), std::nullopt})
                  .outcome.error(),
              EditError::out_of_range());
    EXPECT_TRUE(run(before, edit::PasteClips{{}, beats(-1), std::nullopt}).operations.empty());
    // Each variant breaks one rule: a blank name, a note of velocity 0, zero length and a negative
    // fade in.
    auto blank = copied(0, track_a, beats(0));
    blank.name = " ";
    auto silent = copied(0, track_a, beats(0));
    silent.content.notes()->begin()->second.velocity = 0;
    auto empty = copied(0, track_a, beats(0));
    empty.length = beats(0);
    auto faded = copied(0, track_a, beats(0));
    faded.fade_in = beats(-1);
    for (auto const& copy : {blank, silent, empty, faded})
        EXPECT_EQ(run(before, edit::PasteClips{{copy}, beats(0), std::nullopt}).outcome.error(),
                  EditError::out_of_range());
}

// Notes at 1, 2 and 3.5, each a beat long.
model::ContentRecord three_notes() {
    return model::ContentRecord{model::NoteMap{{id(41), note(id(41), beats(1))},
                                               {id(42), note(id(42), beats(2))},
                                               {id(43), note(id(43), beats(7, 2))}}};
}

TEST(ConsolidateClips, JoinsWhatWasAudibleAtSongPositions) {
    auto before = song();
    before.contents.emplace(id(40), three_notes());
    // [0, 4) showing the content from 0, and [8, 10) showing it from 2.
    before.clips.emplace(id(50), clip(id(50), track_e, id(40), beats(0), beats(4)));
    auto late = clip(id(51), track_e, id(40), beats(8), beats(2));
    late.content_offset = beats(2);
    before.clips.emplace(id(51), late);

    // id(51) listed twice and before id(50) still joins the two clips once.
    auto const ran = run(before, edit::ConsolidateClips{{id(51), id(50), id(51)}});
    ASSERT_TRUE(ran.outcome);
    auto const after = expect_applies_and_undoes(before, ran.operations);
    EXPECT_FALSE(after.clips.contains(id(50)) || after.clips.contains(id(51)));
    EXPECT_FALSE(after.contents.contains(id(40)));  // its last clips are gone
    // Two clips removed and one added leaves one clip fewer.
    ASSERT_EQ(after.clips.size(), before.clips.size() - 1);
    auto const& joined = *model::clips_on_track(after, track_e).front();
    // The joined clip spans from the first start, 0, to the last end, 10.
    EXPECT_EQ(joined.start, beats(0));
    EXPECT_EQ(joined.end, beats(10));
    std::vector<std::pair<Rational, Rational>> got;
    for (auto const& [_, n] : *after.contents.at(joined.content).notes())
        got.emplace_back(n.start, n.length);
    // The first clip takes all three; the second leaves out the note at 1,
    // takes the one at 2 whole and cuts the one at 3.5 at its end.
    std::vector<std::pair<Rational, Rational>> const expected{{beats(1), beats(1)},
                                                              {beats(2), beats(1)},
                                                              {beats(7, 2), beats(1, 2)},
                                                              {beats(8), beats(1)},
                                                              {beats(19, 2), beats(1, 2)}};
    // For the second clip a content start s lands at 8 + (s - 2): the note at 2 lands at 8, and
    // the one at 3.5 lands at 9.5 and is cut to 1/2 by the end at 10; the first clip's note at 3.5
    // is cut at 4 likewise.
    EXPECT_EQ(got, expected);
}

TEST(ConsolidateClips, NeedsTwoNoteClipsOnOneTrack) {
    auto const before = song_with_shared_content();
    // clip_a listed twice is one clip, so nothing is joined and nothing is appended.
    EXPECT_TRUE(run(before, edit::ConsolidateClips{{clip_a, clip_a}}).operations.empty());
    // clip_a and clip_b lie on different tracks.
    EXPECT_EQ(run(before, edit::ConsolidateClips{{clip_a, clip_b}}).outcome.error(),
              EditError::out_of_range());
    EXPECT_EQ(run(before, edit::ConsolidateClips{{clip_a, id(99)}}).outcome.error(),
              EditError::missing(id(99)));
    // Moving clip_b onto track_a makes the tracks match, and the error then names its audio
    // content.
    auto with_audio = before;
    with_audio.clips.at(clip_b).track = track_a;
    EXPECT_EQ(run(with_audio, edit::ConsolidateClips{{clip_a, clip_b}}).outcome.error(),
              EditError::not_notes(audio));

    // Joining both clips of the shared content deletes that content, since no clip shows it
    // afterwards.
    auto const shared = run(before, edit::ConsolidateClips{{clip_a, twin}});
    ASSERT_TRUE(shared.outcome);
    auto const after = expect_applies_and_undoes(before, shared.operations);
    EXPECT_FALSE(after.contents.contains(notes));
}

}  // namespace
}  // namespace morvalet::command
