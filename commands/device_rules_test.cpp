/*
 * Runs each device command through edit_song on a small fixture song. Refusals are checked with
 * their exact error, and successes with the kinds of operations appended. Successful edits are
 * passed to expect_round_trip, and the project it returns is inspected for the changed fields. The
 * id counter in a result shows whether an id was drawn before a refusal; here the first id an edit
 * draws is 100. song_with_sources adds two devices with source parameters, so the side-chain
 * checks have something to act on.
 */
#include "commands/device_rules.hpp"

#include <gtest/gtest.h>

#include "commands/structure_edits_fixture.hpp"
#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::command {
namespace {

using namespace testing;
namespace op = operation;
using Strings = std::vector<std::string_view>;
using model::DeviceKind;
using model::ParameterValue;

// Both ids lie below 100, the first id an edit draws here, so they never clash with a created
// device.
const ObjectId ducker = id(50), listener = id(51);

// The small song with a ducker on track E and a side-chained plug-in on
// track B, both listening to nothing yet.
model::ProjectRecord song_with_sources() {
    // ducker sits on track E and listener on track B, so those are the tracks each one's source
    // must not name.
    auto project = full_song();
    project.devices.emplace(ducker, device::new_builtin(ducker, track_e, key(0x80), DeviceKind::ducker));
    auto identity = plugin_identity();
    identity.id = "listener";
    // The plug-in is marked sidechain; the ChangePlugin tests then refuse and assign its source
    // parameter.
    identity.sidechain = true;
    project.devices.emplace(listener, *device::new_plugin(listener, track_b, key(0xC0), identity));
    return project;
}

// Builds a track-reference value, the form check_track_reference inspects.
ParameterValue source(ObjectId track) { return ParameterValue::track(track); }

template <class Form>
void expect_refused(const model::ProjectRecord& project, const Form& form, EditError error, const char* what) {
    // A failing ASSERT in this helper returns from the helper only, so the calling test goes on to
    // its later refusals.
    auto const refused = edit_song(project, form);
    ASSERT_FALSE(refused.outcome) << what;
    EXPECT_EQ(refused.outcome.error(), error) << what;
}

TEST(DeviceRules, RefusalsOfTheSettingKinds) {
    auto const project = song_with_sources();
    // An id that neither a device nor a track of the fixture uses, so each missing lookup reports
    // it.
    auto const missing = id(999);
    expect_refused(project, edit::ChangeSetting{missing, name("mix"), number(0.5)}, EditError::missing(missing),
                   "no device");
    expect_refused(project, edit::ChangeSetting{reverb, name("cutoff"), number(0.5)},
                   EditError::no_such_parameter(reverb), "no such parameter");
    expect_refused(project, edit::ChangeSetting{reverb, name("mix"), number(7)}, EditError::out_of_range(),
                   "value out of range");
    // The source checks run after the parameter and range checks; the ducker lives on track E, so
    // naming track E is its own track.
    expect_refused(project, edit::ChangeSetting{ducker, name("source"), source(track_e)}, EditError::out_of_range(),
                   "listening to its own track");
    expect_refused(project, edit::ChangeSetting{ducker, name("source"), source(missing)}, EditError::missing(missing),
                   "listening to a missing track");
    // A starting point whose second setting is unknown appends nothing.
    expect_refused(project,
                   edit::LoadStartingPoint{reverb, {{name("mix"), number(0.5)}, {name("nothing"), number(1)}}},
                   EditError::no_such_parameter(reverb), "starting point");
    // track_a would be a valid source for the ducker on track E, yet the list is refused because
    // lists never carry sources.
    expect_refused(project, edit::ChangeSettings{ducker, {{name("source"), source(track_a)}}},
                   EditError::out_of_range(), "a source in a settings list");
    // Bypass has only one refusal: a missing device.
    expect_refused(project, edit::BypassDevice{missing, false}, EditError::missing(missing), "bypass");
}

TEST(DeviceRules, SettingsAssignOnlyWhatChangesAndUndo) {
    auto const project = song_with_sources();
    // The reverb's mix is already 0.3, so this edit succeeds with no operations.
    EXPECT_TRUE(edit_song(project, edit::ChangeSetting{reverb, name("mix"), number(0.3)}).operations.empty());

    // A valid source on another track gives a single assignment.
    auto const listened = edit_song(project, edit::ChangeSetting{ducker, name("source"), source(track_a)});
    ASSERT_TRUE(listened.outcome);
    EXPECT_EQ(operation_kinds(listened.operations), (Strings{"assign"}));
    expect_round_trip(project, listened.operations);

    // Both list forms share one path in the rules, so the same input must behave the same way.
    for (bool const starting_point : {false, true}) {
        // Two settings for one parameter: the first equals the stored 0.3 and is skipped, the
        // second is assigned, leaving mix at 0.8.
        edit::Settings const settings{{name("mix"), number(0.3)}, {name("mix"), number(0.8)}};
        auto const changed = starting_point ? edit_song(project, edit::LoadStartingPoint{reverb, settings})
                                            : edit_song(project, edit::ChangeSettings{reverb, settings});
        ASSERT_TRUE(changed.outcome);
        EXPECT_EQ(operation_kinds(changed.operations), (Strings{"assign"})) << "the unchanged setting adds nothing";
        auto const after = expect_round_trip(project, changed.operations);
        EXPECT_EQ(*device::number_parameter(after.devices.at(reverb), name("mix")), 0.8);
    }

    // false bypasses the reverb; true on the untouched song appends nothing, since the reverb
    // starts enabled.
    auto const bypassed = edit_song(project, edit::BypassDevice{reverb, false});
    ASSERT_TRUE(bypassed.outcome);
    EXPECT_FALSE(expect_round_trip(project, bypassed.operations).devices.at(reverb).enabled);
    EXPECT_TRUE(edit_song(project, edit::BypassDevice{reverb, true}).operations.empty());
}

TEST(DeviceRules, AddDeviceRefusesInstrumentsKindsPastTheCatalogueAndBadSources) {
    auto const project = song_with_sources();
    // Kind 0 is refused as a second instrument, which shows that it is an instrument kind.
    expect_refused(project, edit::AddDevice{track_e, Placement::last(), 0, {}},
                   EditError::structure(model::EditRefusal::second_instrument(track_e)), "a synth");
    // Numbers past the last built-in kind, up to the byte's maximum, are refused before draw_id,
    // so the counter stays at 100.
    for (std::uint8_t const kind : {14, 15, 255}) {
        auto const refused = edit_song(project, edit::AddDevice{track_e, Placement::last(), kind, {}});
        ASSERT_FALSE(refused.outcome) << int(kind);
        EXPECT_EQ(refused.outcome.error(), EditError::out_of_range()) << int(kind);
        EXPECT_EQ(refused.ids.next, 100U) << "nothing is built for kind " << int(kind);
    }
    auto const ducker_kind = static_cast<std::uint8_t>(DeviceKind::ducker);
    // Builds an AddDevice for a ducker on track A whose single setting listens to the given track.
    auto const ducker_on_a = [&](ObjectId listens_to) {
        return edit::AddDevice{track_a, Placement::last(), ducker_kind, {{name("source"), source(listens_to)}}};
    };
    expect_refused(project, ducker_on_a(track_a),
                   EditError::out_of_range(), "a ducker listening to its own track");
    expect_refused(project, ducker_on_a(id(999)),
                   EditError::missing(id(999)), "a ducker listening to a missing track");
    // The instrument heads track A but is no member of the effect chain, so a placement after it
    // finds nothing.
    expect_refused(project, edit::AddDevice{track_a, Placement::after(synth), 9, {}}, EditError::missing(synth),
                   "after the instrument");
    // Every earlier check passes for this setting, so its refusal comes from the built record
    // after an id is drawn.
    expect_refused(project, edit::AddDevice{track_a, Placement::last(), 3, {{name("mix"), number(9)}}},
                   EditError::out_of_range(), "a setting that does not fit");
}

TEST(DeviceRules, AddDevicePlacesTheEffectWithItsSettings) {
    auto const project = song_with_sources();
    auto const ducker_kind = static_cast<std::uint8_t>(DeviceKind::ducker);
    // Placement first puts the new ducker at the head of the effect chain, which still follows the
    // instrument. The chain is then synth, the new device with id 100, then the remaining effect.
    auto const added =
        edit_song(project, edit::AddDevice{track_a, Placement::first(), ducker_kind,
                                           {{name("source"), source(track_b)}}});
    ASSERT_TRUE(added.outcome);
    ASSERT_EQ(operation_kinds(added.operations), (Strings{"create-device"}));
    auto const after = expect_round_trip(project, added.operations);
    auto const chain = model::devices_on_track(after, track_a);
    ASSERT_EQ(chain.size(), 3U);
    EXPECT_EQ(chain[0]->id, synth);
    EXPECT_EQ(chain[1]->id, id(100));
    EXPECT_EQ(*device::parameter(*chain[1], name("source")), source(track_b));
}

TEST(DeviceRules, AddPlugin) {
    auto const project = song_with_sources();
    auto instrument = plugin_identity();
    instrument.instrument = true;
    // An instrument plug-in may not go on the master track.
    expect_refused(project, edit::AddPlugin{project.master, Placement::last(), instrument},
                   EditError::master_is_fixed(), "an instrument on the master");

    // The synth goes first, its curves before it.
    auto with_curve = project;
    // One automation point on the synth's cutoff makes the removal emit remove-point before
    // delete-device.
    with_curve.automation[{synth, name("cutoff")}].emplace(id(41), model::PointRecord{id(41), beats(1), 500});
    // Placement::last is ignored for an instrument plug-in; the new plug-in replaces the synth and
    // takes id 100.
    auto const replaced = edit_song(with_curve, edit::AddPlugin{track_a, Placement::last(), instrument});
    ASSERT_TRUE(replaced.outcome);
    EXPECT_EQ(operation_kinds(replaced.operations), (Strings{"remove-point", "delete-device", "create-device"}));
    auto const after = expect_round_trip(with_curve, replaced.operations);
    EXPECT_EQ(model::track_instrument(after, track_a)->id, id(100));

    // An effect plug-in placed after the reverb is only created; nothing is removed.
    auto const effect = edit_song(project, edit::AddPlugin{track_a, Placement::after(reverb), plugin_identity()});
    ASSERT_TRUE(effect.outcome);
    EXPECT_EQ(operation_kinds(effect.operations), (Strings{"create-device"}));
    expect_round_trip(project, effect.operations);

    auto broken = plugin_identity();
    // Clearing the identity's id makes the plug-in builder refuse the record.
    broken.id.clear();
    auto const refused = edit_song(project, edit::AddPlugin{track_a, Placement::last(), broken});
    EXPECT_EQ(refused.outcome.error(), EditError::out_of_range());
    EXPECT_EQ(refused.ids.next, 101U) << "the id was drawn before the record was refused";
}

TEST(DeviceRules, ChangePlugin) {
    auto const project = song_with_sources();
    // Setting one byte makes this state differ from the listener's stored state, as the three
    // assignments below confirm.
    model::ContentHash state{};
    state.bytes[0] = 7;
    // A built-in device is refused before any setting or state is looked at.
    expect_refused(project, edit::ChangePlugin{reverb, {}, state}, EditError::out_of_range(), "a built-in device");
    expect_refused(project, edit::ChangePlugin{listener, {{name("p99"), number(0)}}, std::nullopt},
                   EditError::no_such_parameter(listener), "an unknown knob");
    // listener sits on track B, so naming track B means listening to its own track.
    expect_refused(project, edit::ChangePlugin{listener, {{name("source"), source(track_b)}}, std::nullopt},
                   EditError::out_of_range(), "listening to its own track");
    expect_refused(project, edit::ChangePlugin{listener, {{name("source"), source(id(999))}}, std::nullopt},
                   EditError::missing(id(999)), "listening to a missing track");

    // A new state, one knob and one source give three assignments, the state's first.
    auto const changed = edit_song(
        project, edit::ChangePlugin{listener, {{name("p3"), number(4)}, {name("source"), source(track_a)}}, state});
    ASSERT_TRUE(changed.outcome);
    EXPECT_EQ(operation_kinds(changed.operations), (Strings{"assign", "assign", "assign"}));
    auto const after = expect_round_trip(project, changed.operations);
    EXPECT_EQ(after.devices.at(listener).state, state);

    // The same state again records nothing for it.
    EXPECT_TRUE(edit_song(after, edit::ChangePlugin{listener, {}, state}).operations.empty());
}

TEST(DeviceRules, ChooseKnobsShown) {
    auto project = song_with_sources();
    // Adds 25 knobs with ids 100 to 124, so that a list of 25 distinct, known knobs can be tried.
    for (std::uint32_t knob = 100; knob < 125; ++knob)
        project.devices.at(plugin).plugin->knobs.push_back({"k", 0, 1, 0, false, knob});
    std::vector<std::uint32_t> many(25);
    for (std::uint32_t i = 0; i < 25; ++i) many[i] = 100 + i;
    // Even 25 distinct knobs that all exist are too many for the face.
    expect_refused(project, edit::ChooseKnobsShown{plugin, many}, EditError::out_of_range(), "25 knobs");
    // Knob 3 exists but may appear only once; knob 4 is not among the plug-in's knobs.
    expect_refused(project, edit::ChooseKnobsShown{plugin, {3, 3}}, EditError::out_of_range(), "a knob twice");
    expect_refused(project, edit::ChooseKnobsShown{plugin, {4}}, EditError::out_of_range(), "an unknown knob");
    // Even an empty list is refused for a built-in device.
    expect_refused(project, edit::ChooseKnobsShown{reverb, {}}, EditError::out_of_range(), "a built-in device");

    // The success cases use the plain fixture, without the 25 extra knobs.
    auto const base = full_song();
    // The face keeps the order given: 7 before 3.
    auto const shown = edit_song(base, edit::ChooseKnobsShown{plugin, {7, 3}});
    ASSERT_TRUE(shown.outcome);
    auto after = expect_round_trip(base, shown.operations);
    EXPECT_EQ(after.devices.at(plugin).face, (std::vector<std::uint32_t>{7, 3}));
    auto const cleared = edit_song(after, edit::ChooseKnobsShown{plugin, {}});
    ASSERT_TRUE(cleared.outcome) << "no knobs suit any plug-in";
    EXPECT_TRUE(expect_round_trip(after, cleared.operations).devices.at(plugin).face.empty());
}

TEST(DeviceRules, RemoveAndMoveDevice) {
    // Not const: a delay is added to this project after the removal checks.
    auto project = full_song();
    auto const removed = edit_song(project, edit::RemoveDevice{reverb});
    ASSERT_TRUE(removed.outcome);
    // A remove-point comes before the reverb's delete-device, so something in the fixture's
    // automation belongs to the reverb.
    EXPECT_EQ(operation_kinds(removed.operations), (Strings{"remove-point", "delete-device"}));
    expect_round_trip(project, removed.operations);
    expect_refused(project, edit::RemoveDevice{id(999)}, EditError::missing(id(999)), "remove");

    // The cases below show the delay as last in track A's chain, after the reverb.
    auto delay = device::new_builtin(id(40), track_a, key(0xE0), DeviceKind::delay);
    project.devices.emplace(delay.id, delay);
    // Each pair is already met: the synth, which is never moved; the reverb after itself; and the
    // delay, which is last and already follows the reverb. None appends an operation.
    for (auto const& [which, placement] : std::vector<std::pair<ObjectId, Placement>>{
             {synth, Placement::last()}, {reverb, Placement::after(reverb)}, {delay.id, Placement::last()},
             {delay.id, Placement::after(reverb)}, {reverb, Placement::first()}}) {
        auto const moved = edit_song(project, edit::MoveDevice{which, placement});
        EXPECT_TRUE(moved.outcome);
        EXPECT_TRUE(moved.operations.empty()) << "already in place";
    }
    // As with adding, the instrument is no member of the effect chain, so nothing can be placed
    // after it.
    expect_refused(project, edit::MoveDevice{delay.id, Placement::after(synth)}, EditError::missing(synth),
                   "after the instrument");

    // Moving the delay first puts it ahead of the reverb but still behind the synth.
    auto const moved = edit_song(project, edit::MoveDevice{delay.id, Placement::first()});
    ASSERT_TRUE(moved.outcome);
    auto const after = expect_round_trip(project, moved.operations);
    auto const chain = model::devices_on_track(after, track_a);
    ASSERT_EQ(chain.size(), 3U);
    EXPECT_EQ(chain[1]->id, delay.id);
    EXPECT_EQ(chain[2]->id, reverb);
}

TEST(DeviceRules, ReplaceDevice) {
    auto const project = song_with_sources();
    // Both directions of an instrument and effect mismatch give the same second-instrument refusal
    // on track A.
    expect_refused(project, edit::ReplaceDevice{reverb, 0, {}},
                   EditError::structure(model::EditRefusal::second_instrument(track_a)), "a reverb by a synth");
    expect_refused(project, edit::ReplaceDevice{synth, 3, {}},
                   EditError::structure(model::EditRefusal::second_instrument(track_a)), "a synth by a reverb");
    // Both numbers lie past the last built-in kind and fail before any id is drawn.
    for (std::uint8_t const kind : {14, 200})
        expect_refused(project, edit::ReplaceDevice{reverb, kind, {}}, EditError::out_of_range(), "a kind past 13");
    // The replacement's settings go through the same source checks as an added device.
    expect_refused(project, edit::ReplaceDevice{reverb, 6, {{name("source"), source(track_a)}}},
                   EditError::out_of_range(), "a ducker listening to its own track");
    expect_refused(project, edit::ReplaceDevice{reverb, 6, {{name("source"), source(id(999))}}},
                   EditError::missing(id(999)), "a ducker listening to a missing track");

    // Kind 9 builds a delay, as the kind check below confirms, with id 100 and the reverb's order
    // key.
    auto const replaced = edit_song(project, edit::ReplaceDevice{reverb, 9, {{name("mix"), number(0.25)}}});
    ASSERT_TRUE(replaced.outcome);
    EXPECT_EQ(operation_kinds(replaced.operations), (Strings{"remove-point", "delete-device", "create-device"}));
    auto const after = expect_round_trip(project, replaced.operations);
    auto const& delay = after.devices.at(id(100));
    EXPECT_EQ(delay.kind, DeviceKind::delay);
    EXPECT_EQ(delay.order, project.devices.at(reverb).order) << "the chain position is kept";

    // Kind 1 is accepted in place of the synth, which shows that it is an instrument kind.
    auto const instrument = edit_song(project, edit::ReplaceDevice{synth, 1, {}});
    ASSERT_TRUE(instrument.outcome);
    expect_round_trip(project, instrument.operations);
}

}  // namespace
}  // namespace morvalet::command
