/*
 * Builds one fixed song for tests. Each object gets a hand-picked id, so a test can name any
 * object directly. Small helpers fill in the record fields that tests do not care about. song()
 * starts from a fresh project and inserts every record into the project's maps, keyed by the same
 * id the record holds.
 */
#pragma once
// A small song holding one object of every kind, for the tests of this folder.
//
//   master (1,1)
//   ├── group G (1,2) ── track A (1,3): synth (1,12), reverb (1,13), clip (1,9)
//   ├── track B (1,4): plug-in (1,14), clip (1,10)
//   └── track E (1,18): nothing
//
// Notes content (1,5) holds notes (1,6) and (1,7); audio content (1,8); an
// unused notes content (1,19); a send A→B (1,11); a point (1,15) on the
// reverb's mix; a marker (1,16); a tempo change (1,17).
#include <vector>

#include "model/project.hpp"
#include "model/records.hpp"

namespace morvalet::command::testing {

using model::ObjectId;
using units::Rational;

// Every fixture id has 1 as its first part, and the sequence tells objects apart. For example,
// id(12) gives {1, 12}, the synth.
inline ObjectId id(std::uint64_t sequence) { return {1, sequence}; }

// track_e is 18 and unused_notes is 19, so sequence numbers do not follow the order of the tree in
// the comment above.
inline const ObjectId master = id(1), group = id(2), track_a = id(3), track_b = id(4), track_e = id(18);
inline const ObjectId notes = id(5), note_1 = id(6), note_2 = id(7), audio = id(8), unused_notes = id(19);
inline const ObjectId clip_a = id(9), clip_b = id(10), send = id(11), synth = id(12), reverb = id(13),
                      plugin = id(14), point = id(15), marker = id(16), tempo_change = id(17);

// Wraps a single byte as an order key. Callers give siblings distinct bytes, such as 0x80 for the
// synth and 0xC0 for the reverb on track A.
inline model::OrderKey key(std::uint8_t byte) { return *model::OrderKey::from_bytes({byte}); }
inline model::ParameterName name(std::string_view text) { return model::ParameterName::builtin(text); }
// The denominator defaults to 1, so beats(4) is four whole beats and beats(1, 4) is a quarter of
// one.
inline Rational beats(std::int64_t numerator, std::uint64_t denominator = 1) {
    return rational::exact(numerator, denominator);
}

// Every fixture track is blue and has an empty last member. Only the id, parent, order byte and
// title vary.
inline model::TrackRecord track(ObjectId track_id, ObjectId parent, std::uint8_t order, const char* title) {
    return {track_id, parent, key(order), title, model::TrackColor::blue, {}};
}

// Every clip is titled "clip". The result of clip_new is dereferenced as it stands.
inline model::ClipRecord clip(ObjectId clip_id, ObjectId on, ObjectId content, Rational start, Rational length) {
    return *model::clip_new("clip", clip_id, on, content, start, length);
}

// Each note lasts beats(1) and stores 100 as its last field. note_2 overrides the default pitch
// with 6400.
inline model::NoteRecord note(ObjectId note_id, Rational start, std::int32_t pitch = 6000) {
    return {note_id, pitch, start, beats(1), 100};
}

// The last numbers of the two knobs, 3 and 7, are the same as in the parameter names p3 and p7 set
// on the plug-in device below.
inline model::PluginIdentity plugin_identity() {
    model::PluginIdentity identity;
    identity.name = "Echo";
    identity.id = "echo";
    identity.knobs = {{"time", 0, 10, 1, false, 3}, {"mix", 0, 1, 0.5, false, 7}};
    return identity;
}

// Only id, track, order and kind are set. Parameters start empty and plugin stays unset until a
// caller fills them.
inline model::DeviceRecord device(ObjectId device_id, ObjectId on, model::DeviceKind kind, std::uint8_t order) {
    model::DeviceRecord record;
    record.id = device_id;
    record.track = on;
    record.order = key(order);
    record.kind = kind;
    return record;
}

inline model::ProjectRecord song() {
    model::IdAllocator allocator{1, 1};
    auto project = *model::new_project(allocator);
    // Under master, the order bytes are 0x40 for G, 0xC0 for B and 0xE0 for E. Track A sits under
    // G with 0x80.
    for (auto const& t : {track(group, master, 0x40, "Group"), track(track_a, group, 0x80, "A"),
                          track(track_b, master, 0xC0, "B"), track(track_e, master, 0xE0, "E")})
        project.tracks.emplace(t.id, t);

    model::NoteMap held{{note_1, note(note_1, beats(0))}, {note_2, note(note_2, beats(2), 6400)}};
    project.contents.emplace(notes, model::ContentRecord{held});
    project.contents.emplace(audio, model::ContentRecord{model::AudioReferenceRecord{}});
    // No clip refers to unused_notes, so tests have a content that nothing holds.
    project.contents.emplace(unused_notes, model::ContentRecord{model::NoteMap{}});

    // Clip A plays the notes content from beat 4 for 4 beats. Clip B plays the audio from beat 6
    // for 2 beats.
    project.clips.emplace(clip_a, clip(clip_a, track_a, notes, beats(4), beats(4)));
    project.clips.emplace(clip_b, clip(clip_b, track_b, audio, beats(6), beats(2)));
    project.sends.emplace(send, model::SendRecord{send, track_a, track_b, -6});

    auto synth_device = device(synth, track_a, model::DeviceKind::synth, 0x80);
    synth_device.parameters.emplace(name("cutoff"), model::ParameterValue::number(1000));
    synth_device.parameters.emplace(name("waveform"), model::ParameterValue::choice("saw"));
    project.devices.emplace(synth, synth_device);
    auto reverb_device = device(reverb, track_a, model::DeviceKind::reverb, 0xC0);
    reverb_device.parameters.emplace(name("mix"), model::ParameterValue::number(0.3));
    project.devices.emplace(reverb, reverb_device);
    auto plugin_device = device(plugin, track_b, model::DeviceKind::plugin, 0x80);
    plugin_device.plugin = plugin_identity();
    plugin_device.parameters.emplace(name("p3"), model::ParameterValue::number(1));
    plugin_device.parameters.emplace(name("p7"), model::ParameterValue::number(0.5));
    project.devices.emplace(plugin, plugin_device);

    // Automation is keyed by the pair (device, parameter name). The point sets 0.2 at beat 0,
    // while the reverb's stored mix is 0.3.
    project.automation[{reverb, name("mix")}].emplace(point, model::PointRecord{point, beats(0), 0.2});
    project.markers.emplace(marker, model::Marker{marker, beats(8), "Verse"});
    (void)tempo_map::add_change(project.tempo_map, {tempo_change, beats(16), 90});
    return project;
}

}  // namespace morvalet::command::testing
