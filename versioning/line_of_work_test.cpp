/*
 * Tests the edit path on histories from the lines fixture. Each case performs edits, gestures or
 * line switches, then checks the stored journal, the covers and session of the line concerned, and
 * the project shown. expect_all_journalled is the common closing check that no recorded
 * transaction was left out of the journal. Refusals are unpacked through refusal_of, which fails
 * the test when the error is not a session error.
 */
#include "versioning/line_of_work.hpp"

#include <gtest/gtest.h>

#include "versioning/checkpoint.hpp"
#include "versioning/ideas.hpp"
#include "versioning/lines_fixture.hpp"

namespace morvalet::versioning {
namespace line_of_work_test {

using namespace lines_testing;

// The default SessionError returned after a failed expectation lets the caller still read kind
// without dereferencing null.
session::SessionError refusal_of(const VersioningError& error) {
    auto const* session = std::get_if<VersioningError::Session>(&error.value);
    EXPECT_NE(session, nullptr);
    return session ? session->error : session::SessionError{};
}

// The undo is itself a transaction, journalled by the explicit note_edit, so set, undo and set
// again make three entries; the second set must empty the one-entry redo stack.
TEST(PerformCommand, JournalsTheEditCoversItAndEmptiesRedo) {
    auto history = new_history();
    auto const first = recorded(perform_command(history, edit::SetVolume{track_a, -3}, 10));
    EXPECT_TRUE(history.stored.journal.contains(first));
    EXPECT_TRUE(covers_include_stamp(history.main.covers, first));
    EXPECT_EQ(volume_in(current_project(history), track_a), -3);

    ASSERT_TRUE(session::undo(history.main.session, 11));
    note_edit(history);
    ASSERT_EQ(history.main.session.redo_stack.size(), 1u);
    recorded(perform_command(history, edit::SetVolume{track_a, -5}, 12));
    EXPECT_TRUE(history.main.session.redo_stack.empty());
    EXPECT_EQ(history.stored.journal.size(), 3u);
    expect_all_journalled(history);
}

// Drag and command set the same volume, so the command records nothing and returns none, yet one
// set_volume entry, the closed drag, is journalled.
TEST(PerformCommand, CommandWithoutOperationsStillCommitsTheDragItClosed) {
    auto history = new_history();
    ASSERT_TRUE(begin_gesture(history, 10));
    ASSERT_TRUE(session::update_gesture(history.main.session, edit::SetVolume{track_a, -8}));

    auto const result = perform_command(history, edit::SetVolume{track_a, -8}, 11);
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);  // the drag already set that volume
    ASSERT_EQ(history.stored.journal.size(), 1u);
    EXPECT_EQ(history.stored.journal.begin()->second.kind, EditKind::set_volume);
    expect_all_journalled(history);
}

// A gesture begun and never updated records nothing when closed, so the first swing is journalled
// alone. The second drag changed a volume, so closing it adds one entry beside the swing, three in
// all.
TEST(PerformCommand, EditDuringAStepOfADragRecordsBothButAnEmptyDragNothing) {
    auto history = new_history();
    ASSERT_TRUE(begin_gesture(history, 10));
    // The preview is shown from the start, equal to the song.
    EXPECT_TRUE(history.main.session.gesture);
    EXPECT_EQ(current_project(history), history.main.session.state);
    recorded(perform_command(history, edit::SetSwing{20}, 11));
    EXPECT_EQ(history.stored.journal.size(), 1u);

    ASSERT_TRUE(begin_gesture(history, 12));
    ASSERT_TRUE(session::update_gesture(history.main.session, edit::SetVolume{track_b, -2}));
    EXPECT_EQ(volume_in(current_project(history), track_b), -2);
    // The drag's volume shows only in the preview; the session state keeps the old value until the
    // drag is committed.
    EXPECT_NE(volume_in(history.main.session.state, track_b), -2);
    recorded(perform_command(history, edit::SetSwing{30}, 13));
    EXPECT_EQ(history.stored.journal.size(), 3u);
    expect_all_journalled(history);
}

// A drag committed on the way to a refused edit must not wait for a later
// edit to be journalled: a save in between would lose it.
TEST(PerformCommand, RefusedEditAfterAnOpenDragStillJournalsTheDrag) {
    // Each case is refused after the drag was updated: a refused volume, a command on the missing
    // track 99, and an operation list on that track.
    struct Case {
        const char* name;
        Edit edit;
    };
    const Case cases[] = {
        {"refused command", command::EditCommand{edit::SetVolume{track_a, 40}}},
        {"command on a missing track", command::EditCommand{edit::SetVolume{id(99), -1}}},
        {"refused operations",
         OperationsEdit{EditKind::set_volume,
                        {command::operation::Assign{Field::of(FieldKind::track_volume, id(99)), fv::Volume{0},
                                                    fv::Volume{-1}}}}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto history = new_history();
        ASSERT_TRUE(begin_gesture(history, 10));
        ASSERT_TRUE(session::update_gesture(history.main.session, edit::SetVolume{track_a, -6}));

        auto const result = perform_edit(history, c.edit, 11);
        ASSERT_FALSE(result);
        EXPECT_EQ(refusal_of(result.error()).kind, session::SessionError::Kind::refused);
        // Only the drag is recorded and journalled, and the shown volume is the drag's -6, not the
        // refused edit's.
        ASSERT_EQ(history.main.session.transactions.size(), 1u);
        EXPECT_EQ(history.stored.journal.size(), 1u);
        expect_all_journalled(history);
        EXPECT_EQ(volume_in(current_project(history), track_a), -6);
    }
}

// The list is journalled under the kind it names, keep_as_is; an empty list returns none and adds
// nothing.
TEST(PerformEdit, RecordsOperationListsUnderTheirKindAndNothingForAnEmptyList) {
    auto history = new_history();
    auto const id = recorded(perform_edit(
        history,
        OperationsEdit{EditKind::keep_as_is,
                       {command::operation::Assign{Field::song(FieldKind::swing), fv::Swing{0}, fv::Swing{15}}}},
        10));
    EXPECT_EQ(history.stored.journal.at(id).kind, EditKind::keep_as_is);
    EXPECT_EQ(current_project(history).swing, 15);

    auto const none = perform_edit(history, OperationsEdit{EditKind::keep_as_is, {}}, 11);
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    EXPECT_EQ(history.stored.journal.size(), 1u);
}

TEST(UseLine, RefusesUnknownAndUnjoinedIdeasAndClosesTheGestureOfTheLineLeft) {
    auto history = new_history();
    // An idea started elsewhere that this computer has not joined.
    history.idea_events.emplace(Timestamp{5, 0, 50},
                                IdeaEvent{IdeaId{50}, {5, 0, 50}, idea_change::Started{"Elsewhere", {}}});
    ASSERT_TRUE(refresh_ideas(history));
    ASSERT_TRUE(history.ideas.contains(IdeaId{50}));

    auto const unknown = use_line(history, IdeaId{51}, 10);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error(), (VersioningError{VersioningError::NoSuchIdea{IdeaId{51}}}));
    auto const unjoined = use_line(history, IdeaId{50}, 10);
    ASSERT_FALSE(unjoined);
    EXPECT_EQ(unjoined.error(), (VersioningError{VersioningError::NotJoined{IdeaId{50}}}));
    EXPECT_FALSE(history.in_use);

    // start_idea puts the new idea in use, so the gesture and drag act on its line. Returning to
    // the main line commits the drag under replica 60 and copies the line's covers onto the idea.
    ASSERT_TRUE(start_idea(history, "Mine", std::nullopt, IdeaId{60}, 11));
    ASSERT_TRUE(begin_gesture(history, 12));
    ASSERT_TRUE(session::update_gesture(history.ideas.at(IdeaId{60}).line->session, edit::SetVolume{track_a, -9}));
    ASSERT_TRUE(use_line(history, std::nullopt, 13));
    EXPECT_FALSE(history.in_use);
    auto const& idea = history.ideas.at(IdeaId{60});
    ASSERT_EQ(idea.line->session.transactions.size(), 1u);
    EXPECT_EQ(idea.line->session.transactions[0].id.replica, 60u);
    EXPECT_EQ(idea.covers, idea.line->covers);
    expect_all_journalled(history);
    // The main line never saw the drag, so the shown volume is not -9.
    EXPECT_NE(volume_in(current_project(history), track_a), -9);
}

// An idea whose starting point has not arrived leaves the main line serving
// the edits; they are journalled, and counted for checkpoints, at once.
TEST(NoteEdit, JournalsTheMainLineWhileItServesAnIdeaWithoutALine) {
    auto history = new_history();
    // The bookmark's covers name a transaction from replica 80 that the journal lacks, so in_use
    // names idea 61 while ideas holds no entry for it.
    Bookmark const far_away{VersionId{{3, 0, 80}}, "Far", covers_with({Timestamp{3, 0, 80}}), 3};
    ASSERT_TRUE(start_idea(history, "Far", far_away, IdeaId{61}, 10));
    ASSERT_EQ(history.in_use, IdeaId{61});
    ASSERT_FALSE(history.ideas.contains(IdeaId{61}));

    // Swing alternates between two values, so each command records a transaction and the
    // checkpoint falls due on the last one.
    for (std::uint64_t i = 0; i < checkpoint_interval; ++i)
        recorded(perform_command(history, edit::SetSwing{static_cast<std::uint8_t>(i % 2 ? 10 : 20)}, 20 + i));
    EXPECT_EQ(history.stored.journal.size(), checkpoint_interval);
    expect_all_journalled(history);
    ASSERT_TRUE(history.stored.checkpoint);
    EXPECT_EQ(history.stored.checkpoint->transaction_count, checkpoint_interval);
}

// A second line built for the same replica covers only the added track. The swing edit is left
// out, while the track is replayed and sits on the undo stack.
TEST(BuildLine, ReplaysTheCoveredJournalAndDrawsFreshIds) {
    auto history = new_history();
    auto const added = recorded(perform_command(history, edit::AddTrack{master, Placement::last(), "New", {}}, 10));
    recorded(perform_command(history, edit::SetSwing{40}, 11));

    Covers only_first;
    commands::raise_covers(only_first, added);
    auto line = build_line(history.stored, here, only_first);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->covers, only_first);
    EXPECT_EQ(line->session.transactions.size(), 1u);
    EXPECT_EQ(line->session.undo_stack, std::vector<Timestamp>{added});
    EXPECT_NE(line->session.state.swing, 40);
    EXPECT_EQ(line->session.state.tracks.size(), song().tracks.size() + 1);

    // The next track made on the rebuilt line takes an id of its own.
    ASSERT_TRUE(session::apply_command(line->session, edit::AddTrack{master, Placement::last(), "Two", {}}, 12));
    EXPECT_EQ(line->session.state.tracks.size(), song().tracks.size() + 2);
}

// A divergence is planted by hand, and a rebuild with a gesture open must refuse and keep it.
// After the gesture is cancelled, a rebuild forms divergences from the journal, none here, and
// shows swing 40.
TEST(RebuildSession, FailsWithAGestureOpenAndKeepsTheDivergences) {
    auto history = new_history();
    recorded(perform_command(history, edit::SetSwing{40}, 10));
    ASSERT_TRUE(begin_gesture(history, 11));
    history.main.divergences.push_back(Divergence{Divergence::Idea{"kept", {}, IdeaId{1}, true}});
    auto const failed = rebuild_session(history.main, history.stored);
    ASSERT_FALSE(failed);
    EXPECT_EQ(refusal_of(failed.error()).kind, session::SessionError::Kind::gesture_open);
    EXPECT_EQ(history.main.divergences.size(), 1u);

    session::cancel_gesture(history.main.session);
    ASSERT_TRUE(rebuild_session(history.main, history.stored));
    EXPECT_TRUE(history.main.divergences.empty());
    EXPECT_EQ(history.main.session.state.swing, 40);
}

}  // namespace
}  // namespace morvalet::versioning
