/*
 * Applies one `Operation` directly to a `ProjectRecord`. `apply_operation` sends each variant form
 * to a helper that creates or deletes one object, inserts or removes a note or point, or assigns
 * one field. Failures come in four kinds: structural refusals carrying an `EditRefusal`, absent
 * objects, refused values and edit errors. The caller can tell them apart. Most helpers run every
 * check before they change the record. The order of those checks decides which failure is reported
 * when several apply.
 */
#include <cmath>

#include "commands/content_steps.hpp"
#include "commands/find_record.hpp"
#include "commands/operation.hpp"
#include "model/checked_inserts.hpp"
#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::command {

namespace {

using model::ProjectRecord;
namespace fv = field_value;
namespace op = operation;
using Status = base::Status<ApplyFailure>;

// These wrap a refusal, or the id of a missing object, into a failed `Status`.
Status structure(EditRefusal refusal) { return base::fail(ApplyFailure::structure(refusal)); }
Status absent(ObjectId id) { return base::fail(ApplyFailure::absent(id)); }

// --- Creating and deleting objects -------------------------------------------

Status create_track(ProjectRecord& project, const model::TrackRecord& track) {
    // The checks run in order: duplicate id, then a track with no parent (which would be a second
    // root), then a missing parent. A track is inserted only after all three pass.
    if (project.tracks.contains(track.id)) return structure(EditRefusal::already_exists(track.id));
    if (!track.parent) return structure(EditRefusal::master_is_fixed());  // there is only one root
    if (!project.tracks.contains(*track.parent)) return structure(EditRefusal::missing(*track.parent));
    project.tracks.emplace(track.id, track);
    return {};
}

// Scans every collection compared here against the id. A single match is enough to block deletion,
// so deleting a track requires its dependents to be removed first.
bool track_in_use(const ProjectRecord& project, ObjectId id) {
    for (auto const& [_, track] : project.tracks)
        if (track.parent == id) return true;
    for (auto const& [_, clip] : project.clips)
        if (clip.track == id) return true;
    for (auto const& [_, send] : project.sends)
        if (send.from == id || send.to == id) return true;
    for (auto const& [_, device] : project.devices)
        if (device.track == id) return true;
    for (auto const& [target, _] : project.automation)
        if (target.device == id) return true;
    return false;
}

Status delete_track(ProjectRecord& project, ObjectId id) {
    // The master check comes first, so the master is reported as fixed rather than as in use.
    if (id == project.master) return structure(EditRefusal::master_is_fixed());
    if (!project.tracks.contains(id)) return structure(EditRefusal::missing(id));
    if (track_in_use(project, id)) return structure(EditRefusal::still_in_use(id));
    project.tracks.erase(id);
    return {};
}

Status create_content(ProjectRecord& project, ObjectId id, const model::ContentRecord& content) {
    if (project.contents.contains(id)) return structure(EditRefusal::already_exists(id));
    project.contents.emplace(id, content);
    return {};
}

Status delete_content(ProjectRecord& project, ObjectId id) {
    // The in-use check runs before the existence check. An id that is absent but still named by a
    // clip therefore reports still-in-use.
    for (auto const& [_, clip] : project.clips)
        if (clip.content == id) return structure(EditRefusal::still_in_use(id));
    if (!project.contents.contains(id)) return structure(EditRefusal::missing(id));
    project.contents.erase(id);
    return {};
}

Status create_clip(ProjectRecord& project, const model::ClipRecord& clip) {
    if (auto inserted = model::insert_clip(project, clip); !inserted) return structure(inserted.error());
    return {};
}

Status insert_note(ProjectRecord& project, ObjectId content, const model::NoteRecord& note) {
    auto* record = find_in(project.contents, content);
    // Content without a note map reads as absent, the same as content that does not exist, so
    // inserting notes into non-note content fails as absent.
    auto* notes = record ? record->notes() : nullptr;
    if (!notes) return absent(content);
    if (notes->contains(note.id)) return structure(EditRefusal::already_exists(note.id));
    notes->emplace(note.id, note);
    return {};
}

Status remove_note(ProjectRecord& project, ObjectId content, ObjectId note) {
    auto* record = find_in(project.contents, content);
    auto* notes = record ? record->notes() : nullptr;
    if (!notes) return absent(content);
    // `erase` returns how many entries it removed, so 0 means the note was not there.
    if (!notes->erase(note)) return absent(note);
    return {};
}

Status create_send(ProjectRecord& project, const model::SendRecord& send) {
    if (auto inserted = model::insert_send(project, send); !inserted) return structure(inserted.error());
    return {};
}

template <class Map>
Status erase_present(Map& map, ObjectId id) {
    // Relies on `erase` returning the count removed; 0 becomes a missing refusal.
    if (!map.erase(id)) return structure(EditRefusal::missing(id));
    return {};
}

Status create_marker(ProjectRecord& project, const model::Marker& marker) {
    if (project.markers.contains(marker.id)) return structure(EditRefusal::already_exists(marker.id));
    project.markers.emplace(marker.id, marker);
    return {};
}

Status create_tempo_change(ProjectRecord& project, const model::TempoChange& change) {
    // A duplicate id is refused before the position is checked. A non-positive position is refused
    // as an edit error, not as a structural refusal.
    if (project.tempo_map.tempo_changes.contains(change.id))
        return structure(EditRefusal::already_exists(change.id));
    // The song's own tempo holds from the start; a change at or before it
    // would make a map that no stored song may hold.
    if (!is_positive(change.at)) return base::fail(ApplyFailure::edit(EditError::out_of_range()));
    if (auto added = tempo_map::add_change(project.tempo_map, change); !added)
        return structure(added.error());
    return {};
}

Status delete_tempo_change(ProjectRecord& project, ObjectId id) {
    // Removal failures from the tempo map are passed on as structural refusals.
    if (auto removed = tempo_map::remove_change(project.tempo_map, id); !removed) return structure(removed.error());
    return {};
}

Status create_device(ProjectRecord& project, const model::DeviceRecord& device) {
    if (auto inserted = model::insert_device(project, device); !inserted) return structure(inserted.error());
    return {};
}

Status delete_device(ProjectRecord& project, ObjectId id) {
    // A device cannot be deleted while any automation target names it.
    if (!project.devices.contains(id)) return structure(EditRefusal::missing(id));
    for (auto const& [target, _] : project.automation)
        if (target.device == id) return structure(EditRefusal::still_in_use(id));
    project.devices.erase(id);
    return {};
}

Status put_point(ProjectRecord& project, const model::AutomationTarget& target, const model::PointRecord& point) {
    if (auto inserted = model::insert_point(project, target, point); !inserted) return structure(inserted.error());
    return {};
}

Status remove_point(ProjectRecord& project, const model::AutomationTarget& target, ObjectId point) {
    // A missing curve and a missing point both report the point as missing. Once the last point
    // goes, the target's entry is erased as well.
    auto const curve = project.automation.find(target);
    if (curve == project.automation.end() || !curve->second.erase(point))
        return structure(EditRefusal::missing(point));
    if (curve->second.empty()) project.automation.erase(curve);
    return {};
}

// --- Assigning a field ---------------------------------------------------------

// Moves a track under `parent` at `order`, checked in the order the history
// relies on.
Status move_track(ProjectRecord& project, ObjectId track, const fv::Place& place) {
    // The checks run in order: master, then missing parent, then nesting (through
    // `is_inside_track`), then missing track, then feedback. Parent and place are written only
    // after all of them pass.
    if (track == project.master) return structure(EditRefusal::master_is_fixed());
    if (!project.tracks.contains(place.parent)) return structure(EditRefusal::missing(place.parent));
    if (model::is_inside_track(project, track, place.parent)) return structure(EditRefusal::would_nest_in_itself());
    auto* record = find_in(project.tracks, track);
    if (!record) return structure(EditRefusal::missing(track));
    // With the new link the track feeds its new parent; signal that can
    // already flow from there back to the track would go round for ever.
    if (model::signal_reaches(project, place.parent, track, track)) return structure(EditRefusal::would_feed_back());
    record->parent = place.parent;
    record->order = place.order;
    return {};
}

// Returns null and sets `failure` to say which id was missing: the content (or content without
// notes) or the note. When a note is found, `failure` is left untouched.
model::NoteRecord* find_note(ProjectRecord& project, const Field& field, Status& failure) {
    auto* content = find_in(project.contents, field.object);
    auto* notes = content ? content->notes() : nullptr;
    if (!notes) {
        failure = absent(field.object);
        return nullptr;
    }
    auto* note = find_in(*notes, field.note);
    if (!note) failure = absent(field.note);
    return note;
}

model::AudioReferenceRecord* find_audio(ProjectRecord& project, ObjectId id) {
    // Null both for missing content and for content that holds no audio reference.
    auto* content = find_in(project.contents, id);
    return content ? content->audio() : nullptr;
}

// Finds the object of `field` in `map` and applies `change` to it; `change`
// gives false to refuse the value, leaving the object as it was.
template <class Map, class Change>
Status change_object(Map& map, const Field& field, Change change) {
    // The object is looked up first, so a missing object is reported as absent even when the value
    // would also be refused.
    auto* record = find_in(map, field.object);
    if (!record) return absent(field.object);
    if (!change(*record)) return base::fail(ApplyFailure::refused_value(field));
    return {};
}

Status change_note(ProjectRecord& project, const Field& field, auto change) {
    // `failure` is returned only on the null path, after `find_note` has set it.
    Status failure;
    auto* note = find_note(project, field, failure);
    if (!note) return failure;
    if (!change(*note)) return base::fail(ApplyFailure::refused_value(field));
    return {};
}

// The change returns nothing here, so once the audio reference is found every value is taken.
Status change_audio(ProjectRecord& project, const Field& field, auto change) {
    auto* audio = find_audio(project, field.object);
    if (!audio) return absent(field.object);
    change(*audio);
    return {};
}

Status assign(ProjectRecord& project, const Field& field, const FieldValue& to) {
    using F = FieldKind;
    // Each `std::get` below relies on this check to find the alternative it names. A value of the
    // wrong kind is refused before any lookup.
    if (value_kind_of(field.kind) != kind_of(to))
        return base::fail(ApplyFailure::refused_value(field));
    // Built once and used by the cases that refuse a value before looking the object up, and by
    // the fall-through at the end.
    auto const refused = base::fail(ApplyFailure::refused_value(field));
    auto const& value = to;

    switch (field.kind) {
        case F::project_name: project.name = std::get<fv::Name>(value).text; return {};
        case F::project_note: project.note = std::get<fv::Note>(value).text; return {};
        case F::tempo:
            // `tempo_map::rebuild` runs right after the base tempo is assigned. Tempo changes
            // themselves are edited through the `tempo_map` functions further down.
            project.tempo_map.tempo = std::get<fv::Tempo>(value).bpm;
            tempo_map::rebuild(project.tempo_map);
            return {};
        case F::time_signature: project.time_signature = std::get<fv::TimeSignature>(value).value; return {};
        case F::loop_range: project.loop_range = std::get<fv::LoopRange>(value).value; return {};
        case F::loop_enabled: project.loop_enabled = std::get<fv::Flag>(value).on; return {};
        case F::metronome: project.metronome = std::get<fv::Flag>(value).on; return {};
        case F::swing: project.swing = std::get<fv::Swing>(value).percent; return {};
        case F::key: project.key = std::get<fv::Key>(value).value; return {};

        case F::track_name:
            return change_object(project.tracks, field, [&](model::TrackRecord& t) {
                t.name = std::get<fv::Name>(value).text;
                return true;
            });
        case F::track_color:
            return change_object(project.tracks, field, [&](model::TrackRecord& t) {
                t.color = std::get<fv::Color>(value).value;
                return true;
            });
        case F::track_volume:
            return change_object(project.tracks, field, [&](model::TrackRecord& t) {
                t.mixer.volume = std::get<fv::Volume>(value).db;
                return true;
            });
        case F::track_pan:
            return change_object(project.tracks, field, [&](model::TrackRecord& t) {
                t.mixer.pan = std::get<fv::Pan>(value).value;
                return true;
            });
        case F::track_muted:
            return change_object(project.tracks, field, [&](model::TrackRecord& t) {
                t.mixer.muted = std::get<fv::Flag>(value).on;
                return true;
            });
        case F::track_soloed:
            return change_object(project.tracks, field, [&](model::TrackRecord& t) {
                t.mixer.soloed = std::get<fv::Flag>(value).on;
                return true;
            });
        case F::track_place: return move_track(project, field.object, std::get<fv::Place>(value));

        case F::device_parameter:
            // Refused when the field names no parameter or when `set_parameter` rejects the value.
            return change_object(project.devices, field, [&](model::DeviceRecord& d) {
                return field.parameter &&
                       device::set_parameter(d, *field.parameter, std::get<fv::Parameter>(value).value);
            });
        case F::device_enabled:
            return change_object(project.devices, field, [&](model::DeviceRecord& d) {
                d.enabled = std::get<fv::Flag>(value).on;
                return true;
            });
        case F::device_state:
            return change_object(project.devices, field, [&](model::DeviceRecord& d) {
                if (!d.plugin) return false;  // only a plug-in keeps a saved state
                d.state = std::get<fv::State>(value).hash;
                return true;
            });
        case F::device_face:
            return change_object(project.devices, field, [&](model::DeviceRecord& d) {
                // `checked_face_knobs` alone decides whether the knob list is accepted.
                return device::checked_face_knobs(d, std::get<fv::Knobs>(value).ids);
            });
        case F::device_place:
            return change_object(project.devices, field, [&](model::DeviceRecord& d) {
                d.order = std::get<fv::Order>(value).key;
                return true;
            });

        case F::clip_start:
            return change_object(project.clips, field, [&](model::ClipRecord& c) {
                // Start and length checks belong to the model helpers; a false result becomes a
                // refused value.
                return model::clip_set_start(c, std::get<fv::Position>(value).at);
            });
        case F::clip_length:
            return change_object(project.clips, field, [&](model::ClipRecord& c) {
                return model::clip_set_length(c, std::get<fv::Duration>(value).length);
            });
        case F::clip_content_offset:
            return change_object(project.clips, field, [&](model::ClipRecord& c) {
                auto const offset = std::get<fv::Duration>(value).length;
                // Zero is accepted; only a negative offset is refused.
                if (is_negative(offset)) return false;
                c.content_offset = offset;
                return true;
            });
        case F::clip_name:
            return change_object(project.clips, field, [&](model::ClipRecord& c) {
                c.name = std::get<fv::Name>(value).text;
                return true;
            });
        case F::clip_track:
            // The move goes through `set_clip_track`, and all of its refusals, including a missing
            // clip, come back as structural failures rather than absent.
            if (auto moved = model::set_clip_track(project, field.object, std::get<fv::Track>(value).id); !moved)
                return structure(moved.error());
            return {};
        case F::clip_fade_in:
        case F::clip_fade_out:
            // One change serves both fades, and `field.kind` picks which member receives the
            // length.
            return change_object(project.clips, field, [&](model::ClipRecord& c) {
                auto const fade = std::get<fv::Duration>(value).length;
                if (is_negative(fade)) return false;
                (field.kind == F::clip_fade_in ? c.fade_in : c.fade_out) = fade;
                return true;
            });

        case F::note_start:
            return change_note(project, field, [&](model::NoteRecord& n) {
                auto const start = std::get<fv::Duration>(value).length;
                // A note may start at 0, but its length below must be strictly positive.
                if (is_negative(start)) return false;
                n.start = start;
                return true;
            });
        case F::note_pitch:
            return change_note(project, field, [&](model::NoteRecord& n) {
                // Cents from 0 to 12700 are accepted. A pitch of -1 becomes 4294967295 as
                // unsigned, which is above the limit.
                auto const pitch = std::get<fv::Pitch>(value).cents;
                // Read as unsigned, so a negative pitch is refused too.
                if (static_cast<std::uint32_t>(pitch) > 12700) return false;
                n.pitch = pitch;
                return true;
            });
        case F::note_length:
            return change_note(project, field, [&](model::NoteRecord& n) {
                auto const length = std::get<fv::Duration>(value).length;
                if (!is_positive(length)) return false;
                n.length = length;
                return true;
            });
        case F::note_velocity:
            return change_note(project, field, [&](model::NoteRecord& n) {
                n.velocity = std::get<fv::Velocity>(value).value;
                return true;
            });

        case F::send_level:
            return change_object(project.sends, field, [&](model::SendRecord& s) {
                s.level = std::get<fv::Volume>(value).db;
                return true;
            });
        case F::marker_name:
            return change_object(project.markers, field, [&](model::Marker& m) {
                m.name = std::get<fv::Name>(value).text;
                return true;
            });
        case F::marker_position: {
            auto const at = std::get<fv::Position>(value).at;
            // A negative position on a marker that does not exist reports a refused value, not an
            // absent marker.
            if (is_negative(at)) return refused;  // before the marker is looked up
            return change_object(project.markers, field, [&](model::Marker& m) {
                m.at = at;
                return true;
            });
        }
        case F::tempo_change_position: {
            // Here the lookup comes first, so a missing change reports absent even when the
            // position is also bad. The position rule matches `create_tempo_change`.
            if (!tempo_map::find_change(project.tempo_map, field.object)) return absent(field.object);
            auto const at = std::get<fv::Position>(value).at;
            if (!is_positive(at)) return refused;
            tempo_map::move_change(project.tempo_map, field.object, at);
            return {};
        }
        case F::tempo_change_tempo:
            // A false result from `set_change_tempo` is reported as an absent change.
            if (!tempo_map::set_change_tempo(project.tempo_map, field.object, std::get<fv::Tempo>(value).bpm))
                return absent(field.object);
            return {};

        case F::audio_gain: {
            auto const gain = std::get<fv::Level>(value).db;
            // Refuses NaN and the infinities.
            if (!std::isfinite(gain)) return refused;  // before the content is looked up
            return change_audio(project, field, [&](model::AudioReferenceRecord& a) { a.gain = gain; });
        }
        case F::audio_following:
            return change_audio(project, field, [&](model::AudioReferenceRecord& a) {
                a.following = std::get<fv::Following>(value).value;
            });
        case F::audio_tempo:
            return change_audio(project, field,
                                [&](model::AudioReferenceRecord& a) { a.tempo = std::get<fv::OwnTempo>(value).bpm; });
        case F::audio_transposition:
            return change_audio(project, field, [&](model::AudioReferenceRecord& a) {
                a.transposition = std::get<fv::Transposition>(value).semitones;
            });
        case F::audio_reversed:
            return change_audio(project, field,
                                [&](model::AudioReferenceRecord& a) { a.reversed = std::get<fv::Flag>(value).on; });
    }
    // Reached only for a field kind that the switch does not list.
    return refused;
}

}  // namespace

Status apply_operation(ProjectRecord& project, const Operation& operation) {
    // `if constexpr` picks one helper per alternative at compile time. The final branch serves
    // `RemovePoint` and any alternative not listed above. Delete and remove forms pass only the id
    // of the record they carry.
    return std::visit(
        [&project]<class T>(const T& o) -> Status {
            if constexpr (std::is_same_v<T, op::Assign>) return assign(project, o.field, o.to);
            else if constexpr (std::is_same_v<T, op::CreateTrack>) return create_track(project, o.track);
            else if constexpr (std::is_same_v<T, op::DeleteTrack>) return delete_track(project, o.track.id);
            else if constexpr (std::is_same_v<T, op::CreateContent>) return create_content(project, o.id, o.content);
            else if constexpr (std::is_same_v<T, op::DeleteContent>) return delete_content(project, o.id);
            else if constexpr (std::is_same_v<T, op::CreateClip>) return create_clip(project, o.clip);
            else if constexpr (std::is_same_v<T, op::DeleteClip>) return erase_present(project.clips, o.clip.id);
            else if constexpr (std::is_same_v<T, op::InsertNote>) return insert_note(project, o.content, o.note);
            else if constexpr (std::is_same_v<T, op::RemoveNote>) return remove_note(project, o.content, o.note.id);
            else if constexpr (std::is_same_v<T, op::CreateSend>) return create_send(project, o.send);
            else if constexpr (std::is_same_v<T, op::DeleteSend>) return erase_present(project.sends, o.send.id);
            else if constexpr (std::is_same_v<T, op::CreateMarker>) return create_marker(project, o.marker);
            else if constexpr (std::is_same_v<T, op::DeleteMarker>)
                return erase_present(project.markers, o.marker.id);
            else if constexpr (std::is_same_v<T, op::CreateTempoChange>) return create_tempo_change(project, o.change);
            else if constexpr (std::is_same_v<T, op::DeleteTempoChange>)
                return delete_tempo_change(project, o.change.id);
            else if constexpr (std::is_same_v<T, op::CreateDevice>) return create_device(project, o.device);
            else if constexpr (std::is_same_v<T, op::DeleteDevice>) return delete_device(project, o.device.id);
            else if constexpr (std::is_same_v<T, op::InsertPoint>) return put_point(project, o.target, o.point);
            else return remove_point(project, o.target, o.point.id);
        },
        operation);
}

}  // namespace morvalet::command
