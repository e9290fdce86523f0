/*
 * Answers two questions about a recorded operation without applying it: which object ids it refers
 * to, and the highest sequence number among the ids it brings into or takes out of the song for
 * one replica. Two visitors walk each variant alternative. One yields every id the operation is
 * about. The other yields only the ids of records it creates, deletes, inserts or removes. The
 * public functions fold those ids into a yes or no answer, or into a maximum, and neither reads
 * the song, so both answers depend only on what the operation carries.
 */
#include <algorithm>

#include "commands/operation.hpp"

namespace morvalet::command {

namespace {

namespace op = operation;

// A linear scan. An empty span never contains anything, so operation_touches is false for it.
bool contains(std::span<const ObjectId> ids, ObjectId id) { return std::ranges::find(ids, id) != ids.end(); }

// The ids an operation is about, with what it touches beyond its own record.
template <class Visit>
void for_each_touched(const Operation& operation, Visit visit) {
    // Only ids named directly are visited. A track, send, marker, tempo change or device yields
    // just its own id, not the track it sits on or the tracks a send joins. A clip adds its
    // content, a note adds its content, and a point adds the object its curve belongs to, which
    // may be a track as well as a device.
    std::visit(
        [&visit]<class T>(const T& o) {
            if constexpr (std::is_same_v<T, op::Assign>) {
                // Song-wide fields belong to no object, so such an assign touches no id at all,
                // not even the master.
                if (is_song_field(o.field.kind)) return;
                visit(o.field.object);  // the content for a note field
                if (is_note_field(o.field.kind)) visit(o.field.note);
            } else if constexpr (std::is_same_v<T, op::CreateTrack> || std::is_same_v<T, op::DeleteTrack>) {
                visit(o.track.id);
            } else if constexpr (std::is_same_v<T, op::CreateContent> || std::is_same_v<T, op::DeleteContent>) {
                visit(o.id);
            } else if constexpr (std::is_same_v<T, op::CreateClip> || std::is_same_v<T, op::DeleteClip>) {
                visit(o.clip.id);
                visit(o.clip.content);
            } else if constexpr (std::is_same_v<T, op::InsertNote> || std::is_same_v<T, op::RemoveNote>) {
                visit(o.note.id);
                visit(o.content);
            } else if constexpr (std::is_same_v<T, op::CreateSend> || std::is_same_v<T, op::DeleteSend>) {
                visit(o.send.id);
            } else if constexpr (std::is_same_v<T, op::CreateMarker> || std::is_same_v<T, op::DeleteMarker>) {
                visit(o.marker.id);
            } else if constexpr (std::is_same_v<T, op::CreateTempoChange> ||
                                 std::is_same_v<T, op::DeleteTempoChange>) {
                visit(o.change.id);
            } else if constexpr (std::is_same_v<T, op::CreateDevice> || std::is_same_v<T, op::DeleteDevice>) {
                visit(o.device.id);
            } else {
                // Reached only by InsertPoint and RemovePoint, the two alternatives not matched
                // above.
                visit(o.point.id);
                visit(o.target.device);
            }
        },
        operation);
}

// The ids an operation creates, removes or inserts.
template <class Visit>
void for_each_made(const Operation& operation, Visit visit) {
    std::visit(
        [&visit]<class T>(const T& o) {
            // An assign changes a value but creates or removes nothing, so it contributes no ids.
            if constexpr (std::is_same_v<T, op::Assign>) {
                return;
            } else if constexpr (std::is_same_v<T, op::CreateTrack> || std::is_same_v<T, op::DeleteTrack>) {
                visit(o.track.id);
            } else if constexpr (std::is_same_v<T, op::CreateContent> || std::is_same_v<T, op::DeleteContent>) {
                visit(o.id);
                // A notes content carries its notes, and their ids arrive or leave with it, so
                // they count too. A content without a note map contributes only its own id.
                if (auto const* notes = o.content.notes())
                    for (auto const& [id, note] : *notes) visit(id);
            } else if constexpr (std::is_same_v<T, op::CreateClip> || std::is_same_v<T, op::DeleteClip>) {
                // Unlike for_each_touched, the clip's content is left out here: the clip only
                // refers to it and does not create it.
                visit(o.clip.id);
            } else if constexpr (std::is_same_v<T, op::InsertNote> || std::is_same_v<T, op::RemoveNote>) {
                visit(o.note.id);
            } else if constexpr (std::is_same_v<T, op::CreateSend> || std::is_same_v<T, op::DeleteSend>) {
                visit(o.send.id);
            } else if constexpr (std::is_same_v<T, op::CreateMarker> || std::is_same_v<T, op::DeleteMarker>) {
                visit(o.marker.id);
            } else if constexpr (std::is_same_v<T, op::CreateTempoChange> ||
                                 std::is_same_v<T, op::DeleteTempoChange>) {
                visit(o.change.id);
            } else if constexpr (std::is_same_v<T, op::CreateDevice> || std::is_same_v<T, op::DeleteDevice>) {
                visit(o.device.id);
            } else {
                visit(o.point.id);
            }
        },
        operation);
}

}  // namespace

bool operation_touches(const Operation& operation, std::span<const ObjectId> ids) {
    bool touched = false;
    // Every id is still visited after a hit; the || only skips further lookups.
    for_each_touched(operation, [&](ObjectId id) { touched = touched || contains(ids, id); });
    return touched;
}

std::uint64_t operation_highest_sequence(const Operation& operation, std::uint64_t replica) {
    std::uint64_t highest = 0;
    for_each_made(operation, [&](ObjectId id) {
        // Ids of other replicas are ignored. For example, content 50 of replica 1 holding notes
        // with ids {1,60} and {7,3} gives 60 for replica 1 and 3 for replica 7.
        if (id.replica == replica) highest = std::max(highest, id.sequence);
    });
    return highest;
}

}  // namespace morvalet::command
