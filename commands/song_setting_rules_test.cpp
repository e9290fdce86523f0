/*
 * Tests the song-setting, marker and tempo-change rules. Each command runs through apply_command
 * against the fixture song, with a fresh allocator starting at sequence 100. Each test then
 * inspects the outcome, the operations appended and the allocator afterwards. The cases cover
 * unchanged values, the loop being switched on, name trimming, boundary values on both sides,
 * positions at and before beat 0, unknown ids, and removals carrying full records. A form without
 * rules must fail without touching the context.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "commands/apply_command.hpp"
#include "commands/kind_rules.hpp"
#include "commands/song_fixture.hpp"

namespace morvalet::command {
namespace {

using namespace testing;
namespace fv = field_value;
namespace op = operation;

// The allocator is kept after the run so tests can see whether an id was drawn.
struct Applied {
    base::Status<EditError> outcome;
    std::vector<Operation> operations;
    model::IdAllocator ids;
};

Applied run(const model::ProjectRecord& project, const EditCommand& command) {
    // Sequences start at 100, above every fixture sequence (1 to 19), so drawn ids never equal
    // fixture ids.
    model::IdAllocator ids{1, 100};
    EditContext context{project, ids, {}};
    auto outcome = apply_command(context, command);
    return {outcome, std::move(context.operations), ids};
}

// A wrong outcome or operation count is recorded as a failure rather than aborting the test. A
// default Assign is returned so the caller's reads stay defined.
op::Assign only_assign(const Applied& applied) {
    EXPECT_TRUE(applied.outcome);
    EXPECT_EQ(applied.operations.size(), 1U);
    // get_if yields null when the single operation is not an Assign.
    auto const* assign = applied.operations.empty() ? nullptr : std::get_if<op::Assign>(&applied.operations[0]);
    return assign ? *assign : op::Assign{};
}

const double nan = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

TEST(SongSettingRules, SameValueAppendsNothingAndANewValueOneAssign) {
    auto project = song();
    // The tempo is set explicitly so the unchanged case does not depend on the tempo new_project
    // gives.
    project.tempo_map.tempo = 120;

    EXPECT_TRUE(run(project, edit::SetTempo{120}).operations.empty());
    // 120.1 differs from 120, so exactly one Assign from 120 to 120.1 is expected.
    auto const& tempo = only_assign(run(project, edit::SetTempo{120.1}));
    EXPECT_EQ(tempo.field.kind, FieldKind::tempo);
    EXPECT_EQ(std::get<fv::Tempo>(tempo.from).bpm, 120);
    EXPECT_EQ(std::get<fv::Tempo>(tempo.to).bpm, 120.1);

    EXPECT_TRUE(run(project, edit::SetSwing{project.swing}).operations.empty());
    EXPECT_TRUE(run(project, edit::ToggleMetronome{project.metronome}).operations.empty());
    EXPECT_TRUE(run(project, edit::SetKey{std::nullopt}).operations.empty()) << "the song has no key";
}

TEST(SongSettingRules, SettingTheLoopAlsoTurnsItOn) {
    auto project = song();
    auto const range = project.loop_range;

    // With the loop off and the same range, the range Assign drops out and only the enabling
    // Assign is left.
    project.loop_enabled = false;
    auto const& enabling = only_assign(run(project, edit::SetLoop{range}));
    EXPECT_EQ(enabling.field.kind, FieldKind::loop_enabled);

    project.loop_enabled = true;
    EXPECT_TRUE(run(project, edit::SetLoop{range}).operations.empty());

    // With the loop on and a new range (4 to 8), only the range Assign is left.
    auto const moved = run(project, edit::SetLoop{{beats(4), beats(8)}});
    ASSERT_TRUE(moved.outcome);
    ASSERT_EQ(moved.operations.size(), 1U) << "the loop is on already";
    EXPECT_EQ(std::get<op::Assign>(moved.operations[0]).field.kind, FieldKind::loop_range);
}

TEST(SongSettingRules, NamesAreStoredTrimmedAndAPaddedSameNameIsNoChange) {
    auto project = song();
    project.name = "Song";
    // "  Song\t\n" trims to "Song", the current name, so nothing is appended.
    EXPECT_TRUE(run(project, edit::RenameProject{"  Song\t\n"}).operations.empty());
    EXPECT_EQ(std::get<fv::Name>(only_assign(run(project, edit::RenameProject{" New song "})).to).text, "New song");
    EXPECT_EQ(std::get<fv::Note>(only_assign(run(project, edit::WriteNote{"\tbridge "})).to).text, "bridge");

    auto const added = run(project, edit::AddMarker{beats(2), "  Chorus "});
    ASSERT_TRUE(added.outcome);
    EXPECT_EQ(std::get<op::CreateMarker>(added.operations.at(0)).marker.name, "Chorus");
    auto const& renamed = only_assign(run(project, edit::RenameMarker{marker, " Bridge"}));
    EXPECT_EQ(std::get<fv::Name>(renamed.to).text, "Bridge");
}

// Values the stored-record readers refuse are refused as edits, so that the
// saved song can always be opened again.
TEST(SongSettingRules, ValuesTheReadersRefuseAreOutOfRange) {
    auto const project = song();
    // Most refused values sit just past a bound that the accepted list below hits: tempo 19.999
    // and 400.001 against 20 and 400, swing 101 against 100, beats per bar 0 and 17 against 1 and
    // 16, tonic 12 against 11. A loop whose end equals its start is refused too.
    std::vector<EditCommand> const refused = {
        edit::RenameProject{" \t\n"},
        edit::WriteNote{"   "},
        edit::SetTempo{19.999},
        edit::SetTempo{400.001},
        edit::SetTempo{nan},
        edit::SetTempo{infinity},
        edit::SetSwing{101},
        edit::SetTimeSignature{{0, units::NoteValue::quarter}},
        edit::SetTimeSignature{{17, units::NoteValue::quarter}},
        edit::SetTimeSignature{{4, static_cast<units::NoteValue>(4)}},
        edit::SetKey{units::KeyRecord{12, units::KeyMode::major}},
        edit::SetLoop{{beats(4), beats(2)}},
        edit::SetLoop{{beats(4), beats(4)}},
        edit::SetLoop{{beats(-1), beats(2)}},
        edit::AddMarker{beats(1), " "},
        edit::RenameMarker{marker, ""},
        edit::AddTempoChange{beats(1), 19},
        edit::AddTempoChange{beats(1), nan},
        edit::SetTempoChange{tempo_change, 401},
    };
    for (auto const& command : refused) {
        auto const applied = run(project, command);
        // ASSERT stops at the first refused command that was accepted, before error() is read.
        ASSERT_FALSE(applied.outcome) << "kind " << kind_name(kind_of(command));
        EXPECT_EQ(applied.outcome.error(), EditError::out_of_range()) << kind_name(kind_of(command));
    }

    // Each accepted value is a bound itself, such as tempo 20 and 400, or a loop from 0 to a
    // quarter beat.
    std::vector<EditCommand> const accepted = {
        edit::SetTempo{20},
        edit::SetTempo{400},
        edit::SetSwing{100},
        edit::SetTimeSignature{{1, units::NoteValue::half}},
        edit::SetTimeSignature{{16, units::NoteValue::sixteenth}},
        edit::SetKey{units::KeyRecord{11, units::KeyMode::minor}},
        edit::SetLoop{{beats(0), beats(1, 4)}},
        edit::WriteNote{std::nullopt},
        edit::AddTempoChange{beats(1), 400},
    };
    for (auto const& command : accepted)
        EXPECT_TRUE(run(project, command).outcome) << "kind " << kind_name(kind_of(command));
}

TEST(SongSettingRules, MarkerAndTempoChangePositions) {
    auto const project = song();
    struct Case {
        EditCommand command;
        bool accepted;
    };
    // Markers may sit at beat 0 but not before it. Tempo changes must lie strictly after beat 0,
    // so beats(1, 8) passes and beats(0) fails.
    std::vector<Case> const cases = {
        {edit::AddMarker{beats(0), "Intro"}, true},
        {edit::AddMarker{beats(-1, 4), "Intro"}, false},
        {edit::MoveMarker{marker, beats(0)}, true},
        {edit::MoveMarker{marker, beats(-1, 4)}, false},
        {edit::AddTempoChange{beats(0), 100}, false},
        {edit::AddTempoChange{beats(1, 8), 100}, true},
        {edit::MoveTempoChange{tempo_change, beats(0)}, false},
        {edit::MoveTempoChange{tempo_change, beats(1, 8)}, true},
    };
    for (auto const& [command, accepted] : cases) {
        auto const applied = run(project, command);
        EXPECT_EQ(applied.outcome.has_value(), accepted) << kind_name(kind_of(command));
        if (!accepted) {
            EXPECT_EQ(applied.outcome.error(), EditError::out_of_range());
        }
    }
    // Both refused adds still move next from 100 to 101.
    EXPECT_EQ(run(project, edit::AddMarker{beats(-1), "x"}).ids.next, 101U) << "the id is drawn before the check";
    EXPECT_EQ(run(project, edit::AddTempoChange{beats(0), 100}).ids.next, 101U);
}

TEST(SongSettingRules, UnknownMarkersAndTempoChangesAreMissing) {
    auto const project = song();
    // Replica 9 differs from the fixture's replica 1, so no object in the song has this id.
    ObjectId const unknown{9, 9};
    std::vector<EditCommand> const commands = {
        edit::RenameMarker{unknown, "x"},       edit::MoveMarker{unknown, beats(1)},
        edit::RemoveMarker{unknown},            edit::MoveTempoChange{unknown, beats(1)},
        edit::SetTempoChange{unknown, 100},     edit::RemoveTempoChange{unknown},
    };
    for (auto const& command : commands) {
        auto const applied = run(project, command);
        ASSERT_FALSE(applied.outcome) << kind_name(kind_of(command));
        EXPECT_EQ(applied.outcome.error(), EditError::missing(unknown)) << kind_name(kind_of(command));
    }
}

TEST(SongSettingRules, RemovalsCarryTheWholeRecord) {
    auto const project = song();
    auto const marker_removed = run(project, edit::RemoveMarker{marker});
    // The deletion must carry a record equal to the stored marker, compared with ==.
    EXPECT_EQ(std::get<op::DeleteMarker>(marker_removed.operations.at(0)).marker, project.markers.at(marker));
    auto const change_removed = run(project, edit::RemoveTempoChange{tempo_change});
    EXPECT_EQ(std::get<op::DeleteTempoChange>(change_removed.operations.at(0)).change,
              project.tempo_map.tempo_changes.at(tempo_change));
    // The fixture change already holds 90, so setting 90 appends nothing.
    EXPECT_TRUE(run(project, edit::SetTempoChange{tempo_change, 90}).operations.empty());
}

// Every form has its rules now; a form without them falls to the fallback.
struct FormWithoutRules {};

// The fallback must fail, append nothing and draw no id, so next stays at 100.
TEST(CommandApplication, KindsWithoutRulesInThisBuildAreRefusedCleanly) {
    auto const project = song();
    model::IdAllocator ids{1, 100};
    EditContext context{project, ids, {}};
    ASSERT_FALSE(rules::apply(context, FormWithoutRules{}));
    EXPECT_TRUE(context.operations.empty());
    EXPECT_EQ(ids.next, 100U);
}

}  // namespace
}  // namespace morvalet::command
