/*
 * Reads one field of a project as a FieldValue, for project-wide settings and for tracks, devices,
 * clips, notes, sends, markers, tempo changes and audio recordings. The field's kind selects a
 * switch case, and the case wraps the stored value in the matching field_value type. Every case
 * except the project-wide ones first looks up the object named by field.object. A missing object
 * yields none. Notes are found through their content and field.note, device parameters through
 * field.parameter.
 */
#include "commands/find_record.hpp"
#include "commands/operation.hpp"

namespace morvalet::command {

namespace {

namespace fv = field_value;
using model::ProjectRecord;

// Resolves a content id to its audio-reference view, giving none when the content is absent or has
// no audio view.
const model::AudioReferenceRecord* find_audio(const ProjectRecord& project, ObjectId id) {
    auto const* content = find_in(project.contents, id);
    return content ? content->audio() : nullptr;
}

// Notes are found in two steps: the content named by field.object, then its note list searched by
// field.note. A missing content, a content without notes or an unknown note id each give none.
const model::NoteRecord* find_note(const ProjectRecord& project, const Field& field) {
    auto const* content = find_in(project.contents, field.object);
    auto const* notes = content ? content->notes() : nullptr;
    return notes ? find_in(*notes, field.note) : nullptr;
}

// Wraps what `get` reads of the object, or none when the object is absent.
template <class Record, class Get>
std::optional<FieldValue> read_of(const Record* record, Get get) {
    if (!record) return std::nullopt;
    return FieldValue(get(*record));
}

}  // namespace

std::optional<FieldValue> read_field(const ProjectRecord& project, const Field& field) {
    using F = FieldKind;
    using model::AudioReferenceRecord;
    using model::ClipRecord;
    using model::DeviceRecord;
    using model::NoteRecord;
    using model::TrackRecord;
    // These lambdas delay each lookup until a case calls it, so a field searches only the
    // collection it names. Project-wide cases never search at all.
    auto const track = [&] { return find_in(project.tracks, field.object); };
    auto const device = [&] { return find_in(project.devices, field.object); };
    auto const clip = [&] { return find_in(project.clips, field.object); };
    auto const note = [&] { return find_note(project, field); };
    auto const audio = [&] { return find_audio(project, field.object); };

    // The project-wide fields always yield a value. The other cases give none when their object id
    // is not found.
    switch (field.kind) {
        case F::project_name: return fv::Name{project.name};
        case F::project_note: return fv::Note{project.note};
        case F::tempo: return fv::Tempo{project.tempo_map.tempo};
        case F::time_signature: return fv::TimeSignature{project.time_signature};
        case F::loop_range: return fv::LoopRange{project.loop_range};
        case F::loop_enabled: return fv::Flag{project.loop_enabled};
        case F::metronome: return fv::Flag{project.metronome};
        case F::swing: return fv::Swing{project.swing};
        case F::key: return fv::Key{project.key};

        case F::track_name: return read_of(track(), [](const TrackRecord& t) { return fv::Name{t.name}; });
        case F::track_color: return read_of(track(), [](const TrackRecord& t) { return fv::Color{t.color}; });
        case F::track_volume:
            return read_of(track(), [](const TrackRecord& t) { return fv::Volume{t.mixer.volume}; });
        case F::track_pan: return read_of(track(), [](const TrackRecord& t) { return fv::Pan{t.mixer.pan}; });
        case F::track_muted: return read_of(track(), [](const TrackRecord& t) { return fv::Flag{t.mixer.muted}; });
        case F::track_soloed:
            return read_of(track(), [](const TrackRecord& t) { return fv::Flag{t.mixer.soloed}; });
        // A place pairs the parent's id with the track's order, so a track whose parent link is
        // empty gives none even though the track exists.
        case F::track_place: {
            auto const* t = track();
            if (!t || !t->parent) return std::nullopt;  // the master has no place among siblings
            return fv::Place{*t->parent, t->order};
        }

        // Both the device and a parameter key in the field are required. A key missing from the
        // device's parameter map gives none rather than a default value.
        case F::device_parameter: {
            auto const* d = device();
            if (!d || !field.parameter) return std::nullopt;
            auto const value = d->parameters.find(*field.parameter);
            if (value == d->parameters.end()) return std::nullopt;
            return fv::Parameter{value->second};
        }
        case F::device_enabled: return read_of(device(), [](const DeviceRecord& d) { return fv::Flag{d.enabled}; });
        case F::device_state: return read_of(device(), [](const DeviceRecord& d) { return fv::State{d.state}; });
        case F::device_face: return read_of(device(), [](const DeviceRecord& d) { return fv::Knobs{d.face}; });
        // A device's place is read as its order number alone, with no parent id, unlike a track's
        // place.
        case F::device_place: return read_of(device(), [](const DeviceRecord& d) { return fv::Order{d.order}; });

        case F::clip_start: return read_of(clip(), [](const ClipRecord& c) { return fv::Position{c.start}; });
        case F::clip_length: return read_of(clip(), [](const ClipRecord& c) { return fv::Duration{c.length}; });
        case F::clip_content_offset:
            return read_of(clip(), [](const ClipRecord& c) { return fv::Duration{c.content_offset}; });
        case F::clip_name: return read_of(clip(), [](const ClipRecord& c) { return fv::Name{c.name}; });
        case F::clip_track: return read_of(clip(), [](const ClipRecord& c) { return fv::Track{c.track}; });
        case F::clip_fade_in: return read_of(clip(), [](const ClipRecord& c) { return fv::Duration{c.fade_in}; });
        case F::clip_fade_out: return read_of(clip(), [](const ClipRecord& c) { return fv::Duration{c.fade_out}; });

        // Note start and length are both wrapped as Duration, while a clip's start is wrapped as a
        // Position.
        case F::note_start: return read_of(note(), [](const NoteRecord& n) { return fv::Duration{n.start}; });
        case F::note_pitch: return read_of(note(), [](const NoteRecord& n) { return fv::Pitch{n.pitch}; });
        case F::note_length: return read_of(note(), [](const NoteRecord& n) { return fv::Duration{n.length}; });
        case F::note_velocity:
            return read_of(note(), [](const NoteRecord& n) { return fv::Velocity{n.velocity}; });

        // Sends and markers are looked up inline with find_in on their own collections, keyed by
        // field.object.
        case F::send_level:
            return read_of(find_in(project.sends, field.object),
                           [](const model::SendRecord& s) { return fv::Volume{s.level}; });
        case F::marker_name:
            return read_of(find_in(project.markers, field.object),
                           [](const model::Marker& m) { return fv::Name{m.name}; });
        case F::marker_position:
            return read_of(find_in(project.markers, field.object),
                           [](const model::Marker& m) { return fv::Position{m.at}; });
        // Tempo changes are found through tempo_map::find_change rather than find_in. The
        // project-wide tempo field reads the map's base tempo instead.
        case F::tempo_change_position:
            return read_of(tempo_map::find_change(project.tempo_map, field.object),
                           [](const model::TempoChange& c) { return fv::Position{c.at}; });
        case F::tempo_change_tempo:
            return read_of(tempo_map::find_change(project.tempo_map, field.object),
                           [](const model::TempoChange& c) { return fv::Tempo{c.tempo}; });

        case F::audio_gain: return read_of(audio(), [](const AudioReferenceRecord& a) { return fv::Level{a.gain}; });
        case F::audio_following:
            return read_of(audio(), [](const AudioReferenceRecord& a) { return fv::Following{a.following}; });
        case F::audio_tempo:
            return read_of(audio(), [](const AudioReferenceRecord& a) { return fv::OwnTempo{a.tempo}; });
        case F::audio_transposition:
            return read_of(audio(), [](const AudioReferenceRecord& a) { return fv::Transposition{a.transposition}; });
        case F::audio_reversed:
            return read_of(audio(), [](const AudioReferenceRecord& a) { return fv::Flag{a.reversed}; });
    }
    // Reached only when field.kind matches none of the cases above, for example a value outside
    // the listed kinds.
    return std::nullopt;
}

}  // namespace morvalet::command
