/*
 * Finds deletions that must not be carried out, one deleting transaction at a time. Each
 * transaction's deleted tracks, clips and devices are first indexed, so that any deletion can find
 * a parent deleted in the same transaction whatever the operation order. Each deletion then gets
 * its own object and a root: the topmost deleted track it lies on, the deleted clip of a deleted
 * content, a deleted device, or else the object itself. A root is contested when a transaction
 * from another replica, concurrent with the deleting one, touches one of its deleted objects.
 * Every deletion under that root is then listed with the stamp of the first touching change found.
 */
#include "versioning/contested_deletions.hpp"

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace morvalet::versioning {

namespace {

namespace op = command::operation;
namespace fv = command::field_value;
using command::FieldKind;
using command::Operation;

// --- Which fields belong to which object -------------------------------------

bool is_track_field(FieldKind kind) { return kind >= FieldKind::track_name && kind <= FieldKind::track_place; }
// Relies on the enum order: the fields from clip_start to clip_track are contiguous, and the two
// fades lie outside that span.
bool is_clip_field(FieldKind kind) {
    return (kind >= FieldKind::clip_start && kind <= FieldKind::clip_track) || kind == FieldKind::clip_fade_in ||
           kind == FieldKind::clip_fade_out;
}
// Relies on audio_gain through audio_reversed being contiguous in the enum.
bool is_audio_field(FieldKind kind) { return kind >= FieldKind::audio_gain && kind <= FieldKind::audio_reversed; }
bool is_marker_field(FieldKind kind) { return kind == FieldKind::marker_name || kind == FieldKind::marker_position; }
bool is_tempo_change_field(FieldKind kind) {
    return kind == FieldKind::tempo_change_position || kind == FieldKind::tempo_change_tempo;
}

// A note or audio field of the content.
bool assigns_content(const op::Assign& assign, ObjectId content) {
    return (command::is_note_field(assign.field.kind) || is_audio_field(assign.field.kind)) &&
           assign.field.object == content;
}

// A track is touched when one of its own fields is assigned, or when anything is placed under it.
// It is also touched when a clip is moved onto it, or when a child track, clip, device or send on
// it is created. An automation point inserted on a curve whose target names the track also counts.
bool touches_track(ObjectId track, const Operation& operation) {
    if (const auto* assign = std::get_if<op::Assign>(&operation)) {
        if (is_track_field(assign->field.kind) && assign->field.object == track) return true;
        // Any assignment whose value is a place with this track as parent counts, whatever object
        // is being placed.
        if (const auto* place = std::get_if<fv::Place>(&assign->to); place && place->parent == track) return true;
        const auto* moved_to = std::get_if<fv::Track>(&assign->to);
        return assign->field.kind == FieldKind::clip_track && moved_to && moved_to->id == track;
    }
    if (const auto* created = std::get_if<op::CreateTrack>(&operation)) return created->track.parent == track;
    if (const auto* created = std::get_if<op::CreateClip>(&operation)) return created->clip.track == track;
    if (const auto* created = std::get_if<op::CreateSend>(&operation))
        return created->send.from == track || created->send.to == track;
    if (const auto* created = std::get_if<op::CreateDevice>(&operation)) return created->device.track == track;
    // Track curves name the track in the target's device slot, so this compares against the track
    // id.
    if (const auto* inserted = std::get_if<op::InsertPoint>(&operation)) return inserted->target.device == track;
    return false;
}

// Creating a clip that shows the content is not counted here; only a deleted content checks for
// it.
bool touches_content(ObjectId content, const Operation& operation) {
    if (const auto* assign = std::get_if<op::Assign>(&operation)) return assigns_content(*assign, content);
    if (const auto* inserted = std::get_if<op::InsertNote>(&operation)) return inserted->content == content;
    if (const auto* removed = std::get_if<op::RemoveNote>(&operation)) return removed->content == content;
    return false;
}

// An assignment to a field of the kinds `is_field` picks, on `object`.
template <class IsField>
bool assigns_field_of(const Operation& operation, ObjectId object, IsField is_field) {
    const auto* assign = std::get_if<op::Assign>(&operation);
    return assign && is_field(assign->field.kind) && assign->field.object == object;
}

// --- What one transaction deletes --------------------------------------------

struct DeletionIndexes {
    // Filled by index_deletions; a repeated id keeps the last entry seen. The map of clips is
    // keyed by content, so two deleted clips of one content keep only the later.
    std::map<ObjectId, std::optional<ObjectId>> tracks;          // deleted track → its parent
    std::map<ObjectId, std::pair<ObjectId, ObjectId>> clips_by_content;  // content → (clip, its track)
    std::map<ObjectId, ObjectId> devices;                        // deleted device → its track
};

// One pass over the operations, so the indexes cover deletions made both before and after any
// given operation.
DeletionIndexes index_deletions(const Transaction& transaction) {
    DeletionIndexes indexes;
    for (const Operation& operation : transaction.operations) {
        if (const auto* track = std::get_if<op::DeleteTrack>(&operation))
            indexes.tracks.insert_or_assign(track->track.id, track->track.parent);
        else if (const auto* clip = std::get_if<op::DeleteClip>(&operation))
            indexes.clips_by_content.insert_or_assign(clip->clip.content,
                                                      std::pair(clip->clip.id, clip->clip.track));
        else if (const auto* device = std::get_if<op::DeleteDevice>(&operation))
            indexes.devices.insert_or_assign(device->device.id, device->device.track);
    }
    return indexes;
}

// The topmost track the transaction deletes above `track`. The walk is
// bounded by the number of deleted tracks, so parents that form a ring in
// damaged records cannot keep it going.
ObjectId top(const DeletionIndexes& indexes, ObjectId track) {
    // Example: A has parent B, B has parent C, all three deleted, and C has no parent. The walk
    // goes from A to B to C and returns C. If B's parent were not deleted, it would stop at B.
    ObjectId current = track;
    for (std::size_t steps = 0; steps < indexes.tracks.size(); ++steps) {
        const auto entry = indexes.tracks.find(current);
        // Stops when the current track has no parent, or when its parent is not deleted in this
        // transaction.
        if (entry == indexes.tracks.end() || !entry->second || !indexes.tracks.contains(*entry->second)) break;
        current = *entry->second;
    }
    return current;
}

// The root of anything that lies on `track`: the topmost deleted track when
// the transaction deletes the track, else `own`.
DeletedObject root_on_track(const DeletionIndexes& indexes, ObjectId track, DeletedObject own) {
    // When the track itself is deleted, the object's root is the top of its deleted ancestors;
    // otherwise the object stays its own root.
    if (indexes.tracks.contains(track)) return deleted::Track{top(indexes, track)};
    return own;
}

// `own` is what concurrent changes are checked against. `root` groups the deletions that stand or
// fall together.
struct Deletion {
    DeletedObject own;
    DeletedObject root;
};

// A deleted object is a variant of small trivially copyable records; g++ 12
// copies its whole storage and, at -O2, takes the unused tail of a smaller
// alternative for a read of uninitialized memory. Nothing reads that tail.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Returns nullopt for operations that delete nothing.
std::optional<Deletion> deletion_of(const DeletionIndexes& indexes, const Operation& operation) {
    if (const auto* o = std::get_if<op::DeleteTrack>(&operation))
        return Deletion{deleted::Track{o->track.id}, deleted::Track{top(indexes, o->track.id)}};
    if (const auto* o = std::get_if<op::DeleteClip>(&operation)) {
        const DeletedObject own = deleted::Clip{o->clip.id, o->clip.content};
        return Deletion{own, root_on_track(indexes, o->clip.track, own)};
    }
    if (const auto* o = std::get_if<op::DeleteContent>(&operation)) {
        const DeletedObject own = deleted::Content{o->id};
        const auto clip = indexes.clips_by_content.find(o->id);
        // Without a deleted clip showing it, a deleted content is its own root.
        if (clip == indexes.clips_by_content.end()) return Deletion{own, own};
        const auto [clip_id, track] = clip->second;
        // With such a clip, the root is that clip, or the top deleted track when the clip's track
        // is deleted too.
        return Deletion{own, root_on_track(indexes, track, deleted::Clip{clip_id, o->id})};
    }
    if (const auto* o = std::get_if<op::DeleteDevice>(&operation)) {
        const DeletedObject own = deleted::Device{o->device.id};
        return Deletion{own, root_on_track(indexes, o->device.track, own)};
    }
    if (const auto* o = std::get_if<op::DeleteSend>(&operation)) {
        const DeletedObject own = deleted::Send{o->send.id};
        // A deleted source track wins over the destination track.
        if (indexes.tracks.contains(o->send.from)) return Deletion{own, deleted::Track{top(indexes, o->send.from)}};
        return Deletion{own, root_on_track(indexes, o->send.to, own)};
    }
    if (const auto* o = std::get_if<op::RemovePoint>(&operation)) {
        // The curve's target names a device, or a track for its own curves.
        const ObjectId named = o->target.device;
        const DeletedObject own = deleted::Point{named, o->point.id};
        // When the named device is deleted here, the root is the device, or its top deleted track.
        if (const auto device = indexes.devices.find(named); device != indexes.devices.end())
            return Deletion{own, root_on_track(indexes, device->second, deleted::Device{named})};
        return Deletion{own, root_on_track(indexes, named, own)};
    }
    if (const auto* o = std::get_if<op::RemoveNote>(&operation)) {
        // A removed note is its own root, even when its content is deleted in the same
        // transaction.
        const DeletedObject own = deleted::Note{o->content, o->note.id};
        return Deletion{own, own};
    }
    if (const auto* o = std::get_if<op::DeleteMarker>(&operation)) {
        const DeletedObject own = deleted::Marker{o->marker.id};
        return Deletion{own, own};
    }
    if (const auto* o = std::get_if<op::DeleteTempoChange>(&operation)) {
        const DeletedObject own = deleted::TempoChange{o->change.id};
        return Deletion{own, own};
    }
    return std::nullopt;
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Orders deleted objects by kind, then identities, for the map of changed
// roots.
struct DeletedObjectLess {
    // The key is the alternative's index, then one or two ids. Kinds with a single id fill the
    // second slot with a default id, so equal kinds compare by id alone.
    static std::tuple<std::size_t, ObjectId, ObjectId> key(const DeletedObject& object) {
        const std::size_t kind = object.index();
        return std::visit(
            [kind]<class T>(const T& o) -> std::tuple<std::size_t, ObjectId, ObjectId> {
                if constexpr (std::is_same_v<T, deleted::Clip>) return {kind, o.clip, o.content};
                else if constexpr (std::is_same_v<T, deleted::Note>) return {kind, o.content, o.note};
                else if constexpr (std::is_same_v<T, deleted::Point>) return {kind, o.device, o.point};
                else return {kind, o.id, ObjectId{}};
            },
            object);
    }
    bool operator()(const DeletedObject& a, const DeletedObject& b) const { return key(a) < key(b); }
};

// Two transactions are concurrent when neither one's seen set covers the other's stamp.
bool concurrent(const Transaction& a, const Transaction& b) {
    return !covers_include_stamp(a.seen, b.id) && !covers_include_stamp(b.seen, a.id);
}

// The first transaction of the list that another computer wrote without
// knowing of `deleting`, and that touches `object`.
const Transaction* first_concurrent_change(std::span<const Transaction* const> transactions,
                                           const Transaction& deleting, const DeletedObject& object) {
    for (const Transaction* other : transactions) {
        // Changes from the deleting transaction's own replica are skipped, as are those it knew of
        // or that knew of it.
        if (other->id.replica == deleting.id.replica || !concurrent(deleting, *other)) continue;
        for (const Operation& operation : other->operations)
            if (operation_touches(object, operation)) return other;
    }
    return nullptr;
}

}  // namespace

bool is_device_field(command::FieldKind kind) {
    // Relies on device_parameter through device_place being contiguous in the enum.
    return kind >= command::FieldKind::device_parameter && kind <= command::FieldKind::device_place;
}

bool operation_touches(const DeletedObject& object, const Operation& operation) {
    return std::visit(
        [&operation]<class T>(const T& o) -> bool {
            if constexpr (std::is_same_v<T, deleted::Track>) {
                return touches_track(o.id, operation);
            } else if constexpr (std::is_same_v<T, deleted::Clip>) {
                return assigns_field_of(operation, o.clip, is_clip_field) || touches_content(o.content, operation);
            } else if constexpr (std::is_same_v<T, deleted::Content>) {
                if (const auto* created = std::get_if<op::CreateClip>(&operation))
                    return created->clip.content == o.id;
                return touches_content(o.id, operation);
            } else if constexpr (std::is_same_v<T, deleted::Note>) {
                const auto* assign = std::get_if<op::Assign>(&operation);
                return assign && command::is_note_field(assign->field.kind) && assign->field.object == o.content &&
                       assign->field.note == o.note;
            } else if constexpr (std::is_same_v<T, deleted::Send>) {
                return assigns_field_of(operation, o.id, [](FieldKind kind) { return kind == FieldKind::send_level; });
            } else if constexpr (std::is_same_v<T, deleted::Marker>) {
                return assigns_field_of(operation, o.id, is_marker_field);
            } else if constexpr (std::is_same_v<T, deleted::TempoChange>) {
                return assigns_field_of(operation, o.id, is_tempo_change_field);
            } else if constexpr (std::is_same_v<T, deleted::Device>) {
                if (const auto* inserted = std::get_if<op::InsertPoint>(&operation))
                    return inserted->target.device == o.id;
                return assigns_field_of(operation, o.id, is_device_field);
            } else {
                return false;  // a point
            }
        },
        object);
}

std::map<OperationKey, Contest> contested_deletions(std::span<const Transaction* const> transactions) {
    std::map<OperationKey, Contest> contested;
    // Every transaction is treated in turn as the deleting one and checked against all the others.
    for (const Transaction* deleting : transactions) {
        const DeletionIndexes indexes = index_deletions(*deleting);

        // Each deletion keeps its position in the transaction, which becomes part of its
        // OperationKey.
        std::vector<std::pair<std::size_t, Deletion>> deletions;
        for (std::size_t position = 0; position < deleting->operations.size(); ++position)
            if (auto deletion = deletion_of(indexes, deleting->operations[position]))
                deletions.emplace_back(position, std::move(*deletion));
        if (deletions.empty()) continue;

        // Each root keeps the stamp of the first concurrent change found for
        // any of its parts.
        std::map<DeletedObject, Timestamp, DeletedObjectLess> changed_roots;
        for (const auto& [position, deletion] : deletions) {
            // Once a root has a stamp, later deletions under it are not checked again, so the
            // stamp is the one found first in operation order.
            if (changed_roots.contains(deletion.root)) continue;
            if (const Transaction* change = first_concurrent_change(transactions, *deleting, deletion.own))
                changed_roots.emplace(deletion.root, change->id);
        }

        // A second pass is needed so that deletions under a changed root are listed even when
        // their own object was untouched or came before the touched one.
        for (const auto& [position, deletion] : deletions)
            if (const auto changed = changed_roots.find(deletion.root); changed != changed_roots.end())
                contested.emplace(OperationKey{deleting->id, position},
                                  Contest{deletion.root, deleting->id, changed->second});
    }
    return contested;
}

}  // namespace morvalet::versioning
