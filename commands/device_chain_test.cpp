/*
 * Tests the device-chain helpers on the structure-edit fixture, both directly and through
 * edit_song. Placement tests add a delay after the reverb on track A to give the chain two
 * effects. Instrument tests check which operations are recorded, in what order, and that they pass
 * expect_round_trip. Point tests walk a table of targets and values through check_point_value. The
 * last test watches the id allocator while points are written.
 */
#include "commands/device_chain.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "commands/device_rules.hpp"
#include "commands/structure_edits_fixture.hpp"
#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::command {
namespace {

using namespace testing;
namespace op = operation;
using Strings = std::vector<std::string_view>;

model::OrderKey placed_key(const model::ProjectRecord& project, ObjectId on, Placement placement,
                           std::optional<ObjectId> leave_out = std::nullopt) {
    // Falls back to the middle key on a refusal so later comparisons still run; the EXPECT has
    // already reported the failure.
    auto key = effect_order_for_placement(project, on, placement, leave_out);
    EXPECT_TRUE(key);
    return key ? *key : model::OrderKey::middle();
}

TEST(EffectPlacement, KeysFollowTheChainOfEffectsOnly) {
    auto project = full_song();
    // Track E has no devices: first and last both give the first key.
    EXPECT_EQ(placed_key(project, track_e, Placement::first()), placed_key(project, track_e, Placement::last()));

    // Track A: the synth (instrument, key 0x80) and the reverb (0xC0).
    auto delay = device(id(40), track_a, model::DeviceKind::delay, 0xE0);
    project.devices.emplace(delay.id, delay);
    auto const& reverb_key = project.devices.at(reverb).order;
    // The synth at 0x80 is not in the chain, so "first" only has to come before the reverb.
    EXPECT_LT(placed_key(project, track_a, Placement::first()), reverb_key);
    EXPECT_GT(placed_key(project, track_a, Placement::last()), delay.order);
    auto const between = placed_key(project, track_a, Placement::after(reverb));
    EXPECT_GT(between, reverb_key);
    EXPECT_LT(between, delay.order);
    // Leaving the delay out, "after the reverb" is the end of the chain.
    EXPECT_GT(placed_key(project, track_a, Placement::after(reverb), delay.id), reverb_key);

    // None of these is among track A's effects: the synth is its instrument, id 999 names nothing,
    // and the plugin is not one of them either.
    for (auto const not_an_effect : {synth, plugin, id(999)})
        EXPECT_EQ(effect_order_for_placement(project, track_a, Placement::after(not_an_effect), std::nullopt).error(),
                  EditError::missing(not_an_effect));

    // Two effects sharing one key still give a key after the one named.
    project.devices.at(delay.id).order = reverb_key;
    EXPECT_GT(placed_key(project, track_a, Placement::after(reverb)), reverb_key);
}

TEST(EffectPlacement, AlreadyPlacedMatchesWhereTheEffectStands) {
    auto project = full_song();
    auto delay = device(id(40), track_a, model::DeviceKind::delay, 0xE0);
    project.devices.emplace(delay.id, delay);
    auto const& reverb_device = project.devices.at(reverb);
    struct Case {
        const model::DeviceRecord* device;
        Placement placement;
        bool placed;
    };
    // In the chain of reverb then delay, the reverb is at index 0 and the delay is last. Naming an
    // effect itself counts as placed, and the synth, not being in the chain, never precedes
    // anything.
    for (auto const& [which, placement, placed] : std::vector<Case>{
             {&reverb_device, Placement::first(), true},
             {&reverb_device, Placement::last(), false},
             {&reverb_device, Placement::after(reverb), true},
             {&reverb_device, Placement::after(synth), false},
             {&delay, Placement::last(), true},
             {&delay, Placement::after(reverb), true},
             {&delay, Placement::after(delay.id), true},
             {&delay, Placement::first(), false},
             {&project.devices.at(synth), Placement::first(), false},  // an instrument is not in the chain
         })
        EXPECT_EQ(effect_already_placed(project, *which, placement), placed);
}

TEST(ChangeInstrument, SameKindAssignsOnlyTheSettingsThatDiffer) {
    auto project = full_song();
    // Settings keep the sustain as a 32-bit float; 0.5 is the same in both.
    project.devices.at(synth).parameters.at(name("sustain")) = number(0.5);
    // The settings are read back from the synth itself, so the cutoff changed next is the only
    // difference.
    auto settings = *device::instrument_settings(project.devices.at(synth));
    std::get<model::InstrumentSettings::Synth>(settings.value).cutoff = 2500;
    auto const changed = edit_song(project, edit::ChangeInstrument{track_a, settings});
    ASSERT_TRUE(changed.outcome);
    // Exactly one assign, for the cutoff.
    ASSERT_EQ(changed.operations.size(), 1U) << operation_kinds(changed.operations).size();
    auto const& assign = std::get<op::Assign>(changed.operations[0]);
    EXPECT_EQ(assign.field, Field::device_parameter(synth, name("cutoff")));
    auto const after = expect_round_trip(project, changed.operations);
    EXPECT_EQ(*device::number_parameter(after.devices.at(synth), name("cutoff")), 2500);

    // The settings as they stand change nothing.
    EXPECT_TRUE(edit_song(after, edit::ChangeInstrument{track_a, settings}).operations.empty());
}

TEST(ChangeInstrument, OtherKindRemovesTheOldInstrumentWithItsCurvesFirst) {
    auto project = full_song();
    // A point on the synth's cutoff curve shows the curve is removed along with the device.
    project.automation[{synth, name("cutoff")}].emplace(id(41), model::PointRecord{id(41), beats(1), 500});
    auto const changed = edit_song(project, edit::ChangeInstrument{track_a, model::InstrumentSettings{
                                                                                model::InstrumentSettings::Drums{}}});
    ASSERT_TRUE(changed.outcome);
    // Curves first, then the old device, then the new one.
    EXPECT_EQ(operation_kinds(changed.operations), (Strings{"remove-point", "delete-device", "create-device"}));
    auto const& drums = std::get<op::CreateDevice>(changed.operations[2]).device;
    // The drums are expected to take id 100, the first id this edit draws.
    EXPECT_EQ(drums.id, id(100));
    EXPECT_EQ(drums.kind, model::DeviceKind::drums);
    auto const after = expect_round_trip(project, changed.operations);
    EXPECT_EQ(model::track_instrument(after, track_a)->id, drums.id);
}

TEST(ChangeInstrument, NoInstrumentRemovesOneIfAnyAndTheMasterTakesNone) {
    auto const project = full_song();
    auto const removed = edit_song(project, edit::ChangeInstrument{track_a, std::nullopt});
    ASSERT_TRUE(removed.outcome);
    // Only delete-device: the synth carries no curve in this fixture.
    EXPECT_EQ(operation_kinds(removed.operations), (Strings{"delete-device"}));
    expect_round_trip(project, removed.operations);

    auto const nothing = edit_song(project, edit::ChangeInstrument{track_e, std::nullopt});
    EXPECT_TRUE(nothing.outcome);
    EXPECT_TRUE(nothing.operations.empty());
    // No instrument on the master is allowed, since removal is handled before the master rule.
    EXPECT_TRUE(edit_song(project, edit::ChangeInstrument{project.master, std::nullopt}).outcome);

    auto const synth_settings = model::InstrumentSettings{model::InstrumentSettings::Synth{}};
    // Giving the master any instrument is refused.
    EXPECT_EQ(edit_song(project, edit::ChangeInstrument{project.master, synth_settings}).outcome.error(),
              EditError::master_is_fixed());
    EXPECT_EQ(edit_song(project, edit::ChangeInstrument{id(999), synth_settings}).outcome.error(),
              EditError::missing(id(999)));

    auto const given = edit_song(project, edit::ChangeInstrument{track_e, synth_settings});
    ASSERT_TRUE(given.outcome);
    // Track E has no instrument, so giving it one records only create-device.
    EXPECT_EQ(operation_kinds(given.operations), (Strings{"create-device"}));
    expect_round_trip(project, given.operations);
}

TEST(PointValues, EachTargetKeepsItsOwnRange) {
    auto const project = full_song();
    auto const nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        model::AutomationTarget target;
        double value;
        std::optional<EditError> refusal;
    };
    // Track volume accepts -6 but not 12.5 or NaN. Cutoff is no track parameter, and the master
    // has no pan. Reverb mix takes 1 but not 2, and the plugin's p3 takes 10 but not 10.5. A clip
    // is neither device nor track, so it is missing.
    for (auto const& [target, value, refusal] : std::vector<Case>{
             {{track_a, name("volume")}, -6, std::nullopt},
             {{track_a, name("volume")}, 12.5, EditError::out_of_range()},
             {{track_a, name("volume")}, nan, EditError::out_of_range()},
             {{track_a, name("pan")}, -1, std::nullopt},
             {{track_a, name("cutoff")}, 0, EditError::no_such_parameter(track_a)},
             {{project.master, name("pan")}, 0, EditError::no_such_parameter(project.master)},
             {{reverb, name("mix")}, 1, std::nullopt},
             {{reverb, name("mix")}, 2, EditError::out_of_range()},
             {{reverb, name("nothing")}, 0, EditError::no_such_parameter(reverb)},
             {{synth, name("waveform")}, 0, EditError::out_of_range()},  // a choice is not automated
             {{plugin, name("p3")}, 10, std::nullopt},
             {{plugin, name("p3")}, 10.5, EditError::out_of_range()},
             {{clip_a, name("volume")}, 0, EditError::missing(clip_a)},
         }) {
        // Each row checks the exact refusal, and the streamed name and value show which row
        // failed.
        auto const checked = check_point_value(project, target, value);
        if (refusal)
            EXPECT_EQ(checked.error(), *refusal) << target.parameter.text() << " " << value;
        else
            EXPECT_TRUE(checked) << target.parameter.text() << " " << value;
    }
}

TEST(WritePoints, TakesOneIdPerPointInOrderAndRefusesANegativePositionAfterItsId) {
    auto const project = full_song();
    model::AutomationTarget const target{track_b, name("volume")};
    std::vector<edit::AutomationPoint> points{{beats(2), -3}, {beats(0), 0}, {beats(1, 2), -6}};
    // The allocator's next id starts at 100, so the three points take 100, 101 and 102.
    model::IdAllocator ids{1, 100};
    EditContext context{project, ids, {}};
    ASSERT_TRUE(write_points(context, target, points));
    // Points keep the order they were listed in, not an order by position.
    ASSERT_EQ(context.operations.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        auto const& inserted = std::get<op::InsertPoint>(context.operations[i]);
        EXPECT_EQ(inserted.point.id, id(100 + i));
        EXPECT_EQ(inserted.point.at, points[i].at);
    }
    expect_round_trip(project, context.operations);

    // A fourth point at -1/4 beat follows three valid ones.
    points.push_back({beats(-1, 4), 0});
    model::IdAllocator more{1, 100};
    EditContext refused{project, more, {}};
    EXPECT_EQ(write_points(refused, target, points).error(), EditError::out_of_range());
    // next is 104 because the three valid points and the refused one each drew an id.
    EXPECT_EQ(more.next, 104U) << "the refused point's id was drawn";
}

}  // namespace
}  // namespace morvalet::command
