// Every device, automation, send and track-structure kind through the
// session: recorded under its own kind, leaving a song the whole-song rules
// accept, and undone and redone to equal songs.
#include <gtest/gtest.h>

#include "commands/structure_edits_fixture.hpp"
#include "model/device.hpp"
#include "model/song_rules.hpp"
#include "session/session.hpp"

namespace morvalet::session {
namespace structure_edit_kinds_test {

using namespace command::testing;
namespace edit = command::edit;
using command::EditCommand;
using command::Placement;

// The delay that song_with_chain adds. LoadStartingPoint and MoveDevice in the command list act on
// it, so every command's target exists in the starting song.
const ObjectId delay = id(40);

// The commands' small song with every device whole and a delay after the
// reverb on track A.
model::ProjectRecord song_with_chain() {
    // The commands' shared song, which already holds the reverb and every other device the
    // commands name.
    auto project = full_song();
    auto const order = command::testing::key(0xE0);
    // The delay sits on track A with its order key, next to the reverb already there.
    project.devices.emplace(delay, device::new_builtin(delay, track_a, order, model::DeviceKind::delay));
    return project;
}

// Each command is built to change the chain song on its own, so the test can apply any one of them
// to a fresh copy of that song.
std::vector<EditCommand> one_change_of_each_kind() {
    model::AutomationTarget const mix{reverb, name("mix")};
    return {
        edit::ChangeInstrument{track_a, model::InstrumentSettings{model::InstrumentSettings::Drums{}}},
        edit::ChangeSetting{reverb, name("mix"), number(0.5)},
        edit::ChangeSettings{reverb, {{name("mix"), number(0.6)}, {name("decay"), number(3)}}},
        edit::LoadStartingPoint{delay, {{name("mix"), number(0.2)}}},
        edit::BypassDevice{reverb, false},
        edit::AddDevice{track_e, Placement::last(), 10, {}},
        edit::AddPlugin{track_e, Placement::first(), plugin_identity()},
        edit::ChangePlugin{plugin, {{name("p3"), number(4)}}, std::nullopt},
        edit::ChooseKnobsShown{plugin, {3}},
        edit::RemoveDevice{reverb},
        edit::MoveDevice{delay, Placement::first()},
        edit::ReplaceDevice{reverb, 12, {}},
        edit::WriteAutomation{{track_a, name("pan")}, {{beats(1), -0.5}, {beats(3), 0.5}}},
        edit::WriteAutomationRange{mix, beats(0), beats(2), {{beats(1), 0.7}}},
        edit::DeleteAutomation{mix, {point}},
        edit::MoveAutomationPoint{mix, point, beats(1, 4), 0.4},
        edit::AddSend{track_e, track_b, -9},
        edit::SetSendLevel{send, -2},
        edit::RemoveSend{send},
        edit::DeleteTrack{{group}},
        edit::GroupTracks{{track_b, track_e}, "Bus"},
        edit::DuplicateTrack{track_a, "A again"},
        edit::AddSharedReverb{{track_a, track_b}, "Room"},
    };
}

TEST(StructureEditKinds, ApplyUndoRedoGiveEqualSongs) {
    for (auto const& command : one_change_of_each_kind()) {
        SCOPED_TRACE(std::string(command::kind_name(command::kind_of(command))));
        // Each command starts from its own new session on the same song, so no command sees
        // another's results and a failure names just the traced kind.
        auto session = make_session(song_with_chain(), model::IdAllocator{1, 100});
        auto const before = session.state;

        // Stamps rise by one for apply, undo and redo (1000, 1001, 1002), so each step comes after
        // the one before it.
        auto const applied = apply_command(session, command, 1000);
        ASSERT_TRUE(applied && *applied);
        auto const after = session.state;
        EXPECT_NE(after, before);
        // The newest transaction must carry the kind of the command that made it.
        EXPECT_EQ(session.transactions.back().kind, command::kind_of(command));
        // The song, put into stored order, must pass the whole-song rules, and what they give back
        // must equal the session's state.
        auto const checked = model::check_project(model::project_in_stored_order(after));
        EXPECT_TRUE(checked) << (checked ? "" : describe(checked.error()));
        if (checked) {
            EXPECT_EQ(*checked, after);
        }

        // Undo must bring back exactly the starting song, and redo exactly the edited one.
        auto const undone = undo(session, 1001);
        ASSERT_TRUE(undone && *undone);
        EXPECT_EQ(session.state, before);
        auto const redone = redo(session, 1002);
        ASSERT_TRUE(redone && *redone);
        EXPECT_EQ(session.state, after);
    }
}

}  // namespace
}  // namespace morvalet::session
