/*
 * Builds the operation that undoes a given one, reading the project as it stands after that
 * operation was applied. For each kind it first checks that the project shows the operation's
 * effect, and returns none when it does not. An assign needs the field to hold its new value, a
 * create needs the object still present, and a delete or removal needs the id free again. The undo
 * of a create carries the object as it now is, while the undo of a delete carries the record the
 * delete held.
 */
#include "commands/find_record.hpp"
#include "commands/operation.hpp"

namespace morvalet::command {

namespace {

using model::ProjectRecord;
namespace op = operation;

// Gives the notes of a content, or null both when the content is missing and when its notes()
// gives none, so callers treat the two cases alike.
const model::NoteMap* held_notes(const ProjectRecord& project, ObjectId content) {
    auto const* record = find_in(project.contents, content);
    return record ? record->notes() : nullptr;
}

// Automation is keyed by target; a target with no curve yields null.
const model::Curve* curve_of(const ProjectRecord& project, const model::AutomationTarget& target) {
    auto const found = project.automation.find(target);
    return found == project.automation.end() ? nullptr : &found->second;
}

// The delete that removes the object as it now is; none when it is gone.
template <class Delete, class Map>
std::optional<Operation> delete_current(const Map& map, ObjectId id) {
    // The delete carries the record as it is found now, not as it was created, so later changes to
    // the object are part of what the delete holds.
    auto const* current = find_in(map, id);
    if (!current) return std::nullopt;
    return Operation(Delete{*current});
}

// The create that brings the carried record back; none when its id is taken.
template <class Create, class Map, class Record>
std::optional<Operation> create_again(const Map& map, const Record& record) {
    // A taken id means another record already sits under it, so recreating would clash and none is
    // returned instead.
    if (find_in(map, record.id)) return std::nullopt;
    return Operation(Create{record});
}

}  // namespace

std::optional<Operation> inverse_operation(const ProjectRecord& project, const Operation& operation) {
    return std::visit(
        [&project]<class T>(const T& o) -> std::optional<Operation> {
            if constexpr (std::is_same_v<T, op::Assign>) {
                auto const current = read_field(project, o.field);
                // Returns none when the field cannot be read or no longer holds `to`; otherwise
                // the undo swaps `from` and `to`.
                if (!current || !field_values_equal(*current, o.to)) return std::nullopt;
                return Operation(op::Assign{o.field, o.to, o.from});
            } else if constexpr (std::is_same_v<T, op::CreateTrack>) {
                return delete_current<op::DeleteTrack>(project.tracks, o.track.id);
            } else if constexpr (std::is_same_v<T, op::DeleteTrack>) {
                return create_again<op::CreateTrack>(project.tracks, o.track);
            } else if constexpr (std::is_same_v<T, op::CreateContent>) {
                // Content is keyed by its own id, and the undo delete holds the whole current
                // content record, so undoing that delete can bring all of it back.
                auto const* current = find_in(project.contents, o.id);
                if (!current) return std::nullopt;
                return Operation(op::DeleteContent{o.id, *current});
            } else if constexpr (std::is_same_v<T, op::DeleteContent>) {
                if (find_in(project.contents, o.id)) return std::nullopt;
                return Operation(op::CreateContent{o.id, o.content});
            } else if constexpr (std::is_same_v<T, op::CreateClip>) {
                return delete_current<op::DeleteClip>(project.clips, o.clip.id);
            } else if constexpr (std::is_same_v<T, op::DeleteClip>) {
                return create_again<op::CreateClip>(project.clips, o.clip);
            } else if constexpr (std::is_same_v<T, op::InsertNote>) {
                auto const* notes = held_notes(project, o.content);
                // Both the notes content and the note itself must exist; if either is missing the
                // result is none.
                auto const* current = notes ? find_in(*notes, o.note.id) : nullptr;
                if (!current) return std::nullopt;
                return Operation(op::RemoveNote{o.content, *current});
            } else if constexpr (std::is_same_v<T, op::RemoveNote>) {
                auto const* notes = held_notes(project, o.content);
                // Undoing a removal needs the content to still hold notes and the note's id to be
                // free again.
                if (!notes || find_in(*notes, o.note.id)) return std::nullopt;
                return Operation(op::InsertNote{o.content, o.note});
            } else if constexpr (std::is_same_v<T, op::CreateSend>) {
                return delete_current<op::DeleteSend>(project.sends, o.send.id);
            } else if constexpr (std::is_same_v<T, op::DeleteSend>) {
                return create_again<op::CreateSend>(project.sends, o.send);
            } else if constexpr (std::is_same_v<T, op::CreateMarker>) {
                return delete_current<op::DeleteMarker>(project.markers, o.marker.id);
            } else if constexpr (std::is_same_v<T, op::DeleteMarker>) {
                return create_again<op::CreateMarker>(project.markers, o.marker);
            } else if constexpr (std::is_same_v<T, op::CreateTempoChange>) {
                return delete_current<op::DeleteTempoChange>(project.tempo_map.tempo_changes, o.change.id);
            } else if constexpr (std::is_same_v<T, op::DeleteTempoChange>) {
                return create_again<op::CreateTempoChange>(project.tempo_map.tempo_changes, o.change);
            } else if constexpr (std::is_same_v<T, op::CreateDevice>) {
                return delete_current<op::DeleteDevice>(project.devices, o.device.id);
            } else if constexpr (std::is_same_v<T, op::DeleteDevice>) {
                return create_again<op::CreateDevice>(project.devices, o.device);
            } else if constexpr (std::is_same_v<T, op::InsertPoint>) {
                auto const* curve = curve_of(project, o.target);
                auto const* current = curve ? find_in(*curve, o.point.id) : nullptr;
                if (!current) return std::nullopt;
                return Operation(op::RemovePoint{o.target, *current});
            } else {
                static_assert(std::is_same_v<T, op::RemovePoint>);
                auto const* curve = curve_of(project, o.target);
                // Unlike an insert, the curve may be gone entirely. Only a point with the same id
                // on an existing curve blocks the undo.
                if (curve && find_in(*curve, o.point.id)) return std::nullopt;
                auto const object = o.target.device;
                // The target's device field must still name a device or a track; otherwise the
                // undo is refused.
                if (!find_in(project.devices, object) && !find_in(project.tracks, object)) return std::nullopt;
                return Operation(op::InsertPoint{o.target, o.point});
            }
        },
        operation);
}

}  // namespace morvalet::command
