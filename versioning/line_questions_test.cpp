/*
 * Tests the questions and the two offered edits against fixture histories, checking order,
 * clamping, where a change was made, and that refused or empty edits leave the journal as it was.
 * A transaction from another replica is brought in by journalling it, raising the main line's
 * covers and rebuilding the main session.
 */
#include "versioning/line_questions.hpp"

#include <gtest/gtest.h>

#include "versioning/ideas.hpp"
#include "versioning/lines_fixture.hpp"

namespace morvalet::versioning {
namespace line_questions_test {

using namespace lines_testing;
namespace op = command::operation;

const Field swing_field = Field::song(FieldKind::swing);
const Field volume_a = Field::of(FieldKind::track_volume, track_a);

// An empty history gives no kinds. A count of zero gives none, two gives the last two oldest
// first, and twenty is clamped to the three recorded.
TEST(RecentKinds, OldestFirstAndNoMoreThanThereAre) {
    auto history = new_history();
    EXPECT_TRUE(recent_kinds(history, 20).empty());
    recorded(perform_command(history, edit::SetSwing{10}, 10));
    recorded(perform_command(history, edit::SetVolume{track_a, -3}, 11));
    recorded(perform_command(history, edit::RenameTrack{track_b, "Bass"}, 12));

    using K = std::vector<EditKind>;
    EXPECT_EQ(recent_kinds(history, 0), K{});
    EXPECT_EQ(recent_kinds(history, 2), (K{EditKind::set_volume, EditKind::rename_track}));
    EXPECT_EQ(recent_kinds(history, 20), (K{EditKind::set_swing, EditKind::set_volume, EditKind::rename_track}));
}

TEST(LastChange, NewestTouchingTransactionWithWhereItWasMade) {
    auto history = new_history();
    // A track_b volume change from replica 50 is journalled, covered and replayed, so last_change
    // sees it but reports it as not made here.
    auto const elsewhere = made_elsewhere(50, edit::SetVolume{track_b, -1}, 5);
    add_to_journal(history.stored, elsewhere);
    commands::raise_covers(history.main.covers, elsewhere.id);
    ASSERT_TRUE(rebuild_session(history.main, history.stored));

    auto const mine = recorded(perform_command(history, edit::SetVolume{track_a, -3}, 10));
    std::vector<ObjectId> const a{track_a}, b{track_b}, both{track_a, track_b}, none{id(99)};
    // No transaction touches id 99; for both tracks, the newer local edit wins over the older one
    // from replica 50.
    EXPECT_FALSE(last_change(history, none));
    auto const of_a = last_change(history, a);
    ASSERT_TRUE(of_a);
    EXPECT_EQ(of_a->stamp, mine);
    EXPECT_TRUE(of_a->here);
    auto const of_both = last_change(history, both);
    ASSERT_TRUE(of_both);
    EXPECT_EQ(of_both->stamp, mine);
    auto const of_b = last_change(history, b);
    ASSERT_TRUE(of_b);
    EXPECT_EQ(of_b->stamp, elsewhere.id);
    EXPECT_FALSE(of_b->here);
    EXPECT_EQ(of_b->kind, EditKind::set_volume);

    // In an idea this computer works on, its author replica is "here".
    ASSERT_TRUE(start_idea(history, "Idea", std::nullopt, IdeaId{1000}, 20));
    recorded(perform_command(history, edit::SetVolume{track_b, -7}, 21));
    auto const in_idea = last_change(history, b);
    ASSERT_TRUE(in_idea);
    EXPECT_EQ(in_idea->stamp.replica, 1000u);
    EXPECT_TRUE(in_idea->here);
}

// Three swing assignments come from two transactions: one from set_swing and two from a single
// operation list. The volume field sees only its one set.
TEST(EarlierValues, EveryAssignmentNewestFirstAndBothOfOneTransaction) {
    auto history = new_history();
    EXPECT_TRUE(earlier_values(history, swing_field).empty());
    auto const first = recorded(perform_command(history, edit::SetSwing{10}, 10));
    recorded(perform_command(history, edit::SetVolume{track_a, -3}, 11));
    auto const pair = recorded(perform_edit(
        history,
        OperationsEdit{EditKind::keep_as_is,
                       {op::Assign{swing_field, fv::Swing{10}, fv::Swing{20}},
                        op::Assign{swing_field, fv::Swing{20}, fv::Swing{30}}}},
        12));

    auto const values = earlier_values(history, swing_field);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0].stamp, pair);
    EXPECT_EQ(values[1].stamp, pair);
    EXPECT_EQ(std::get<fv::Swing>(values[0].to).percent, 20);  // recording order kept within a stamp
    EXPECT_EQ(std::get<fv::Swing>(values[1].to).percent, 30);
    EXPECT_EQ(values[2].stamp, first);
    EXPECT_EQ(std::get<fv::Swing>(values[2].from).percent, song().swing);
    EXPECT_EQ(values[2].kind, EditKind::set_swing);
    EXPECT_TRUE(values[2].here);
    EXPECT_EQ(earlier_values(history, volume_a).size(), 1u);
}

TEST(UndoLastEditOf, UndoesOnlyTheNewestOwnEditOfTheObjects) {
    auto history = new_history();
    using namespace undo_outcome;
    std::vector<ObjectId> const a{track_a}, b{track_b};
    // An empty history has no undo entries, so nothing of the objects is found.
    EXPECT_EQ(*undo_last_edit_of(history, a, 5), UndoOutcome{NothingOfMine{}});

    recorded(perform_command(history, edit::SetVolume{track_a, -3}, 10));
    recorded(perform_command(history, edit::SetSwing{44}, 11));
    EXPECT_EQ(*undo_last_edit_of(history, b, 12), UndoOutcome{NothingOfMine{}});

    ASSERT_TRUE(begin_gesture(history, 13));
    // With a gesture open, the newest own edit of track_a is found but the undo records nothing.
    EXPECT_EQ(*undo_last_edit_of(history, a, 14), UndoOutcome{NothingLeft{EditKind::set_volume}});
    session::cancel_gesture(history.main.session);

    // After the gesture is cancelled, the undo restores track_a's starting volume and leaves the
    // later swing of 44.
    EXPECT_EQ(*undo_last_edit_of(history, a, 15), UndoOutcome{Undone{EditKind::set_volume}});
    EXPECT_EQ(volume_in(current_project(history), track_a), volume_in(song(), track_a));
    EXPECT_EQ(current_project(history).swing, 44);
    expect_all_journalled(history);
    // Its undo is off the stack now.
    EXPECT_EQ(*undo_last_edit_of(history, a, 16), UndoOutcome{NothingOfMine{}});
}

TEST(RestoreEarlierValue, RecordsOneAssignmentOnlyWhenTheValueDiffers) {
    auto history = new_history();
    auto const at_start = fv::Volume{volume_in(song(), track_a)};
    recorded(perform_command(history, edit::SetVolume{track_a, -3}, 10));

    // Restoring the value already held, or a field of the missing track 99, returns none and
    // journals nothing.
    auto const same = restore_earlier_value(history, volume_a, fv::Volume{-3}, 11);
    ASSERT_TRUE(same);
    EXPECT_FALSE(*same);
    auto const gone = restore_earlier_value(history, Field::of(FieldKind::track_volume, id(99)), at_start, 12);
    ASSERT_TRUE(gone);
    EXPECT_FALSE(*gone);
    EXPECT_EQ(history.stored.journal.size(), 1u);

    // Restoring the starting volume records one restore_earlier_value assignment whose from is the
    // current -3.
    auto const restored = restore_earlier_value(history, volume_a, at_start, 13);
    ASSERT_TRUE(restored && *restored);
    auto const& transaction = history.stored.journal.at(**restored);
    EXPECT_EQ(transaction.kind, EditKind::restore_earlier_value);
    ASSERT_EQ(transaction.operations.size(), 1u);
    EXPECT_EQ(std::get<fv::Volume>(std::get<op::Assign>(transaction.operations[0]).from).db, -3);
    EXPECT_EQ(volume_in(current_project(history), track_a), at_start.db);
}

TEST(RestoreEarlierValue, RefusedValueAfterAnOpenDragStillJournalsTheDrag) {
    auto history = new_history();
    ASSERT_TRUE(begin_gesture(history, 10));
    ASSERT_TRUE(session::update_gesture(history.main.session, edit::SetSwing{50}));
    // A swing value for a volume field is refused, yet the swing drag committed on the way becomes
    // the one journal entry.
    auto const refused = restore_earlier_value(history, volume_a, fv::Swing{5}, 11);  // a value of another kind
    ASSERT_FALSE(refused);
    EXPECT_EQ(history.stored.journal.size(), 1u);
    expect_all_journalled(history);
}

}  // namespace
}  // namespace morvalet::versioning
