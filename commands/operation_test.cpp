/*
 * Checks the operation layer against a fixture song. Every operation kind must apply and then be
 * undone exactly by its inverse, and every refusal must report the expected failure and leave the
 * song unchanged. Further tests cover boundary values, the tempo map, automation curves, field
 * reads, field-value equality and the ids an operation touches or makes. Each case copies the
 * fixture before applying, so cases never see each other's changes. Coverage checks compare the
 * set of variant indices seen with operation_kind_count, so adding an alternative to Operation
 * fails these tests until a case for it is added.
 */
#include "commands/operation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "commands/song_fixture.hpp"

namespace morvalet::command {
namespace {

using namespace testing;
namespace fv = field_value;
namespace op = operation;
using F = FieldKind;
using model::EditRefusal;

// An assign from the field's current value, as the command application makes.
Operation assign(const model::ProjectRecord& project, Field field, FieldValue to) {
    // Reading the current value makes from match the song, as a recorded assign would. A field
    // with no value fails the expectation, and from falls back to to so the list can still be
    // built.
    auto const from = read_field(project, field);
    EXPECT_TRUE(from) << field_name(field.kind);
    return op::Assign{field, from.value_or(to), std::move(to)};
}

// Every assign a song's fields allow, one per field, to a value unlike the
// current one.
std::vector<Operation> one_assign_per_field(const model::ProjectRecord& s) {
    // The entry count must equal field_kind_count, which the first test checks, so a new field
    // kind needs a line here. Each target differs from the fixture's value, or the expectation
    // that applying changes the song would fail.
    return {
        assign(s, Field::song(F::project_name), fv::Name{"Renamed"}),
        assign(s, Field::song(F::project_note), fv::Note{"remember the bridge"}),
        assign(s, Field::song(F::tempo), fv::Tempo{97.5}),
        assign(s, Field::song(F::time_signature), fv::TimeSignature{{6, units::NoteValue::eighth}}),
        assign(s, Field::song(F::loop_range), fv::LoopRange{{beats(4), beats(12)}}),
        assign(s, Field::song(F::loop_enabled), fv::Flag{false}),
        assign(s, Field::song(F::metronome), fv::Flag{true}),
        assign(s, Field::song(F::swing), fv::Swing{55}),
        assign(s, Field::song(F::key), fv::Key{units::KeyRecord{9, units::KeyMode::minor}}),
        assign(s, Field::of(F::track_name, track_a), fv::Name{"Lead"}),
        assign(s, Field::of(F::track_color, track_a), fv::Color{model::TrackColor::pink}),
        assign(s, Field::of(F::track_volume, track_a), fv::Volume{-3.5f}),
        assign(s, Field::of(F::track_pan, track_a), fv::Pan{0.25f}),
        assign(s, Field::of(F::track_muted, track_a), fv::Flag{true}),
        assign(s, Field::of(F::track_soloed, track_a), fv::Flag{true}),
        assign(s, Field::of(F::track_place, track_e), fv::Place{group, key(0xF0)}),
        assign(s, Field::device_parameter(synth, name("cutoff")), fv::Parameter{model::ParameterValue::number(440)}),
        assign(s, Field::of(F::device_enabled, reverb), fv::Flag{false}),
        assign(s, Field::of(F::device_state, plugin), fv::State{model::ContentHash{{7}}}),
        assign(s, Field::of(F::device_face, plugin), fv::Knobs{{7, 3}}),
        assign(s, Field::of(F::device_place, reverb), fv::Order{key(0x20)}),
        assign(s, Field::of(F::clip_start, clip_a), fv::Position{beats(9, 2)}),
        assign(s, Field::of(F::clip_length, clip_a), fv::Duration{beats(3)}),
        assign(s, Field::of(F::clip_content_offset, clip_a), fv::Duration{beats(1, 4)}),
        assign(s, Field::of(F::clip_name, clip_a), fv::Name{"Hook"}),
        assign(s, Field::of(F::clip_track, clip_a), fv::Track{track_e}),
        assign(s, Field::of_note(F::note_start, notes, note_1), fv::Duration{beats(1, 2)}),
        assign(s, Field::of_note(F::note_pitch, notes, note_1), fv::Pitch{6700}),
        assign(s, Field::of_note(F::note_length, notes, note_1), fv::Duration{beats(3, 4)}),
        assign(s, Field::of_note(F::note_velocity, notes, note_1), fv::Velocity{30}),
        assign(s, Field::of(F::send_level, send), fv::Volume{-12}),
        assign(s, Field::of(F::marker_name, marker), fv::Name{"Chorus"}),
        assign(s, Field::of(F::marker_position, marker), fv::Position{beats(0)}),
        assign(s, Field::of(F::tempo_change_position, tempo_change), fv::Position{beats(1, 3)}),
        assign(s, Field::of(F::tempo_change_tempo, tempo_change), fv::Tempo{140}),
        assign(s, Field::of(F::clip_fade_in, clip_a), fv::Duration{beats(1, 2)}),
        assign(s, Field::of(F::clip_fade_out, clip_a), fv::Duration{beats(1, 8)}),
        assign(s, Field::of(F::audio_gain, audio), fv::Level{-2}),
        assign(s, Field::of(F::audio_following, audio), fv::Following{model::AudioFollowing::repitched}),
        assign(s, Field::of(F::audio_tempo, audio), fv::OwnTempo{128}),
        assign(s, Field::of(F::audio_transposition, audio), fv::Transposition{-5}),
        assign(s, Field::of(F::audio_reversed, audio), fv::Flag{true}),
    };
}

// One operation of every other kind that the fixture song accepts.
std::vector<Operation> one_of_each_other_kind(const model::ProjectRecord& s) {
    // A compressor for track_b, which already carries devices, given a mix parameter before it is
    // wrapped in CreateDevice.
    auto compressor = device(id(104), track_b, model::DeviceKind::compressor, 0xC0);
    compressor.parameters.emplace(name("mix"), model::ParameterValue::number(1));
    // Deletes and removes take their records from the song itself, so the inverse recreates
    // exactly what was there. The second InsertPoint targets a track's volume rather than a device
    // parameter, so curves owned by both kinds of object are covered.
    return {
        op::CreateTrack{track(id(100), group, 0xC0, "New")},
        op::DeleteTrack{s.tracks.at(track_e)},
        op::CreateContent{id(101), model::ContentRecord{model::NoteMap{{id(102), note(id(102), beats(1))}}}},
        op::DeleteContent{unused_notes, s.contents.at(unused_notes)},
        op::CreateClip{clip(id(103), track_e, notes, beats(32), beats(4))},
        op::DeleteClip{s.clips.at(clip_a)},
        op::InsertNote{notes, note(id(105), beats(3))},
        op::RemoveNote{notes, s.contents.at(notes).notes()->at(note_1)},
        op::CreateSend{model::SendRecord{id(106), track_b, group, -10}},
        op::DeleteSend{s.sends.at(send)},
        op::CreateMarker{model::Marker{id(107), beats(12), "Bridge"}},
        op::DeleteMarker{s.markers.at(marker)},
        op::CreateTempoChange{model::TempoChange{id(108), beats(8), 100}},
        op::DeleteTempoChange{s.tempo_map.tempo_changes.at(tempo_change)},
        op::CreateDevice{compressor},
        op::DeleteDevice{s.devices.at(synth)},
        op::InsertPoint{{reverb, name("mix")}, {id(109), beats(4), 0.9}},
        op::RemovePoint{{reverb, name("mix")}, s.automation.at({reverb, name("mix")}).at(point)},
        op::InsertPoint{{track_a, name("volume")}, {id(110), beats(2), -6}},
    };
}

TEST(ApplyOperation, EveryKindAppliesAndItsInverseGivesTheSongBack) {
    auto const before = song();
    // Built from the unchanged before, so every assign's from matches the song each case starts
    // from.
    auto operations = one_assign_per_field(before);
    // One assign per field kind, so a field kind with no case here stops the test.
    ASSERT_EQ(operations.size(), field_kind_count);
    for (auto& other : one_of_each_other_kind(before)) operations.push_back(std::move(other));

    std::set<std::size_t> kinds;
    for (auto const& operation : operations) {
        kinds.insert(operation.index());
        // Index 0 is Assign; many assigns share that one name, so its label also names the field.
        auto const label = std::string(operation_names[operation.index()]) +
                           (operation.index() == 0
                                ? " " + std::string(field_name(std::get<op::Assign>(operation).field.kind))
                                : "");
        // A fresh copy per operation keeps each case independent of the ones before it.
        auto changed = before;
        ASSERT_TRUE(apply_operation(changed, operation)) << label;
        // An operation that changed nothing would pass the round trip trivially, so each one must
        // visibly change the song.
        EXPECT_NE(changed, before) << label;
        // The inverse is computed from the changed song, as undo would be after the edit.
        auto const inverse = inverse_operation(changed, operation);
        ASSERT_TRUE(inverse) << label;
        ASSERT_TRUE(apply_operation(changed, *inverse)) << label;
        EXPECT_EQ(changed, before) << label;
        // Once undone, there is nothing left to undo.
        EXPECT_FALSE(inverse_operation(changed, operation)) << label;
    }
    // All 19 alternatives must appear, so an alternative added to Operation without a case here
    // fails the test.
    EXPECT_EQ(kinds.size(), operation_kind_count);
}

// One expected refusal: a label for failure messages, the operation, and the exact failure it must
// produce.
struct Refusal {
    const char* what;
    Operation operation;
    ApplyFailure failure;
};

// Shorthands for the two failure forms most cases expect.
ApplyFailure structure(EditRefusal refusal) { return ApplyFailure::structure(refusal); }
ApplyFailure refused(Field field) { return ApplyFailure::refused_value(field); }

std::vector<Refusal> refusals(const model::ProjectRecord& s) {
    // Every case that names this id relies on it being absent from the fixture song.
    auto const missing = id(999);
    // From is set equal to to, so these cases do not depend on the field's current value.
    auto const assign_to = [](Field field, FieldValue to) { return op::Assign{field, to, to}; };
    auto const plugin_copy = s.devices.at(plugin);
    // A synth on track_a, which already holds the fixture's synth, so creating it must be refused
    // as a second instrument.
    auto second_synth = device(id(120), track_a, model::DeviceKind::synth, 0x10);
    // A copy of the plug-in under a new id, flagged as an instrument. Its case moves it to
    // track_a, where it meets the synth.
    auto plugin_instrument = plugin_copy;
    plugin_instrument.id = id(121);
    plugin_instrument.plugin->instrument = true;
    // The reverb's mix curve. Its fixture point id is reused below to show that a taken point id
    // is refused.
    auto const mix = model::AutomationTarget{reverb, name("mix")};
    // The order of checks shows in several cases. A pan given to a missing track's volume, a
    // negative position for a missing marker and an infinite gain for a missing content are
    // refused as values, while a valid value for the same missing object reports it absent.
    // Audio-only fields on a notes content, and note fields on a recording, report the content
    // itself absent.
    return {
        // Assigns: the value's variant first, then the object, then the value's own rules.
        {"volume given a pan", assign_to(Field::of(F::track_volume, missing), fv::Pan{0}),
         refused(Field::of(F::track_volume, missing))},
        {"volume of a missing track", assign_to(Field::of(F::track_volume, missing), fv::Volume{0}),
         ApplyFailure::absent(missing)},
        {"track field of an unknown kind", assign_to(Field::of(static_cast<F>(42), track_a), fv::Name{"x"}),
         refused(Field::of(static_cast<F>(42), track_a))},
        {"negative marker position, marker missing",
         assign_to(Field::of(F::marker_position, missing), fv::Position{beats(-1)}),
         refused(Field::of(F::marker_position, missing))},
        {"marker missing", assign_to(Field::of(F::marker_position, missing), fv::Position{beats(1)}),
         ApplyFailure::absent(missing)},
        {"infinite gain, content missing",
         assign_to(Field::of(F::audio_gain, missing), fv::Level{std::numeric_limits<float>::infinity()}),
         refused(Field::of(F::audio_gain, missing))},
        {"gain of a notes content", assign_to(Field::of(F::audio_gain, notes), fv::Level{1}),
         ApplyFailure::absent(notes)},
        {"reversing a notes content", assign_to(Field::of(F::audio_reversed, notes), fv::Flag{true}),
         ApplyFailure::absent(notes)},
        {"pitch 12701", assign_to(Field::of_note(F::note_pitch, notes, note_1), fv::Pitch{12701}),
         refused(Field::of_note(F::note_pitch, notes, note_1))},
        {"pitch -1", assign_to(Field::of_note(F::note_pitch, notes, note_1), fv::Pitch{-1}),
         refused(Field::of_note(F::note_pitch, notes, note_1))},
        {"note length 0", assign_to(Field::of_note(F::note_length, notes, note_1), fv::Duration{beats(0)}),
         refused(Field::of_note(F::note_length, notes, note_1))},
        {"negative note start", assign_to(Field::of_note(F::note_start, notes, note_1), fv::Duration{beats(-1)}),
         refused(Field::of_note(F::note_start, notes, note_1))},
        {"note of a recording", assign_to(Field::of_note(F::note_start, audio, note_1), fv::Duration{beats(1)}),
         ApplyFailure::absent(audio)},
        {"missing note", assign_to(Field::of_note(F::note_velocity, notes, missing), fv::Velocity{9}),
         ApplyFailure::absent(missing)},
        {"negative clip start", assign_to(Field::of(F::clip_start, clip_a), fv::Position{beats(-1)}),
         refused(Field::of(F::clip_start, clip_a))},
        {"clip end overflows",
         assign_to(Field::of(F::clip_start, clip_a), fv::Position{beats(std::numeric_limits<std::int64_t>::max())}),
         refused(Field::of(F::clip_start, clip_a))},
        {"clip length 0", assign_to(Field::of(F::clip_length, clip_a), fv::Duration{beats(0)}),
         refused(Field::of(F::clip_length, clip_a))},
        {"negative content offset", assign_to(Field::of(F::clip_content_offset, clip_a), fv::Duration{beats(-1)}),
         refused(Field::of(F::clip_content_offset, clip_a))},
        {"negative fade", assign_to(Field::of(F::clip_fade_out, clip_a), fv::Duration{beats(-1, 4)}),
         refused(Field::of(F::clip_fade_out, clip_a))},
        {"clip moved to a missing track", assign_to(Field::of(F::clip_track, missing), fv::Track{missing}),
         structure(EditRefusal::missing(missing))},
        {"missing clip moved", assign_to(Field::of(F::clip_track, missing), fv::Track{track_b}),
         structure(EditRefusal::missing(missing))},
        {"moving the master", assign_to(Field::of(F::track_place, master), fv::Place{missing, key(1)}),
         structure(EditRefusal::master_is_fixed())},
        {"moving under a missing group", assign_to(Field::of(F::track_place, missing), fv::Place{missing, key(1)}),
         structure(EditRefusal::missing(missing))},
        {"group moved into itself", assign_to(Field::of(F::track_place, group), fv::Place{group, key(1)}),
         structure(EditRefusal::would_nest_in_itself())},
        {"group moved below itself", assign_to(Field::of(F::track_place, group), fv::Place{track_a, key(1)}),
         structure(EditRefusal::would_nest_in_itself())},
        {"missing track moved", assign_to(Field::of(F::track_place, missing), fv::Place{track_b, key(1)}),
         structure(EditRefusal::missing(missing))},
        {"B under A, which sends to B", assign_to(Field::of(F::track_place, track_b), fv::Place{track_a, key(1)}),
         structure(EditRefusal::would_feed_back())},
        {"parameter of a missing device",
         assign_to(Field::device_parameter(missing, name("cutoff")), fv::Parameter{model::ParameterValue::number(1)}),
         ApplyFailure::absent(missing)},
        {"cutoff beyond its range",
         assign_to(Field::device_parameter(synth, name("cutoff")), fv::Parameter{model::ParameterValue::number(1e9)}),
         refused(Field::device_parameter(synth, name("cutoff")))},
        {"waveform outside its choices",
         assign_to(Field::device_parameter(synth, name("waveform")),
                   fv::Parameter{model::ParameterValue::choice("noise")}),
         refused(Field::device_parameter(synth, name("waveform")))},
        {"plug-in knob it lacks",
         assign_to(Field::device_parameter(plugin, name("p5")), fv::Parameter{model::ParameterValue::number(0)}),
         refused(Field::device_parameter(plugin, name("p5")))},
        {"state of a built-in device", assign_to(Field::of(F::device_state, synth), fv::State{}),
         refused(Field::of(F::device_state, synth))},
        {"face with a knob the plug-in lacks", assign_to(Field::of(F::device_face, plugin), fv::Knobs{{3, 5}}),
         refused(Field::of(F::device_face, plugin))},
        {"face with a knob twice", assign_to(Field::of(F::device_face, plugin), fv::Knobs{{3, 3}}),
         refused(Field::of(F::device_face, plugin))},
        {"face of a built-in device", assign_to(Field::of(F::device_face, synth), fv::Knobs{{3}}),
         refused(Field::of(F::device_face, synth))},
        {"tempo change moved to the start",
         assign_to(Field::of(F::tempo_change_position, tempo_change), fv::Position{beats(0)}),
         refused(Field::of(F::tempo_change_position, tempo_change))},
        {"missing tempo change moved", assign_to(Field::of(F::tempo_change_position, missing), fv::Position{beats(0)}),
         ApplyFailure::absent(missing)},
        {"missing tempo change set", assign_to(Field::of(F::tempo_change_tempo, missing), fv::Tempo{100}),
         ApplyFailure::absent(missing)},

        // Creating and deleting.
        {"track id taken", op::CreateTrack{track(track_a, master, 1, "X")},
         structure(EditRefusal::already_exists(track_a))},
        {"track under a missing group", op::CreateTrack{track(id(130), missing, 1, "X")},
         structure(EditRefusal::missing(missing))},
        {"second root", op::CreateTrack{model::TrackRecord{id(130), std::nullopt, key(1), "X", {}, {}}},
         structure(EditRefusal::master_is_fixed())},
        {"deleting the master", op::DeleteTrack{s.tracks.at(master)}, structure(EditRefusal::master_is_fixed())},
        {"deleting a missing track", op::DeleteTrack{track(missing, master, 1, "X")},
         structure(EditRefusal::missing(missing))},
        {"deleting a group with a child", op::DeleteTrack{s.tracks.at(group)},
         structure(EditRefusal::still_in_use(group))},
        {"deleting a track with clips, a send and devices", op::DeleteTrack{s.tracks.at(track_b)},
         structure(EditRefusal::still_in_use(track_b))},
        {"content id taken", op::CreateContent{notes, model::ContentRecord{model::NoteMap{}}},
         structure(EditRefusal::already_exists(notes))},
        {"deleting a shown content", op::DeleteContent{notes, s.contents.at(notes)},
         structure(EditRefusal::still_in_use(notes))},
        {"deleting a missing content", op::DeleteContent{missing, s.contents.at(notes)},
         structure(EditRefusal::missing(missing))},
        {"clip id taken", op::CreateClip{clip(clip_a, track_a, notes, beats(0), beats(1))},
         structure(EditRefusal::already_exists(clip_a))},
        {"clip on a missing track", op::CreateClip{clip(id(131), missing, missing, beats(0), beats(1))},
         structure(EditRefusal::missing(missing))},
        {"clip of a missing content", op::CreateClip{clip(id(131), track_a, missing, beats(0), beats(1))},
         structure(EditRefusal::missing(missing))},
        {"deleting a missing clip", op::DeleteClip{clip(missing, track_a, notes, beats(0), beats(1))},
         structure(EditRefusal::missing(missing))},
        {"note into a recording", op::InsertNote{audio, note(id(132), beats(0))}, ApplyFailure::absent(audio)},
        {"note id taken", op::InsertNote{notes, note(note_1, beats(0))},
         structure(EditRefusal::already_exists(note_1))},
        {"note out of a missing content", op::RemoveNote{missing, note(note_1, beats(0))},
         ApplyFailure::absent(missing)},
        {"missing note removed", op::RemoveNote{notes, note(missing, beats(0))}, ApplyFailure::absent(missing)},
        {"send id taken", op::CreateSend{model::SendRecord{send, track_b, track_e, 0}},
         structure(EditRefusal::already_exists(send))},
        {"send from a missing track", op::CreateSend{model::SendRecord{id(133), missing, track_e, 0}},
         structure(EditRefusal::missing(missing))},
        {"send to a missing track", op::CreateSend{model::SendRecord{id(133), track_e, missing, 0}},
         structure(EditRefusal::missing(missing))},
        {"send to itself", op::CreateSend{model::SendRecord{id(133), track_e, track_e, 0}},
         structure(EditRefusal::would_feed_back())},
        {"send into its own group", op::CreateSend{model::SendRecord{id(133), track_a, group, 0}},
         structure(EditRefusal::would_feed_back())},
        {"send from a group into its child", op::CreateSend{model::SendRecord{id(133), group, track_a, 0}},
         structure(EditRefusal::would_feed_back())},
        {"send closing a loop", op::CreateSend{model::SendRecord{id(133), track_b, track_a, 0}},
         structure(EditRefusal::would_feed_back())},
        {"deleting a missing send", op::DeleteSend{model::SendRecord{missing, track_a, track_b, 0}},
         structure(EditRefusal::missing(missing))},
        {"marker id taken", op::CreateMarker{model::Marker{marker, beats(1), "X"}},
         structure(EditRefusal::already_exists(marker))},
        {"deleting a missing marker", op::DeleteMarker{model::Marker{missing, beats(1), "X"}},
         structure(EditRefusal::missing(missing))},
        {"tempo change id taken", op::CreateTempoChange{model::TempoChange{tempo_change, beats(2), 100}},
         structure(EditRefusal::already_exists(tempo_change))},
        {"tempo change at the start", op::CreateTempoChange{model::TempoChange{id(134), beats(0), 100}},
         ApplyFailure::edit(EditError::out_of_range())},
        {"tempo change before the start", op::CreateTempoChange{model::TempoChange{id(134), beats(-1, 2), 100}},
         ApplyFailure::edit(EditError::out_of_range())},
        {"deleting a missing tempo change", op::DeleteTempoChange{model::TempoChange{missing, beats(2), 100}},
         structure(EditRefusal::missing(missing))},
        {"device id taken", op::CreateDevice{s.devices.at(reverb)}, structure(EditRefusal::already_exists(reverb))},
        {"device on a missing track", op::CreateDevice{device(id(135), missing, model::DeviceKind::reverb, 1)},
         structure(EditRefusal::missing(missing))},
        {"second synth", op::CreateDevice{second_synth}, structure(EditRefusal::second_instrument(track_a))},
        {"plug-in instrument beside a synth",
         op::CreateDevice{[&] { auto d = plugin_instrument; d.track = track_a; return d; }()},
         structure(EditRefusal::second_instrument(track_a))},
        {"deleting a missing device", op::DeleteDevice{device(missing, track_a, model::DeviceKind::reverb, 1)},
         structure(EditRefusal::missing(missing))},
        {"deleting an automated device", op::DeleteDevice{s.devices.at(reverb)},
         structure(EditRefusal::still_in_use(reverb))},
        {"point on a choice parameter", op::InsertPoint{{synth, name("waveform")}, {id(136), beats(0), 0}},
         structure(EditRefusal::not_automatable(synth))},
        {"point beyond the range", op::InsertPoint{mix, {id(136), beats(0), 2}},
         structure(EditRefusal::not_automatable(reverb))},
        {"point that is not a number", op::InsertPoint{mix, {id(136), beats(0), std::nan("")}},
         structure(EditRefusal::not_automatable(reverb))},
        {"point on the master's pan", op::InsertPoint{{master, name("pan")}, {id(136), beats(0), 0}},
         structure(EditRefusal::not_automatable(master))},
        {"track volume above +12 dB", op::InsertPoint{{track_a, name("volume")}, {id(136), beats(0), 13}},
         structure(EditRefusal::not_automatable(track_a))},
        {"point on a plug-in knob it lacks", op::InsertPoint{{plugin, name("p5")}, {id(136), beats(0), 0}},
         structure(EditRefusal::not_automatable(plugin))},
        {"point on a missing object", op::InsertPoint{{missing, name("volume")}, {id(136), beats(0), 0}},
         structure(EditRefusal::missing(missing))},
        {"point id taken", op::InsertPoint{mix, {point, beats(1), 0.5}}, structure(EditRefusal::already_exists(point))},
        {"point of a curve that does not exist", op::RemovePoint{{synth, name("cutoff")}, {point, beats(0), 0}},
         structure(EditRefusal::missing(point))},
        {"missing point removed", op::RemovePoint{mix, {missing, beats(0), 0}},
         structure(EditRefusal::missing(missing))},
    };
}

TEST(ApplyOperation, EveryRefusalLeavesTheSongAsItWas) {
    auto const before = song();
    // Collects variant indices so the end of the test can require a refusal of every kind.
    std::set<std::size_t> kinds;
    for (auto const& [what, operation, failure] : refusals(before)) {
        kinds.insert(operation.index());
        auto changed = before;
        auto const applied = apply_operation(changed, operation);
        ASSERT_FALSE(applied) << what;
        // ApplyFailure equality compares only the member its kind uses, so the expected value need
        // not fill the others.
        EXPECT_EQ(applied.error(), failure) << what;
        // The copy must still equal the fixture after a failure, which is the all-or-nothing
        // promise of apply_operation.
        EXPECT_EQ(changed, before) << what;
    }
    // Refusal cases must cover all 19 operation kinds as well.
    EXPECT_EQ(kinds.size(), operation_kind_count);
}

// Each value sits at the edge of a range whose outside is refused in refusals: pitch 12700 and 0
// against 12701 and -1, and note start and fade length 0 against negatives. A pan point at -1 is
// accepted on an ordinary track, while the master's pan refuses any point.
TEST(ApplyOperation, BoundaryValuesThatApply) {
    auto const before = song();
    for (auto const& operation : std::vector<Operation>{
             assign(before, Field::of_note(F::note_pitch, notes, note_1), fv::Pitch{12700}),
             assign(before, Field::of_note(F::note_pitch, notes, note_1), fv::Pitch{0}),
             assign(before, Field::of_note(F::note_start, notes, note_2), fv::Duration{beats(0)}),
             assign(before, Field::of(F::clip_fade_in, clip_a), fv::Duration{beats(0)}),
             assign(before, Field::device_parameter(plugin, name("p3")),
                    fv::Parameter{model::ParameterValue::number(10)}),
             op::InsertPoint{{track_b, name("pan")}, {id(140), beats(0), -1}},
         }) {
        auto changed = before;
        // The variant index labels a failure, since these cases carry no names.
        EXPECT_TRUE(apply_operation(changed, operation)) << operation.index();
    }
}

TEST(ApplyOperation, MovingTrackAndTempoChangeKeepTheSongInStep) {
    auto project = song();
    // A track moves within its own group's parent: under the master, beside B.
    ASSERT_TRUE(apply_operation(project, assign(project, Field::of(F::track_place, track_a),
                                                fv::Place{master, key(0xD0)})));
    // Track A sat under the group (moving the group below track_a is refused as nesting), so its
    // parent changes from the group to the master.
    EXPECT_EQ(project.tracks.at(track_a).parent, master);

    // The map is rebuilt: the change moved to beat 4 splits the song there.
    ASSERT_TRUE(apply_operation(project, assign(project, Field::of(F::tempo_change_position, tempo_change),
                                                fv::Position{beats(4)})));
    EXPECT_DOUBLE_EQ(tempo_map::tempo_at(project.tempo_map, beats(5)), 90);
    // Beat 6 is 4 beats at the song tempo plus 2 beats at 90 bpm. The expected 2 s for the first
    // part means 120 bpm, and 2 beats at 1.5 beats per second add 2/1.5 s, about 3.33 s in all.
    EXPECT_DOUBLE_EQ(tempo_map::seconds_at_beat(project.tempo_map, 6).seconds, 2 + 2 / 1.5);

    ASSERT_TRUE(apply_operation(project, assign(project, Field::song(F::tempo), fv::Tempo{60})));
    // Setting the song tempo rebuilds the map too: the 4 beats before the change now last 4 s at
    // one beat per second.
    EXPECT_DOUBLE_EQ(tempo_map::seconds_at_beat(project.tempo_map, 4).seconds, 4);
}

TEST(ApplyOperation, RemovingTheLastPointRemovesTheCurve) {
    auto project = song();
    model::AutomationTarget const mix{reverb, name("mix")};
    // Copied out before removal, so the same record can be inserted again at the end.
    auto const last = project.automation.at(mix).at(point);
    ASSERT_TRUE(apply_operation(project, op::RemovePoint{mix, last}));
    // The curve entry itself is erased when its last point goes; no empty curve is left behind.
    EXPECT_FALSE(project.automation.contains(mix));
    // With the curve gone, the reverb may be deleted.
    auto without_curve = project;
    // The reverb is refused as still in use while the curve exists. A copy is used so project
    // keeps the reverb for the reinsertion below.
    EXPECT_TRUE(apply_operation(without_curve, op::DeleteDevice{project.devices.at(reverb)}));
    ASSERT_TRUE(apply_operation(project, op::InsertPoint{mix, last}));
    // Inserting into a curve that no longer exists creates it again, holding just that point.
    EXPECT_EQ(project.automation.at(mix).size(), 1u);
}

TEST(InverseOperation, IsNoneOnceTheSongMovedOn) {
    auto project = song();
    auto const rename = assign(project, Field::of(F::track_name, track_a), fv::Name{"First"});
    ASSERT_TRUE(apply_operation(project, rename));
    auto const later = assign(project, Field::of(F::track_name, track_a), fv::Name{"Second"});
    ASSERT_TRUE(apply_operation(project, later));
    // The name is now Second, not what rename left, so rename has nothing to undo.
    EXPECT_FALSE(inverse_operation(project, rename));
    // Undoing the later edit puts the first one's effect back in place.
    ASSERT_TRUE(apply_operation(project, *inverse_operation(project, later)));
    // The name is First again, matching what rename produced, so its inverse exists once more.
    EXPECT_TRUE(inverse_operation(project, rename));

    // A track deleted, then a new one made under the same id.
    auto const deletion = Operation(op::DeleteTrack{project.tracks.at(track_e)});
    ASSERT_TRUE(apply_operation(project, deletion));
    ASSERT_TRUE(apply_operation(project, op::CreateTrack{track(track_e, group, 0x10, "Other")}));
    // The id is held by a different track than the one the deletion carried, so the deletion can
    // no longer be undone.
    EXPECT_FALSE(inverse_operation(project, deletion));

    // A point removed from a curve whose object has since gone.
    auto bare = song();
    model::AutomationTarget const volume{track_e, name("volume")};
    auto const removal = Operation(op::RemovePoint{volume, {id(150), beats(0), 0}});
    // The track is erased straight from the map, bypassing apply_operation and its checks, so the
    // curve's owner is simply gone.
    bare.tracks.erase(track_e);
    // With the target's object gone, there is nowhere to put the point back, so there is no
    // inverse.
    EXPECT_FALSE(inverse_operation(bare, removal));
}

TEST(ReadField, IsNoneWhereTheFieldHasNoValue) {
    auto const project = song();
    EXPECT_FALSE(read_field(project, Field::of(F::track_name, id(999))));
    // The master is the one track without a parent (a second root is refused), so its place reads
    // as none.
    EXPECT_FALSE(read_field(project, Field::of(F::track_place, master)));
    // Audio-only fields on a notes content, and note fields on a recording, read as none, just as
    // apply reports the content absent.
    EXPECT_FALSE(read_field(project, Field::of(F::audio_gain, notes)));
    EXPECT_FALSE(read_field(project, Field::of_note(F::note_pitch, audio, note_1)));
    EXPECT_FALSE(read_field(project, Field::of_note(F::note_pitch, notes, id(999))));
    // A parameter the device holds no value for reads as none.
    EXPECT_FALSE(read_field(project, Field::device_parameter(reverb, name("decay"))));
    auto const note = read_field(project, Field::song(F::project_note));
    ASSERT_TRUE(note);
    // A present value can still be empty: the project note exists with no text, unlike the cases
    // above, which have no value at all.
    EXPECT_FALSE(std::get<fv::Note>(*note).text);
    auto const state = read_field(project, Field::of(F::device_state, synth));
    ASSERT_TRUE(state);
    // A built-in device's state reads as a value with no hash, even though assigning a state to it
    // is refused.
    EXPECT_FALSE(std::get<fv::State>(*state).hash);
}

TEST(FieldValuesEqual, ComparesAsTheHistoryNeeds) {
    using model::ParameterValue;
    auto const nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        FieldValue a, b;
        bool equal;
    };
    // Equality goes by alternative first and then by value. Plus and minus zero match, NaN never
    // matches itself, a Volume and a Pan of 1 differ, knob lists compare in order, and names
    // compare exactly, trailing spaces included.
    Case const cases[] = {
        {fv::Parameter{ParameterValue::number(0.0)}, fv::Parameter{ParameterValue::number(-0.0)}, true},
        {fv::Parameter{ParameterValue::number(1)}, fv::Parameter{ParameterValue::toggle(true)}, false},
        {fv::Parameter{ParameterValue::track(std::nullopt)}, fv::Parameter{ParameterValue::track(std::nullopt)}, true},
        {fv::Parameter{ParameterValue::track(track_a)}, fv::Parameter{ParameterValue::track(std::nullopt)}, false},
        {fv::Tempo{0.0}, fv::Tempo{-0.0}, true},
        {fv::Tempo{nan}, fv::Tempo{nan}, false},
        {fv::Volume{1}, fv::Pan{1}, false},
        {fv::Position{beats(1)}, fv::Duration{beats(1)}, false},
        {fv::OwnTempo{}, fv::OwnTempo{}, true},
        {fv::OwnTempo{120}, fv::OwnTempo{}, false},
        {fv::Key{units::KeyRecord{0, units::KeyMode::major}}, fv::Key{units::KeyRecord{0, units::KeyMode::minor}},
         false},
        {fv::Knobs{{3, 7}}, fv::Knobs{{7, 3}}, false},
        {fv::Place{group, key(1)}, fv::Place{group, key(1)}, true},
        {fv::Place{group, key(1)}, fv::Place{master, key(1)}, false},
        {fv::Name{"a"}, fv::Name{"a "}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(field_values_equal(cases[i].a, cases[i].b), cases[i].equal) << i;
        // Both orders are checked, so equality must be symmetric.
        EXPECT_EQ(field_values_equal(cases[i].b, cases[i].a), cases[i].equal) << i;
    }
}

TEST(OperationIds, TouchesAndHighestSequence) {
    auto const s = song();
    auto const clip_record = s.clips.at(clip_a);
    struct Case {
        Operation operation;
        std::vector<ObjectId> touched;
        std::vector<ObjectId> untouched;
        std::uint64_t highest;  // of replica 1
    };
    // A notes content holding one note of replica 7 with sequence 3 and one of replica 1 with
    // sequence 60. It shows that the highest sequence looks inside created contents and filters by
    // replica.
    model::ContentRecord const held{model::NoteMap{{{7, 3}, note({7, 3}, beats(0))}, {id(60), note(id(60), beats(1))}}};
    // A song-field assign touches nothing. A parameter assign touches the device but not its
    // track. A clip touches its content, yet only the clip's own id sets the highest sequence. A
    // content's notes are not touched but raise the highest to 60, above the content's 50. A send
    // of replica 2 gives 0 for replica 1.
    Case const cases[] = {
        {op::Assign{Field::song(F::tempo), fv::Tempo{1}, fv::Tempo{2}}, {}, {master}, 0},
        {op::Assign{Field::of_note(F::note_pitch, notes, note_1), fv::Pitch{1}, fv::Pitch{2}},
         {notes, note_1},
         {note_2},
         0},
        {op::Assign{Field::device_parameter(synth, name("cutoff")), fv::Tempo{1}, fv::Tempo{2}}, {synth}, {track_a}, 0},
        {op::CreateClip{clip_record}, {clip_a, notes}, {track_a}, clip_a.sequence},
        {op::CreateContent{id(50), held}, {id(50)}, {id(60)}, 60},
        {op::RemoveNote{notes, s.contents.at(notes).notes()->at(note_2)}, {note_2, notes}, {note_1}, note_2.sequence},
        {op::InsertPoint{{reverb, name("mix")}, {id(70), beats(0), 0}}, {id(70), reverb}, {track_a}, 70},
        {op::CreateSend{model::SendRecord{{2, 80}, track_a, track_b, 0}}, {{2, 80}}, {track_a, track_b}, 0},
        {op::DeleteMarker{s.markers.at(marker)}, {marker}, {}, marker.sequence},
        {op::DeleteTempoChange{s.tempo_map.tempo_changes.at(tempo_change)}, {tempo_change}, {}, tempo_change.sequence},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto const& c = cases[i];
        // Each expected id is tested alone in a one-element span, so any single miss shows.
        for (auto const touched : c.touched) EXPECT_TRUE(operation_touches(c.operation, std::span(&touched, 1))) << i;
        // The untouched ids are passed together; a hit on any of them fails the case.
        EXPECT_FALSE(operation_touches(c.operation, c.untouched)) << i;
        EXPECT_EQ(operation_highest_sequence(c.operation, 1), c.highest) << i;
    }
    // The same content gives 3 for replica 7, from its note {7, 3} alone.
    EXPECT_EQ(operation_highest_sequence(cases[4].operation, 7), 3u);
}

}  // namespace
}  // namespace morvalet::command
