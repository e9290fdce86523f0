// Every kind of song settings, markers, tempo changes, tracks and mixer
// through the session: recorded, undone and redone to equal songs; refused
// without a trace; and the same operations every time.
#include <gtest/gtest.h>

#include "commands/apply_command.hpp"
#include "model/song_rules.hpp"
#include "session/session_fixture.hpp"

namespace morvalet::session {
namespace {

using namespace testing;

// One valid edit per kind. Each test applies every entry to a fresh copy of the fixture song, so
// the marker and tempo-change entries act on the fixture's own objects and not on results of
// earlier entries.
std::vector<EditCommand> one_change_of_each_kind() {
    // Settings for the second new track, placed first inside the group.
    auto const keys = model::InstrumentSettings{model::InstrumentSettings::Sampled{}};
    return {
        edit::RenameProject{"Renamed"},
        edit::WriteNote{"remember the bridge"},
        edit::SetTempo{97.5},
        edit::SetTimeSignature{{6, units::NoteValue::eighth}},
        edit::SetLoop{{beats(4), beats(12)}},
        edit::ToggleLoop{false},
        edit::ToggleMetronome{true},
        edit::SetSwing{55},
        edit::SetKey{units::KeyRecord{9, units::KeyMode::minor}},
        edit::AddMarker{beats(2), "Chorus"},
        edit::RenameMarker{marker, "Bridge"},
        edit::MoveMarker{marker, beats(12)},
        edit::RemoveMarker{marker},
        edit::AddTempoChange{beats(8), 100},
        edit::MoveTempoChange{tempo_change, beats(20)},
        edit::SetTempoChange{tempo_change, 140},
        edit::RemoveTempoChange{tempo_change},
        edit::AddTrack{std::nullopt, Placement::last(), "Bass", std::nullopt},
        edit::AddTrack{group, Placement::first(), "Keys", keys},
        edit::MoveTrack{track_b, group, Placement::first()},
        edit::RenameTrack{track_a, "Lead"},
        edit::SetTrackColor{track_a, 3},
        edit::SetVolume{track_a, -3},
        edit::SetPan{track_a, 0.25F},
        edit::Mute{track_a, true},
        edit::Solo{track_a, true},
    };
}

std::string name_of(const EditCommand& command) { return std::string(command::kind_name(command::kind_of(command))); }

TEST(EditKinds, ApplyUndoRedoGiveEqualSongs) {
    for (auto const& command : one_change_of_each_kind()) {
        SCOPED_TRACE(name_of(command));
        auto session = fresh_session();
        auto const before = session.state;

        auto const applied = apply_command(session, command, 1000);
        // Both layers must hold: no error, and a transaction was recorded.
        ASSERT_TRUE(applied && *applied);
        auto const after = session.state;
        // Every entry must change the song.
        EXPECT_NE(after, before);
        // The stored-order form of the result must pass the model's check; on failure the error is
        // described.
        auto const checked = model::check_project(model::project_in_stored_order(after));
        EXPECT_TRUE(checked) << (checked ? "" : describe(checked.error()));
        EXPECT_EQ(session.transactions.back().kind, command::kind_of(command));

        auto const undone = undo(session, 1001);
        ASSERT_TRUE(undone && *undone);
        EXPECT_EQ(session.state, before);
        // The undo is recorded as a new transaction that points at the applied one.
        EXPECT_EQ(session.transactions.back().undoes, *applied);

        auto const redone = redo(session, 1002);
        ASSERT_TRUE(redone && *redone);
        EXPECT_EQ(session.state, after);
        EXPECT_EQ(session.transactions.back().undoes, *undone);
        // Redo takes the undo's stamp off the redo stack and puts its own stamp on the undo stack,
        // so only that stamp remains.
        EXPECT_EQ(session.undo_stack, std::vector<Timestamp>{**redone});
        EXPECT_TRUE(session.redo_stack.empty());
    }
}

TEST(EditKinds, RefusedEditsLeaveNoTrace) {
    // An id the fixture song lacks.
    ObjectId const unknown{9, 9};
    // Each entry is expected to be refused, given the fixture song.
    std::vector<EditCommand> const refused = {
        edit::RenameProject{"  "},
        edit::WriteNote{"\t"},
        edit::SetTempo{401},
        edit::SetTimeSignature{{0, units::NoteValue::quarter}},
        edit::SetLoop{{beats(8), beats(4)}},
        edit::SetSwing{101},
        edit::SetKey{units::KeyRecord{12, units::KeyMode::major}},
        edit::AddMarker{beats(-1), "Early"},
        edit::RenameMarker{unknown, "x"},
        edit::MoveMarker{marker, beats(-1)},
        edit::RemoveMarker{unknown},
        edit::AddTempoChange{beats(0), 100},
        edit::MoveTempoChange{tempo_change, beats(0)},
        edit::SetTempoChange{tempo_change, 10},
        edit::RemoveTempoChange{unknown},
        edit::AddTrack{unknown, Placement::last(), "Bass", std::nullopt},
        edit::MoveTrack{group, track_a, Placement::last()},
        edit::RenameTrack{track_a, ""},
        edit::SetTrackColor{track_a, 12},
        edit::SetVolume{track_a, 13},
        edit::SetPan{track_a, -2},
        edit::Mute{unknown, true},
        edit::Solo{unknown, true},
    };
    // Stacks with something on them, so that a change would show.
    auto session = fresh_session();
    ASSERT_TRUE(apply_command(session, edit::SetVolume{track_a, -1}, 10));
    ASSERT_TRUE(apply_command(session, edit::SetVolume{track_b, -2}, 11));
    // After this, the undo stack holds the first edit and the redo stack holds the undone second
    // edit, so any push or clear would show.
    ASSERT_TRUE(undo(session, 12));
    ASSERT_EQ(session.undo_stack.size(), 1U);
    ASSERT_EQ(session.redo_stack.size(), 1U);

    for (auto const& command : refused) {
        SCOPED_TRACE(name_of(command));
        // Taken before each command, so a refusal must leave the song, history and both stacks as
        // they were.
        Snapshot const before(session);
        auto const outcome = apply_command(session, command, 20);
        ASSERT_FALSE(outcome);
        // Refusals are reported with the refused kind.
        EXPECT_EQ(outcome.error().kind, SessionError::Kind::refused);
        before.expect_same_as(session);
    }
}

// Applying a command must depend only on the song and the allocator.
TEST(EditKinds, TheSameCommandOnTheSameSongAndAllocatorGivesTheSameOperations) {
    auto const project = song();
    for (auto const& command : one_change_of_each_kind()) {
        SCOPED_TRACE(name_of(command));
        // Two allocators that start equal must advance equally.
        model::IdAllocator first_ids{own_replica, 100}, second_ids{own_replica, 100};
        command::EditContext first{project, first_ids, {}}, second{project, second_ids, {}};
        ASSERT_TRUE(command::apply_command(first, command));
        ASSERT_TRUE(command::apply_command(second, command));
        EXPECT_EQ(first_ids, second_ids);
        ASSERT_EQ(first.operations.size(), second.operations.size());
        // Operations are compared one by one, in order.
        for (std::size_t i = 0; i < first.operations.size(); ++i)
            EXPECT_TRUE(same_operation(first.operations[i], second.operations[i])) << "operation " << i;
    }
}

}  // namespace
}  // namespace morvalet::session
