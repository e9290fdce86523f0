/*
 * Tests the session's edit path end to end: stamping and recording of commands, all-or-none
 * application, clock exhaustion, undo and redo over the stacks, gestures and their provisional
 * songs, resets from a rebuilt history, and the wording of errors. Most tests start from
 * fresh_session, pass wall-clock values that rise with each call, and take a Snapshot to check
 * that refused calls change nothing. The recorded helper unwraps a result that must hold a stamp.
 */
#include "session/session.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "model/names.hpp"
#include "session/session_error.hpp"
#include "session/session_fixture.hpp"

namespace morvalet::session {
namespace {

using namespace testing;

// at() throws on a missing track, which fails the test instead of reading a default.
float volume_of(const Session& session, ObjectId track) { return session.state.tracks.at(track).mixer.volume; }

// Fails the test when the call failed or recorded nothing, then returns a default Timestamp so the
// test can go on.
Timestamp recorded(const Recorded& result) {
    EXPECT_TRUE(result && *result);
    return result && *result ? **result : Timestamp{};
}

// The assign's `from` is the song's current name and `to` the new one.
op::Assign set_name(const model::ProjectRecord& project, std::string name) {
    return {Field::song(FieldKind::project_name), fv::Name{project.name}, fv::Name{std::move(name)}};
}

TEST(Session, CommitStampsAppliesAndRecords) {
    auto session = fresh_session();
    // With the clock at {0, 0}, the first stamp takes the wall time: physical 1000, logical 0.
    auto const first = recorded(apply_command(session, edit::SetVolume{track_a, -3}, 1000));
    EXPECT_EQ(first, (Timestamp{1000, 0, own_replica}));
    // A wall time of 999 is behind the clock, so the physical part stays 1000 and the logical
    // counter rises to 1.
    auto const second = recorded(apply_command(session, edit::SetVolume{track_a, -4}, 999));
    EXPECT_EQ(second, (Timestamp{1000, 1, own_replica})) << "the clock never goes back";

    ASSERT_EQ(session.transactions.size(), 2U);
    auto const& latest = session.transactions.back();
    EXPECT_EQ(latest.kind, command::EditKind::set_volume);
    // `seen` was copied before the second stamp was raised into the covers, so it holds the first
    // stamp for the own replica while the covers hold the second.
    EXPECT_EQ(latest.seen.entries.at(own_replica), first) << "seen excludes the transaction's own stamp";
    EXPECT_EQ(session.covers.entries.at(own_replica), second);
    EXPECT_EQ(session.undo_stack, (std::vector<Timestamp>{first, second}));
    EXPECT_EQ(volume_of(session, track_a), -4);
}

TEST(Session, ACommandThatChangesNothingRecordsNothing) {
    auto session = fresh_session();
    ASSERT_TRUE(apply_command(session, edit::SetVolume{track_a, -3}, 10));
    // This leaves one entry on the redo stack, which a call that records nothing must not clear.
    ASSERT_TRUE(undo(session, 11));
    Snapshot const before(session);
    // Setting the volume to the value it has yields no operations, so the result holds no stamp.
    auto const outcome = apply_command(session, edit::SetVolume{track_a, volume_of(session, track_a)}, 12);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(*outcome);
    before.expect_same_as(session);
    EXPECT_EQ(session.redo_stack.size(), 1U);
}

TEST(Session, OneRefusedOperationOfSeveralLeavesEverythingAsItWas) {
    auto session = fresh_session();
    ASSERT_TRUE(apply_command(session, edit::SetVolume{track_a, -3}, 10));
    Snapshot const before(session);
    // The second assign targets track {9, 9}, which is not in the song, so it fails after the
    // rename was already applied to the copy.
    std::vector<command::Operation> operations = {
        set_name(session.state, "One"),
        op::Assign{Field::of(FieldKind::track_muted, ObjectId{9, 9}), fv::Flag{false}, fv::Flag{true}},
        op::Assign{Field::song(FieldKind::swing), fv::Swing{0}, fv::Swing{20}},
    };
    auto const outcome = commit_operations(session, command::EditKind::keep_as_is, operations, std::nullopt, 20);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error(), SessionError::refused(EditError::missing({9, 9})));
    before.expect_same_as(session);
}

TEST(Session, AnExhaustedClockCounterRefusesUntilTheClockMovesOn) {
    auto session = fresh_session();
    // The logical counter is at its maximum and the wall time passed equals the physical part, so
    // no later stamp can be made.
    session.clock = {500, std::numeric_limits<std::uint32_t>::max(), own_replica};
    Snapshot const before(session);
    auto const outcome = apply_command(session, edit::SetSwing{10}, 500);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error(), SessionError::clock_failed(commands::ClockError::CounterExhausted));
    before.expect_same_as(session);
    // One millisecond later the physical part moves on and the counter starts again at 0.
    EXPECT_EQ(recorded(apply_command(session, edit::SetSwing{10}, 501)), (Timestamp{501, 0, own_replica}));
}

TEST(Session, UndoSkipsAnAssignALaterEditOverwrote) {
    auto session = fresh_session();
    auto const first = recorded(apply_command(session, edit::SetVolume{track_a, -3}, 10));
    auto const later = recorded(apply_command(session, edit::SetVolume{track_a, -9}, 11));
    // The only assign of `first` was overwritten by `later`, so no inverse is left to record and
    // the result holds no stamp.
    auto const outcome = undo_transaction(session, first, 12);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(*outcome) << "nothing left to undo";
    EXPECT_EQ(volume_of(session, track_a), -9);
    EXPECT_EQ(session.undo_stack, std::vector<Timestamp>{later}) << "the entry still comes off";
    EXPECT_TRUE(session.redo_stack.empty());
    EXPECT_EQ(session.transactions.size(), 2U);
}

TEST(Session, AnUndoneLaterSetterNoLongerCounts) {
    auto session = fresh_session();
    auto const original = volume_of(session, track_a);
    auto const older = recorded(apply_command(session, edit::SetVolume{track_a, -3}, 10));
    ASSERT_TRUE(apply_command(session, edit::SetVolume{track_a, -9}, 11));
    ASSERT_TRUE(apply_command(session, edit::SetSwing{30}, 12));
    // The undo stack is {older, the -9 edit, the swing edit}; index 1 is the -9 edit.
    ASSERT_TRUE(undo_transaction(session, session.undo_stack.at(1), 13));  // the -9
    ASSERT_EQ(volume_of(session, track_a), -3);

    // With the -9 edit undone, `older` is again the latest setter of the volume still in effect,
    // so its inverse is recorded and restores the original.
    auto const undone = recorded(undo_transaction(session, older, 14));
    EXPECT_EQ(volume_of(session, track_a), original);
    EXPECT_EQ(session.transactions.back().undoes, older);
    EXPECT_EQ(session.redo_stack.back(), undone);
    EXPECT_EQ(session.state.swing, 30) << "the other entries stay";
}

TEST(Session, UndoRevertsWhatIsStillInPlace) {
    auto session = fresh_session();
    auto const original_name = session.state.name;
    model::TrackRecord const added = track(id(500), group, 0xF0, "Added");
    // Both operations go into one transaction; the later delete removes the track, so only the
    // rename is still in place when the transaction is undone.
    auto const both = recorded(record_operations(
        session, command::EditKind::keep_other_version,
        {op::CreateTrack{added}, set_name(session.state, "Other")}, 10));
    ASSERT_TRUE(record_operations(session, command::EditKind::keep_other_version, {op::DeleteTrack{added}}, 11));

    auto const undone = recorded(undo_transaction(session, both, 12));
    EXPECT_EQ(session.state.name, original_name);
    EXPECT_FALSE(session.state.tracks.contains(added.id));
    ASSERT_EQ(session.transactions.back().operations.size(), 1U) << "the gone track has no inverse";
    EXPECT_EQ(session.transactions.back().id, undone);
}

TEST(Session, ARefusedUndoDropsItsEntryAndLeavesTheRest) {
    auto session = fresh_session();
    // The track made first gets a child later, so deleting it is refused.
    auto const parent = recorded(apply_command(session, edit::AddTrack{group, Placement::last(), "P", {}}, 10));
    // The new track's id is read from the recorded CreateTrack, since the allocator chose it.
    auto const made = std::get<op::CreateTrack>(session.transactions.back().operations[0]).track.id;
    auto const child = recorded(apply_command(session, edit::AddTrack{made, Placement::last(), "C", {}}, 11));
    auto const swing = recorded(apply_command(session, edit::SetSwing{40}, 12));

    Snapshot const before(session);
    // Deleting the parent while the child track is under it is refused as still in use.
    auto const outcome = undo_transaction(session, parent, 13);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error(), SessionError::refused(EditError::structure(model::EditRefusal::still_in_use(made))));
    EXPECT_EQ(session.state, before.state);
    EXPECT_EQ(session.transactions.size(), before.transactions);
    // The refused entry comes off the undo stack while the other two stay.
    EXPECT_EQ(session.undo_stack, (std::vector<Timestamp>{child, swing}));

    // A clock failure keeps the entry for a later try.
    session.clock.logical = std::numeric_limits<std::uint32_t>::max();
    // Passing the clock's own physical part as `now` keeps it from moving on, so the maxed counter
    // makes the stamp fail.
    auto const stuck = undo(session, session.clock.physical);
    ASSERT_FALSE(stuck);
    EXPECT_EQ(stuck.error().kind, SessionError::Kind::clock);
    EXPECT_EQ(session.undo_stack, (std::vector<Timestamp>{child, swing}));
}

TEST(Session, UndoAndRedoWalkTheStacks) {
    auto session = fresh_session();
    recorded(apply_command(session, edit::SetSwing{10}, 10));
    recorded(apply_command(session, edit::SetSwing{20}, 11));
    // Each undo records an inverse and pushes its stamp on the redo stack, so the inverse of the
    // second edit lies below that of the first.
    auto const undo_b = recorded(undo(session, 12));
    auto const undo_a = recorded(undo(session, 13));
    EXPECT_EQ(session.state.swing, 0);
    EXPECT_TRUE(session.undo_stack.empty());
    EXPECT_EQ(session.redo_stack, (std::vector<Timestamp>{undo_b, undo_a}));

    // With the undo stack empty, undo succeeds and records nothing.
    auto const nothing = undo(session, 14);
    EXPECT_TRUE(nothing && !*nothing);

    // Redo takes the newest redo entry, undo_a, and records its inverse, which restores swing 10
    // and goes on the undo stack.
    auto const redo_a = recorded(redo(session, 15));
    EXPECT_EQ(session.state.swing, 10);
    EXPECT_EQ(session.undo_stack, std::vector<Timestamp>{redo_a});
    EXPECT_EQ(session.redo_stack, std::vector<Timestamp>{undo_b});
    EXPECT_EQ(session.transactions.back().undoes, undo_a);
}

TEST(Session, GestureStepsDoNotAddUpAndFinishAsOneTransaction) {
    auto session = fresh_session();
    auto const committed = session.state;
    ASSERT_TRUE(begin_gesture(session, 10));
    ASSERT_TRUE(update_gesture(session, edit::SetVolume{track_a, -6}));
    // Each step starts from the committed song, so this one is not applied on top of the -6 step.
    ASSERT_TRUE(update_gesture(session, edit::SetVolume{track_a, -3}));
    EXPECT_EQ(song_to_show(session).tracks.at(track_a).mixer.volume, -3);
    EXPECT_EQ(session.state, committed) << "steps are provisional";

    // A volume of 40 is out of range, so the step is refused and the provisional song keeps -3.
    auto const refused = update_gesture(session, edit::SetVolume{track_a, 40});
    EXPECT_EQ(refused.error(), EditError::out_of_range());
    EXPECT_EQ(song_to_show(session).tracks.at(track_a).mixer.volume, -3) << "a refused step keeps the last one";

    recorded(finish_gesture(session, 11));
    EXPECT_FALSE(session.gesture);
    ASSERT_EQ(session.transactions.size(), 1U);
    // Only the last step's command is committed, so the single assign goes from the committed
    // volume straight to -3.
    auto const& assign = std::get<op::Assign>(session.transactions[0].operations.at(0));
    EXPECT_EQ(std::get<fv::Volume>(assign.to).db, -3);
    EXPECT_EQ(std::get<fv::Volume>(assign.from).db, committed.tracks.at(track_a).mixer.volume);
}

TEST(Session, RepeatedAddTrackStepsDrawTheSameId) {
    auto session = fresh_session();
    ASSERT_TRUE(begin_gesture(session, 10));
    edit::AddTrack const add{std::nullopt, Placement::last(), "Drag", std::nullopt};
    // Both steps draw from a copy of the allocator at 100, so each creates ObjectId{1, 100} and
    // the session's allocator does not move.
    ASSERT_TRUE(update_gesture(session, add));
    ASSERT_TRUE(update_gesture(session, add));
    EXPECT_TRUE(song_to_show(session).tracks.contains(ObjectId{own_replica, 100}));
    EXPECT_EQ(session.ids.next, 100U) << "steps draw from a copy";
    // Finishing runs the command with the session's own allocator, which then moves on to 101.
    recorded(finish_gesture(session, 11));
    EXPECT_TRUE(session.state.tracks.contains(ObjectId{own_replica, 100}));
    EXPECT_EQ(session.ids.next, 101U);
}

TEST(Session, UndoCancelsADragRedoLeavesItAndCancelWithoutOneDoesNothing) {
    auto session = fresh_session();
    ASSERT_TRUE(apply_command(session, edit::SetSwing{10}, 10));
    ASSERT_TRUE(undo(session, 11));

    ASSERT_TRUE(begin_gesture(session, 12));
    ASSERT_TRUE(update_gesture(session, edit::SetPan{track_a, 0.5F}));
    Snapshot const before(session);
    auto const redone = redo(session, 13);
    EXPECT_TRUE(redone && !*redone);
    EXPECT_TRUE(session.gesture) << "redo during a drag does nothing";
    before.expect_same_as(session);

    auto const undone = undo(session, 14);
    EXPECT_TRUE(undone && !*undone);
    EXPECT_FALSE(session.gesture) << "undo during a drag cancels the drag";
    before.expect_same_as(session);

    // With no gesture left, cancelling changes nothing and finishing records nothing.
    cancel_gesture(session);
    before.expect_same_as(session);
    auto const finished = finish_gesture(session, 15);
    EXPECT_TRUE(finished && !*finished);
}

TEST(Session, BeginningAGestureFinishesThePendingOne) {
    auto session = fresh_session();
    ASSERT_TRUE(apply_command(session, edit::SetSwing{10}, 10));
    ASSERT_TRUE(undo(session, 11));
    ASSERT_TRUE(begin_gesture(session, 12));
    ASSERT_TRUE(update_gesture(session, edit::SetPan{track_a, 0.5F}));

    // The pending pan step is committed first and its stamp is the result; the new gesture is
    // open, with no command.
    auto const finished = begin_gesture(session, 13);
    ASSERT_TRUE(finished && *finished);
    EXPECT_EQ(session.state.tracks.at(track_a).mixer.pan, 0.5F);
    EXPECT_TRUE(session.redo_stack.empty()) << "finishing a gesture that records clears redo";
    ASSERT_TRUE(session.gesture);
    EXPECT_FALSE(session.gesture->command);
}

TEST(Session, RecordedOperationsFinishTheGestureAndClearRedo) {
    auto session = fresh_session();
    ASSERT_TRUE(apply_command(session, edit::SetSwing{10}, 10));
    ASSERT_TRUE(undo(session, 11));
    ASSERT_TRUE(begin_gesture(session, 12));
    ASSERT_TRUE(update_gesture(session, edit::SetPan{track_a, 0.5F}));

    // An empty list still finishes the gesture, which records the pan and clears redo.
    auto const none = record_operations(session, command::EditKind::keep_as_is, {}, 13);
    EXPECT_TRUE(none && !*none);
    EXPECT_FALSE(session.gesture);
    EXPECT_TRUE(session.redo_stack.empty());
    EXPECT_EQ(session.state.tracks.at(track_a).mixer.pan, 0.5F);

    auto const kept = recorded(record_operations(session, command::EditKind::restore_earlier_value,
                                                 {set_name(session.state, "Earlier")}, 14));
    EXPECT_EQ(session.transactions.back().kind, command::EditKind::restore_earlier_value);
    EXPECT_EQ(session.undo_stack.back(), kept);
}

// The stored-record readers trim names; a reloaded session must still be
// able to undo a rename whose name was typed with blanks around it.
TEST(Session, ARenameWithBlanksCanBeUndoneAfterAReload) {
    auto session = fresh_session();
    auto const original = session.state.tracks.at(track_a).name;
    recorded(apply_command(session, edit::RenameTrack{track_a, "  Lead \t"}, 10));

    auto reloaded_song = session.state;
    // Trims every track name as the readers do, keeping the name as it was when trim_name gives
    // none.
    for (auto& [_, track] : reloaded_song.tracks) track.name = model::trim_name(track.name).value_or(track.name);
    // The reloaded session starts over the fixture song; the reset then replaces it with the
    // trimmed song and the recorded transactions.
    auto reloaded = make_session(song(), model::IdAllocator{own_replica, 0});
    ASSERT_TRUE(reset_to_state(reloaded, reloaded_song, session.transactions, session.covers));

    // The rename's inverse has to restore the original even though the stored name no longer holds
    // the blanks.
    recorded(undo(reloaded, 20));
    EXPECT_EQ(reloaded.state.tracks.at(track_a).name, original);
}

// A transaction with no operations, stamped `id` and undoing `undoes` if given; only the stamps
// matter to the reset tests.
Transaction transaction(Timestamp id, std::optional<Timestamp> undoes = std::nullopt) {
    return Transaction{undoes, {}, id, {}, command::EditKind::set_swing};
}

TEST(Session, AFirstResetRebuildsTheStacksFromTheOwnTransactions) {
    auto session = fresh_session();
    Timestamp const a{10, 0, own_replica}, b{11, 0, own_replica}, u{12, 0, own_replica};
    Timestamp const other{11, 5, 2};
    // Given out of stamp order, with another computer's transaction between.
    ASSERT_TRUE(reset_to_state(session, song(), {transaction(u, b), transaction(a), transaction(other),
                                                 transaction(b)},
                               {}));
    EXPECT_EQ(session.undo_stack, std::vector<Timestamp>{a});
    EXPECT_EQ(session.redo_stack, std::vector<Timestamp>{u});

    // Later resets only forget what the history no longer has.
    ASSERT_TRUE(reset_to_state(session, song(), {transaction(a), transaction(b)}, {}));
    EXPECT_EQ(session.undo_stack, std::vector<Timestamp>{a});
    EXPECT_TRUE(session.redo_stack.empty());
}

TEST(Session, ResetMovesTheClockAndTheAllocatorPastTheHistory) {
    auto session = fresh_session();
    auto with_track = song();
    with_track.tracks.emplace(id(700), track(id(700), group, 0xF0, "Late"));
    // A transaction from replica 2, stamped {5000, 3}, that creates a marker with id(900).
    auto ahead = transaction({5000, 3, 2});
    ahead.operations.push_back(op::CreateMarker{{id(900), beats(1), "Far"}});
    ASSERT_TRUE(reset_to_state(session, with_track, {ahead}, {}));
    // The allocator moves past the ids in the song and the history, here past the marker's 900, to
    // 901.
    EXPECT_EQ(session.ids.next, 901U);
    // The clock takes the history's physical and logical parts but keeps replica 1.
    EXPECT_EQ(session.clock, (Timestamp{5000, 3, own_replica})) << "the replica stays the own one";
    // A wall time of 4000 is behind the clock, so the next stamp only raises the counter from 3 to
    // 4.
    EXPECT_EQ(recorded(apply_command(session, edit::SetSwing{5}, 4000)), (Timestamp{5000, 4, own_replica}));

    session.ids.next = std::numeric_limits<std::uint64_t>::max();
    ASSERT_TRUE(reset_to_state(session, with_track, {}, {}));
    EXPECT_EQ(session.ids.next, std::numeric_limits<std::uint64_t>::max()) << "an exhausted allocator stays so";
}

TEST(Session, ResetIsRefusedWhileAGestureIsOpen) {
    auto session = fresh_session();
    ASSERT_TRUE(begin_gesture(session, 10));
    Snapshot const before(session);
    // Refused with gesture_open, leaving the whole session, allocator included, as it was.
    auto const outcome = reset_to_state(session, model::ProjectRecord{}, {transaction({99, 0, 1})}, {});
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error(), SessionError::gesture_open());
    before.expect_same_as(session);
    EXPECT_EQ(session.ids.next, 100U);
}

// A refusal says which rule refused the edit, naming the object it is
// about where there is one.
TEST(Session, ARefusalNamesItsRule) {
    struct Case {
        SessionError error;
        std::string text;
    };
    // Replica 0x2a with sequence 7 appears as 0000002a.7 in the texts.
    const model::ObjectId id{0x2a, 7};
    const Case cases[] = {
        {SessionError::refused(command::EditError::out_of_range()),
         "the edit was refused: a value or a position lies outside what it allows"},
        {SessionError::refused(command::EditError::no_such_parameter(id)),
         "the edit was refused: the object 0000002a.7 has no parameter of that name"},
        {SessionError::refused(command::EditError::structure(model::EditRefusal::would_feed_back())),
         "the edit was refused: the signal would feed back into itself"},
        {SessionError::refused(command::EditError::structure(model::EditRefusal::not_automatable(id))),
         "the edit was refused: the object 0000002a.7 has no such parameter to automate"},
        {SessionError::gesture_open(), "a gesture is still open"},
    };
    // describe puts "the edit was refused: " before every refusal's reason.
    for (const Case& c : cases) EXPECT_EQ(describe(c.error), c.text);
}

}  // namespace
}  // namespace morvalet::session
