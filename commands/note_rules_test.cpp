/*
 * Tests the note edit rules by running commands against the fixture song and checking the
 * operations they produce and the song they lead to. run returns the outcome and the operations.
 * expect_applies_and_undoes takes the song and the operations, and its result is read as the
 * edited song. The cases cover the note limits, clip growth by whole bars, collapsing of repeated
 * ids, the id-based humanize shift, quantizing against the song's grid, and paste placement.
 */
#include <gtest/gtest.h>

#include "commands/edit_rules_fixture.hpp"
#include "commands/note_handlers.hpp"
#include "commands/song_fixture.hpp"
#include "model/project.hpp"

namespace morvalet::command {
namespace {

using namespace testing;
namespace fv = field_value;
namespace op = operation;
using F = FieldKind;

// Reaches through the content's notes by id; it assumes the content holds notes.
const model::NoteRecord& note_in(const model::ProjectRecord& project, ObjectId content,
                                 ObjectId note) {
    return project.contents.at(content).notes()->at(note);
}

TEST(AddNote, KeepsTheNoteRule) {
    auto const before = song();
    auto const ran = run(
        before,
        edit::AddNotes{notes, {{beats(1), beats(1, 2), 12700, 1}, {beats(3), beats(1), 0, 127}}});
    ASSERT_TRUE(ran.outcome);
    ASSERT_EQ(ran.operations.size(), 2u);
    // Ids drawn in the fixture start at 100, so the first new note gets id(100).
    EXPECT_EQ(std::get<op::InsertNote>(ran.operations[0]).note.id, id(100));
    expect_applies_and_undoes(before, ran.operations);

    struct Case {
        const char* what;
        edit::NewNote note;
    };
    // Each case breaks one limit, and both the plain add and the clip add must refuse it with
    // out_of_range.
    for (auto const& c : {Case{"pitch 12701", {beats(0), beats(1), 12701, 100}},
                          Case{"length 0", {beats(0), beats(0), 6000, 100}},
                          Case{"start before the content", {beats(-1, 16), beats(1), 6000, 100}},
                          Case{"velocity 0", {beats(0), beats(1), 6000, 0}},
                          Case{"velocity 128", {beats(0), beats(1), 6000, 128}}}) {
        EXPECT_EQ(run(before, edit::AddNotes{notes, {c.note}}).outcome.error(),
                  EditError::out_of_range())
            << c.what;
        EXPECT_EQ(run(before, edit::AddNoteToClip{clip_a, c.note}).outcome.error(),
                  EditError::out_of_range())
            << c.what;
    }
    // The content check comes first, so an empty list on audio content still fails.
    EXPECT_EQ(run(before, edit::AddNotes{audio, {}}).outcome.error(), EditError::not_notes(audio));
    EXPECT_EQ(
        run(before, edit::AddNoteToClip{clip_b, {beats(0), beats(1), 6000, 100}}).outcome.error(),
        EditError::not_notes(audio));
    EXPECT_EQ(run(before, edit::AddNotes{id(99), {}}).outcome.error(), EditError::missing(id(99)));
    // An empty list on notes content succeeds and records nothing.
    EXPECT_TRUE(run(before, edit::AddNotes{notes, {}}).operations.empty());
}

TEST(AddNote, GrowsTheClipByWholeBarsToHoldTheNote) {
    struct Case {
        const char* what;
        model::TimeSignatureRecord signature;
        Rational note_start, note_length;
        std::optional<Rational> grown;
    };
    // clip_a is first set to one bar. In 4/4, a note at 7/2 with length 1 ends at 9/2, past the
    // 4-beat bar, so the clip becomes 8. A note ending at 3 + 1 = 4 exactly fills the bar and adds
    // no assign. In 6/8 the bar is 3, so the end 9/2 needs two bars, 6.
    for (auto const& c : {
             Case{"past one bar of 4/4",
                  {4, units::NoteValue::quarter},
                  beats(7, 2),
                  beats(1),
                  beats(8)},
             Case{"ending where the bar ends",
                  {4, units::NoteValue::quarter},
                  beats(3),
                  beats(1),
                  std::nullopt},
             Case{"past two bars of 6/8",
                  {6, units::NoteValue::eighth},
                  beats(7, 2),
                  beats(1),
                  beats(6)},
         }) {
        auto before = song();
        before.time_signature = c.signature;
        model::clip_set_length(before.clips.at(clip_a), model::bar_length(before));
        auto const ran =
            run(before, edit::AddNoteToClip{clip_a, {c.note_start, c.note_length, 6000, 100}});
        ASSERT_TRUE(ran.outcome) << c.what;
        // A grown clip adds a length assign before the insert, which gives two operations with the
        // insert last.
        EXPECT_EQ(ran.operations.size(), c.grown ? 2u : 1u) << c.what;
        EXPECT_TRUE(std::holds_alternative<op::InsertNote>(ran.operations.back())) << c.what;
        auto const after = expect_applies_and_undoes(before, ran.operations);
        EXPECT_EQ(after.clips.at(clip_a).length, c.grown.value_or(model::bar_length(before)))
            << c.what;
    }
}

TEST(DeleteNotes, RemovesEachHeldNoteOnce) {
    auto const before = song();
    // note_2 listed twice plus a missing id still yield exactly one removal.
    auto const ran = run(before, edit::DeleteNotes{notes, {note_2, id(99), note_2}});
    ASSERT_TRUE(ran.outcome);
    ASSERT_EQ(ran.operations.size(), 1u);
    EXPECT_EQ(std::get<op::RemoveNote>(ran.operations[0]).note.id, note_2);
    expect_applies_and_undoes(before, ran.operations);
}

TEST(ResizeAndVelocity, CheckEveryValueBeforeAppending) {
    auto const before = song();
    // The zero length belongs to a missing note, yet the whole edit is refused.
    EXPECT_EQ(run(before, edit::ResizeNotes{notes, {{note_1, beats(2)}, {id(99), beats(0)}}})
                  .outcome.error(),
              EditError::out_of_range());
    auto const resized =
        run(before, edit::ResizeNotes{notes, {{note_1, beats(2)}, {id(99), beats(3)}}});
    ASSERT_TRUE(resized.outcome);
    EXPECT_EQ(resized.operations.size(), 1u);
    expect_applies_and_undoes(before, resized.operations);

    // The value 255 is range-checked as it stands, not cast into range.
    for (std::uint8_t const velocity : {0, 128, 255})
        EXPECT_EQ(run(before, edit::SetVelocity{notes, {{note_1, 90}, {note_2, velocity}}})
                      .outcome.error(),
                  EditError::out_of_range())
            << int(velocity);
    auto const set =
        run(before, edit::SetVelocity{notes, {{note_1, 100}, {note_2, 1}, {id(99), 5}}});
    ASSERT_TRUE(set.outcome);
    EXPECT_EQ(set.operations.size(), 1u);  // note_1 is already at 100
    EXPECT_EQ(note_in(expect_applies_and_undoes(before, set.operations), notes, note_2).velocity,
              1);
    EXPECT_EQ(run(before, edit::SetVelocity{audio, {}}).outcome.error(),
              EditError::not_notes(audio));
}

TEST(MoveAndTransposeNotes, RefuseAPitchOrStartOutsideTheNoteRule) {
    auto before = song();
    // Raising note_1 to 12600 puts the upper limit 100 cents away.
    before.contents.at(notes).notes()->at(note_1).pitch = 12600;
    struct Case {
        std::int32_t amount;
        bool accepted;
    };
    // 12600 + 100 = 12700 and 12600 - 12600 = 0 are the edges that pass. One more step either way
    // is refused, as is the int32 maximum, whose addition overflows.
    for (auto const& c :
         {Case{100, true}, Case{200, false}, Case{-12600, true}, Case{-12601, false},
          Case{std::numeric_limits<std::int32_t>::max(), false}}) {
        auto const ran = run(before, edit::TransposeNotes{notes, {note_1, id(99)}, c.amount});
        EXPECT_EQ(bool(ran.outcome), c.accepted) << c.amount;
        if (ran.outcome) expect_applies_and_undoes(before, ran.operations);
    }
    // In song() note_1 is at 6000, as the 6100 below also shows, so -6001 would end at -1.
    EXPECT_EQ(run(song(), edit::TransposeNotes{notes, {note_1}, -6001}).outcome.error(),
              EditError::out_of_range());

    auto const moved =
        run(before, edit::MoveNotes{notes, {{note_2, beats(3), 6500}, {id(99), beats(-1), 99999}}});
    ASSERT_TRUE(moved.outcome);
    EXPECT_EQ(moved.operations.size(), 2u);
    auto const after = expect_applies_and_undoes(before, moved.operations);
    EXPECT_EQ(note_in(after, notes, note_2).start, beats(3));
    EXPECT_EQ(note_in(after, notes, note_2).pitch, 6500);
    // One bad move refuses the whole edit even though the move listed before it is valid.
    EXPECT_EQ(
        run(before, edit::MoveNotes{notes, {{note_1, beats(1), 6000}, {note_2, beats(-1), 6000}}})
            .outcome.error(),
        EditError::out_of_range());
    EXPECT_EQ(run(before, edit::MoveNotes{notes, {{note_2, beats(1), 12701}}}).outcome.error(),
              EditError::out_of_range());
}

TEST(RepeatedIds, ChangeAFieldOnceAndUndoExactly) {
    auto const before = song();
    // Both entries compute 6100 from the stored 6000, so the second assign changes nothing and
    // only one operation remains.
    auto const transposed = run(before, edit::TransposeNotes{notes, {note_1, note_1}, 100});
    ASSERT_TRUE(transposed.outcome);
    EXPECT_EQ(transposed.operations.size(), 1u);
    EXPECT_EQ(
        note_in(expect_applies_and_undoes(before, transposed.operations), notes, note_1).pitch,
        6100);

    // The later value wins, and its assign changes from the earlier one.
    auto const moved =
        run(before, edit::MoveNotes{notes, {{note_1, beats(1), 6000}, {note_1, beats(3), 6000}}});
    ASSERT_TRUE(moved.outcome);
    ASSERT_EQ(moved.operations.size(), 2u);
    EXPECT_TRUE(
        field_values_equal(std::get<op::Assign>(moved.operations[1]).from, fv::Duration{beats(1)}));
    EXPECT_EQ(note_in(expect_applies_and_undoes(before, moved.operations), notes, note_1).start,
              beats(3));

    // Repeated ids are collapsed for clips too: a doubled clip id gives one assign.
    auto const clips = run(before, edit::MoveClip{{clip_a, clip_a}, beats(2), std::nullopt});
    ASSERT_TRUE(clips.outcome);
    EXPECT_EQ(clips.operations.size(), 1u);
    EXPECT_EQ(expect_applies_and_undoes(before, clips.operations).clips.at(clip_a).start, beats(6));
}

TEST(HumanizeNotes, ShiftsByAHashOfEachNoteId) {
    // Computed outside this code base from the hash of the ids (1,6) and (1,7).
    EXPECT_EQ(humanize_shift(note_1, 100).start, beats(59, 32000));
    EXPECT_EQ(humanize_shift(note_1, 100).velocity, 10);
    EXPECT_EQ(humanize_shift(note_2, 100).start, beats(1, 4000));
    EXPECT_EQ(humanize_shift(note_2, 100).velocity, -8);

    auto const before = song();
    // Amount 0 gives a zero shift, so every assign would leave its field as it is and none is
    // recorded.
    EXPECT_TRUE(run(before, edit::HumanizeNotes{notes, {}, 0}).operations.empty());
    EXPECT_TRUE(run(before, edit::HumanizeNotes{notes, {}, 0x100})
                    .operations.empty());  // only the low byte counts

    auto const once = run(before, edit::HumanizeNotes{notes, {}, 100});
    ASSERT_TRUE(once.outcome);
    auto const after = expect_applies_and_undoes(before, once.operations);
    EXPECT_EQ(note_in(after, notes, note_1).start, beats(59, 32000));
    // Both notes start at velocity 100 in the fixture, so note_1 gains 10 and note_2 loses 8.
    EXPECT_EQ(note_in(after, notes, note_1).velocity, 110);
    EXPECT_EQ(note_in(after, notes, note_2).velocity, 92);
    auto const twice = run(after, edit::HumanizeNotes{notes, {note_2}, 100});
    ASSERT_TRUE(twice.outcome);
    auto const again = expect_applies_and_undoes(after, twice.operations);
    // Humanizing again repeats the same shift, since the shift depends only on the id: note_2 at 2
    // + 1/4000 moves another 1/4000.
    EXPECT_EQ(note_in(again, notes, note_2).start,
              rational::add(beats(2), beats(2, 4000)));  // the same shift again
    EXPECT_EQ(note_in(again, notes, note_1), note_in(after, notes, note_1));  // not listed
}

TEST(HumanizeNotes, KeepsStartsAndVelocitiesInRange) {
    auto before = song();
    auto& held = *before.contents.at(notes).notes();
    held.at(note_1).velocity = 120;  // +10 would pass 127
    ObjectId const early = id(25);   // moves earlier and loses 9 velocity steps
    // This note shows both clamps: its start stays at 0 instead of moving earlier, and its
    // velocity falls to 1 instead of 5 - 9 = -4.
    held.emplace(early, model::NoteRecord{early, 6000, beats(0), beats(1), 5});
    auto const ran = run(before, edit::HumanizeNotes{notes, {}, 100});
    ASSERT_TRUE(ran.outcome);
    auto const after = expect_applies_and_undoes(before, ran.operations);
    EXPECT_EQ(note_in(after, notes, note_1).velocity, 127);
    EXPECT_EQ(note_in(after, notes, early).start, beats(0));
    EXPECT_EQ(note_in(after, notes, early).velocity, 1);
}

TEST(QuantizeNotes, PullsSongPositionsTowardTheGrid) {
    struct Case {
        const char* what;
        Rational clip_start, content_offset, note_start;
        std::uint32_t strength;
        std::optional<Rational> quantized;  // none: refused
    };
    for (auto const& c : {
             // The grid is 1/4 in every case. At 1/8, halfway between 0 and 1/4, the note rounds
             // up to 1/4; at half strength, 1/8 moves half the way toward 1/4 and lands at 3/16.
             Case{"halfway rounds up", beats(1, 8), beats(0), beats(0), 100, beats(1, 8)},
             Case{"strength 0 leaves it", beats(1, 8), beats(0), beats(0), 0, beats(0)},
             Case{"half strength", beats(0), beats(0), beats(1, 8), 50, beats(3, 16)},
             Case{"rounding before the content goes to the next line", beats(1, 16), beats(0),
                  beats(0), 100, beats(3, 16)},
             Case{"overshooting before the content is refused", beats(0), beats(0), beats(1, 16),
                  200, std::nullopt},
             Case{"offset moves the content's zero", beats(4), beats(1), beats(9, 8), 100,
                  beats(5, 4)},
         }) {
        auto before = song();
        auto& clip = before.clips.at(clip_a);
        model::clip_set_start(clip, c.clip_start);
        clip.content_offset = c.content_offset;
        before.contents.at(notes).notes()->at(note_1).start = c.note_start;
        auto const ran =
            run(before, edit::QuantizeNotes{clip_a, {note_1}, beats(1, 4), c.strength});
        // In the overshoot case, 1/16 rounds to 0, and strength 200 moves it 1/8 back to -1/16,
        // which is before the content.
        if (!c.quantized) {
            EXPECT_EQ(ran.outcome.error(), EditError::out_of_range()) << c.what;
            continue;
        }
        ASSERT_TRUE(ran.outcome) << c.what;
        EXPECT_EQ(note_in(expect_applies_and_undoes(before, ran.operations), notes, note_1).start,
                  *c.quantized)
            << c.what;
    }
    // Bad grids are refused even for a missing clip, which shows the grid check comes first.
    for (auto const grid : {beats(0), beats(-1, 4)})
        EXPECT_EQ(run(song(), edit::QuantizeNotes{id(99), {}, grid, 100}).outcome.error(),
                  EditError::out_of_range());
    EXPECT_EQ(run(song(), edit::QuantizeNotes{id(99), {}, beats(1), 100}).outcome.error(),
              EditError::missing(id(99)));
    EXPECT_EQ(run(song(), edit::QuantizeNotes{clip_b, {}, beats(1), 100}).outcome.error(),
              EditError::not_notes(audio));
}

TEST(PasteNotes, PlacesCopiesFromThePositionOrWhereTheyCameFrom) {
    auto const before = song();
    // The fields are offset, length, original start, pitch and velocity, as the expected starts
    // below bear out.
    std::vector<CopiedNote> const copies{{beats(0), beats(1), beats(3), 6000, 100},
                                         {beats(1), beats(1), beats(4), 6100, 90}};
    auto const back = run(before, edit::PasteNotes{unused_notes, copies, std::nullopt});
    ASSERT_TRUE(back.outcome);
    auto const after = expect_applies_and_undoes(before, back.operations);
    // id(101) is the second copy; without a position it goes back to its original start, 4.
    EXPECT_EQ(note_in(after, unused_notes, id(101)).start, beats(4));
    auto const placed = run(before, edit::PasteNotes{unused_notes, copies, beats(4)});
    ASSERT_TRUE(placed.outcome);
    // From position 4, the same copy lands at 4 + offset 1 = 5.
    EXPECT_EQ(
        note_in(expect_applies_and_undoes(before, placed.operations), unused_notes, id(101)).start,
        beats(5));

    auto silent = copies;
    silent[1].velocity = 0;
    EXPECT_EQ(run(before, edit::PasteNotes{unused_notes, silent, beats(4)}).outcome.error(),
              EditError::out_of_range());
    // From -2, the first copy would start before the content.
    EXPECT_EQ(run(before, edit::PasteNotes{unused_notes, copies, beats(-2)}).outcome.error(),
              EditError::out_of_range());
    EXPECT_EQ(run(before, edit::PasteNotes{audio, copies, beats(4)}).outcome.error(),
              EditError::not_notes(audio));
}

}  // namespace
}  // namespace morvalet::command
