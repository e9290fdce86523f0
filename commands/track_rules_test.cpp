/*
 * Tests for the single-track rules and a few shared steps. Each test builds the song fixture and
 * runs one command through apply_command with a fresh allocator via run. It then inspects the
 * outcome, the emitted operations and the allocator left afterwards. run takes the project as
 * const, so operations are checked as data rather than applied. Refusal tests also read ids.next
 * to show that nothing was drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "commands/apply_command.hpp"
#include "commands/shared_steps.hpp"
#include "commands/song_fixture.hpp"
#include "model/project.hpp"

namespace morvalet::command {
namespace track_rules_test {

using namespace testing;
namespace fv = field_value;
namespace op = operation;

// Keeps a copy of the allocator as the edit left it, so a test can read how far next moved.
struct Applied {
    base::Status<EditError> outcome;
    std::vector<Operation> operations;
    model::IdAllocator ids;
};

// next sets the first id drawn. With the default, the first new record gets the id the tests write
// as id(100) and the second gets id(101).
Applied run(const model::ProjectRecord& project, const EditCommand& command, std::uint64_t next = 100) {
    model::IdAllocator ids{1, next};
    EditContext context{project, ids, {}};
    auto outcome = apply_command(context, command);
    return {outcome, std::move(context.operations), ids};
}

edit::AddTrack add_track(std::string name = "New") {
    // An empty parent means the master; the track goes last and has no instrument.
    return {std::nullopt, Placement::last(), std::move(name), std::nullopt};
}

// The first operation is the CreateTrack, so its record carries the chosen colour.
model::TrackColor added_color(const model::ProjectRecord& project) {
    auto const applied = run(project, add_track());
    EXPECT_TRUE(applied.outcome);
    return std::get<op::CreateTrack>(applied.operations.at(0)).track.color;
}

TEST(TrackRules, AddedTrackTakesTheLowestFreeColourThenGoesRound) {
    auto project = song();
    project.tracks.at(project.master).color = model::TrackColor::ochre;  // the master's colour does not count
    project.tracks.at(group).color = model::TrackColor::crimson;
    project.tracks.at(track_a).color = model::TrackColor::brick;
    project.tracks.at(track_b).color = model::TrackColor::olive;
    project.tracks.at(track_e).color = model::TrackColor::brick;
    // Crimson, brick and olive are taken, so the expected colour is the lowest one not among them.
    EXPECT_EQ(added_color(project), model::TrackColor::ochre);

    // Thirteen tracks below the master use all twelve colours.
    for (std::uint8_t n = 0; n < 9; ++n) {
        auto extra = track(id(200 + n), project.master, 0xF0 + n, "extra");
        project.tracks.emplace(extra.id, extra);
    }
    std::uint8_t color = 0;
    for (auto& [track_id, record] : project.tracks)
        if (track_id != project.master) record.color = static_cast<model::TrackColor>(color++ % 12);
    ASSERT_EQ(project.tracks.size(), 14U);
    // With no free colour the rule falls back to (14 - 1) % 12 = 1, which is brick.
    EXPECT_EQ(added_color(project), model::TrackColor::brick);
}

TEST(TrackRules, AddedTrackWithAnInstrumentGetsItsDeviceRightAfter) {
    auto const project = song();
    // The surrounding spaces check that the stored name is trimmed.
    auto command = add_track(" Keys ");
    command.instrument = model::InstrumentSettings{model::InstrumentSettings::Drums{}};
    auto const applied = run(project, command);
    ASSERT_TRUE(applied.outcome);
    ASSERT_EQ(applied.operations.size(), 2U);

    auto const& track = std::get<op::CreateTrack>(applied.operations[0]).track;
    EXPECT_EQ(track.id, id(100));
    EXPECT_EQ(track.parent, project.master);
    EXPECT_EQ(track.name, "Keys");
    EXPECT_EQ(track.mixer, (model::Mixer{-6.0F, 0.0F, false, false}));
    EXPECT_GT(track.order, project.tracks.at(track_e).order) << "last among the master's children";

    auto const& device = std::get<op::CreateDevice>(applied.operations[1]).device;
    EXPECT_EQ(device.id, id(101));
    EXPECT_EQ(device.track, track.id);
    EXPECT_EQ(device.kind, model::DeviceKind::drums);
    // The device takes the key of an empty chain, since the new track has no other device.
    EXPECT_EQ(device.order, order_key::between(std::nullopt, std::nullopt));
}

TEST(TrackRules, AddRefusalsBeforeTheIdsDrawNone) {
    auto const project = song();
    struct Case {
        edit::AddTrack command;
        EditError error;
    };
    // Each case fails on a check that runs before draw_id, so ids.next must still read 100
    // afterwards.
    auto after_other_parent = add_track();
    after_other_parent.placement = Placement::after(track_a);  // track A lies in the group
    auto unknown_parent = add_track();
    unknown_parent.parent = ObjectId{9, 9};
    std::vector<Case> const cases = {
        {after_other_parent, EditError::missing(track_a)},
        {unknown_parent, EditError::missing({9, 9})},
        {add_track(" \t "), EditError::out_of_range()},
    };
    for (auto const& [command, error] : cases) {
        auto const applied = run(project, command);
        ASSERT_FALSE(applied.outcome);
        EXPECT_EQ(applied.outcome.error(), error);
        EXPECT_EQ(applied.ids.next, 100U);
    }
}

// With next at the maximum no id can be drawn. One below it leaves exactly one id, enough for a
// track but not for a track plus its device.
TEST(TrackRules, AnExhaustedAllocatorRefusesAndOneIdIsLeftForOneTrack) {
    auto const project = song();
    auto const last = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(run(project, add_track(), last).outcome.error(), EditError::identities_exhausted());
    EXPECT_TRUE(run(project, add_track(), last - 1).outcome);

    auto with_instrument = add_track();
    with_instrument.instrument = model::InstrumentSettings{model::InstrumentSettings::Drums{}};
    EXPECT_EQ(run(project, with_instrument, last - 1).outcome.error(), EditError::identities_exhausted());
}

TEST(TrackRules, MoveRefusals) {
    auto const project = song();
    struct Case {
        edit::MoveTrack command;
        EditError error;
    };
    // The cases follow the rule's check order: the master, an unknown track, an unknown parent, a
    // group moved into its own child or into itself, and a sibling that is not a child of the
    // target parent.
    std::vector<Case> const cases = {
        {{project.master, group, Placement::last()}, EditError::master_is_fixed()},
        {{ObjectId{9, 9}, group, Placement::last()}, EditError::missing({9, 9})},
        {{track_b, ObjectId{9, 8}, Placement::last()}, EditError::missing({9, 8})},
        {{group, track_a, Placement::last()}, EditError::structure(model::EditRefusal::would_nest_in_itself())},
        {{group, group, Placement::last()}, EditError::structure(model::EditRefusal::would_nest_in_itself())},
        {{track_b, group, Placement::after(track_e)}, EditError::missing(track_e)},
    };
    for (auto const& [command, error] : cases) {
        auto const applied = run(project, command);
        ASSERT_FALSE(applied.outcome);
        EXPECT_EQ(applied.outcome.error(), error);
    }
}

TEST(TrackRules, MovingToWhereTheTrackStandsIsNothing) {
    auto project = song();
    // The group holds A, then C.
    ObjectId const track_c = id(300);
    project.tracks.emplace(track_c, track(track_c, group, 0xC0, "C"));

    // First for A, last for C, C after A, and A after itself all describe the current order, so
    // each emits nothing.
    EXPECT_TRUE(run(project, edit::MoveTrack{track_a, group, Placement::first()}).operations.empty());
    EXPECT_TRUE(run(project, edit::MoveTrack{track_c, group, Placement::last()}).operations.empty());
    EXPECT_TRUE(run(project, edit::MoveTrack{track_c, group, Placement::after(track_a)}).operations.empty());
    EXPECT_TRUE(run(project, edit::MoveTrack{track_a, group, Placement::after(track_a)}).operations.empty());

    // A after C does change the order, so one track_place assign carries a key above C's.
    auto const moved = run(project, edit::MoveTrack{track_a, group, Placement::after(track_c)});
    ASSERT_TRUE(moved.outcome);
    ASSERT_EQ(moved.operations.size(), 1U);
    auto const& assign = std::get<op::Assign>(moved.operations[0]);
    EXPECT_EQ(assign.field, Field::of(FieldKind::track_place, track_a));
    auto const& place = std::get<fv::Place>(assign.to);
    EXPECT_EQ(place.parent, group);
    EXPECT_GT(place.order, project.tracks.at(track_c).order);

    // Moving A to the head of the master's children must give a key below the group's, which was
    // first there.
    auto const out = run(project, edit::MoveTrack{track_a, project.master, Placement::first()});
    ASSERT_EQ(out.operations.size(), 1U);
    auto const& to_master = std::get<fv::Place>(std::get<op::Assign>(out.operations[0]).to);
    EXPECT_EQ(to_master.parent, project.master);
    EXPECT_LT(to_master.order, project.tracks.at(group).order);
}

// Volume is accepted from -60 to 12 and pan from -1 to 1, ends included. NaN, colour 12 and a
// whitespace-only name are all refused as out of range.
TEST(TrackRules, MixerValuesTheReadersRefuseAreOutOfRange) {
    auto const project = song();
    float const nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<EditCommand> const refused = {
        edit::SetVolume{track_a, -60.5F}, edit::SetVolume{track_a, 12.01F}, edit::SetVolume{track_a, nan},
        edit::SetPan{track_a, 1.0001F},   edit::SetPan{track_a, -1.5F},     edit::SetPan{track_a, nan},
        edit::SetTrackColor{track_a, 12}, edit::RenameTrack{track_a, "\n "},
    };
    for (auto const& command : refused) {
        auto const applied = run(project, command);
        // The kind name in the failure message shows which command broke.
        ASSERT_FALSE(applied.outcome) << kind_name(kind_of(command));
        EXPECT_EQ(applied.outcome.error(), EditError::out_of_range()) << kind_name(kind_of(command));
    }
    std::vector<EditCommand> const accepted = {
        edit::SetVolume{track_a, -60}, edit::SetVolume{track_a, 12}, edit::SetPan{track_a, -1},
        edit::SetPan{track_a, 1},      edit::SetTrackColor{track_a, 11},
    };
    for (auto const& command : accepted)
        EXPECT_EQ(run(project, command).operations.size(), 1U) << kind_name(kind_of(command));
}

// Every setter reports an unknown track as missing, whether it looks the track up itself or leaves
// that to the assign step.
TEST(TrackRules, UnknownTracksAreMissingAndSameValuesAreNothing) {
    auto const project = song();
    ObjectId const unknown{9, 9};
    std::vector<EditCommand> const commands = {
        edit::RenameTrack{unknown, "x"}, edit::SetTrackColor{unknown, 1}, edit::SetVolume{unknown, -3},
        edit::SetPan{unknown, 0.5F},     edit::Mute{unknown, true},       edit::Solo{unknown, true},
    };
    for (auto const& command : commands)
        EXPECT_EQ(run(project, command).outcome.error(), EditError::missing(unknown)) << kind_name(kind_of(command));

    auto const& a = project.tracks.at(track_a);
    // The padded name counts as unchanged, so the comparison is made on the trimmed name.
    std::vector<EditCommand> const unchanged = {
        edit::RenameTrack{track_a, " " + a.name + " "},
        edit::SetTrackColor{track_a, static_cast<std::uint8_t>(a.color)},
        edit::SetVolume{track_a, a.mixer.volume},
        edit::SetPan{track_a, a.mixer.pan},
        edit::Mute{track_a, a.mixer.muted},
        edit::Solo{track_a, a.mixer.soloed},
    };
    for (auto const& command : unchanged) {
        auto const applied = run(project, command);
        EXPECT_TRUE(applied.outcome && applied.operations.empty()) << kind_name(kind_of(command));
    }
}

// The note map is ordered by old id, so {1,2} is renumbered first and takes {3,10}, while {1,5}
// takes {3,11}. The note's own id field follows its new key.
TEST(SharedSteps, RenumberedNotesFollowTheOldIdsOrder) {
    model::NoteMap notes{{ObjectId{1, 5}, note(ObjectId{1, 5}, beats(0), 6100)},
                         {ObjectId{1, 2}, note(ObjectId{1, 2}, beats(1), 6200)}};
    model::IdAllocator ids{3, 10};
    auto const renumbered = renumber_content(ids, model::ContentRecord{notes});
    ASSERT_TRUE(renumbered);
    auto const& held = *renumbered->notes();
    EXPECT_EQ(held.at(ObjectId{3, 10}).pitch, 6200);
    EXPECT_EQ(held.at(ObjectId{3, 11}).pitch, 6100);
    EXPECT_EQ(held.at(ObjectId{3, 11}).id, (ObjectId{3, 11}));

    // With a fresh allocator and a pitch raised past what renumber_content accepts, the step
    // refuses with out_of_range.
    model::IdAllocator more{3, 10};
    notes.at(ObjectId{1, 2}).pitch = 12701;
    EXPECT_EQ(renumber_content(more, model::ContentRecord{notes}).error(), EditError::out_of_range());
}

TEST(SharedSteps, DeviceSettingsAndAutomationTargets) {
    auto const project = song();
    // A number for the reverb's mix fits. A choice for the same parameter does not, and building
    // the device refuses it.
    std::vector<edit::Setting> const fitting = {{name("mix"), model::ParameterValue::number(0.5)}};
    auto const made = new_device_with_settings(id(50), track_a, key(0x80), model::DeviceKind::reverb, fitting);
    ASSERT_TRUE(made);
    EXPECT_EQ(*made->parameters.at(name("mix")).as_number(), 0.5);
    std::vector<edit::Setting> const wrong = {{name("mix"), model::ParameterValue::choice("saw")}};
    EXPECT_FALSE(new_device_with_settings(id(50), track_a, key(0x80), model::DeviceKind::reverb, wrong));

    EXPECT_TRUE(is_instrument_kind(model::DeviceKind::sampler));
    EXPECT_FALSE(is_instrument_kind(model::DeviceKind::reverb));

    // A device parameter and a track's pan are valid targets. A clip comes back missing, and an
    // unknown parameter on a real track is no_such_parameter.
    EXPECT_TRUE(check_automation_target(project, {reverb, name("mix")}));
    EXPECT_TRUE(check_automation_target(project, {track_a, name("pan")}));
    EXPECT_EQ(check_automation_target(project, {clip_a, name("volume")}).error(), EditError::missing(clip_a));
    EXPECT_EQ(check_automation_target(project, {track_a, name("cutoff")}).error(),
              EditError::no_such_parameter(track_a));

    // unique_ids keeps the first occurrence of each id in its original position and drops later
    // repeats.
    std::vector<ObjectId> const repeated = {id(3), id(1), id(3), id(2), id(1)};
    EXPECT_EQ(unique_ids(repeated), (std::vector<ObjectId>{id(3), id(1), id(2)}));
}

}  // namespace
}  // namespace morvalet::command
