#pragma once
// An Operation is the smallest recorded change of the song. Each is
// invertible from what it carries plus the current song: an assign carries the
// value before and after, and a delete or remove carries the whole record as
// it was.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

#include "base/result.hpp"
#include "commands/edit_error.hpp"
#include "commands/field.hpp"
#include "commands/field_value.hpp"
#include "model/records.hpp"

namespace morvalet::command {

namespace operation {

struct Assign {
    Field field;
    FieldValue from;  // the value before
    FieldValue to;    // the value after
};
struct CreateTrack { model::TrackRecord track; };
struct DeleteTrack { model::TrackRecord track; };
struct CreateContent { ObjectId id{}; model::ContentRecord content; };
struct DeleteContent { ObjectId id{}; model::ContentRecord content; };
struct CreateClip { model::ClipRecord clip; };
struct DeleteClip { model::ClipRecord clip; };
struct InsertNote { ObjectId content{}; model::NoteRecord note; };
struct RemoveNote { ObjectId content{}; model::NoteRecord note; };
struct CreateSend { model::SendRecord send; };
struct DeleteSend { model::SendRecord send; };
struct CreateMarker { model::Marker marker; };
struct DeleteMarker { model::Marker marker; };
struct CreateTempoChange { model::TempoChange change; };
struct DeleteTempoChange { model::TempoChange change; };
struct CreateDevice { model::DeviceRecord device; };
struct DeleteDevice { model::DeviceRecord device; };
struct InsertPoint { model::AutomationTarget target; model::PointRecord point; };
struct RemovePoint { model::AutomationTarget target; model::PointRecord point; };

}  // namespace operation

using Operation = std::variant<operation::Assign, operation::CreateTrack, operation::DeleteTrack,
                               operation::CreateContent, operation::DeleteContent, operation::CreateClip,
                               operation::DeleteClip, operation::InsertNote, operation::RemoveNote,
                               operation::CreateSend, operation::DeleteSend, operation::CreateMarker,
                               operation::DeleteMarker, operation::CreateTempoChange,
                               operation::DeleteTempoChange, operation::CreateDevice, operation::DeleteDevice,
                               operation::InsertPoint, operation::RemovePoint>;

inline constexpr std::size_t operation_kind_count = 19;
static_assert(std::variant_size_v<Operation> == operation_kind_count);

// The stored names, by variant number.
inline constexpr std::array<std::string_view, operation_kind_count> operation_names = {
    "assign",        "create-track",  "delete-track",        "create-content",      "delete-content",
    "create-clip",   "delete-clip",   "insert-note",         "remove-note",         "create-send",
    "delete-send",   "create-marker", "delete-marker",       "create-tempo-change", "delete-tempo-change",
    "create-device", "delete-device", "insert-point",        "remove-point",
};

// Why an operation could not be applied.
struct ApplyFailure {
    enum class Kind : std::uint8_t {
        refused_value,  // field: the value does not suit the field
        absent,         // id: an object the operation needs is not in the song
        edit,           // error: the song's own insert, remove or move refused
    };
    Kind kind = Kind::refused_value;
    Field field{};
    ObjectId id{};
    EditError error{};

    static ApplyFailure refused_value(Field field) { return {Kind::refused_value, field, {}, {}}; }
    static ApplyFailure absent(ObjectId id) { return {Kind::absent, {}, id, {}}; }
    static ApplyFailure edit(EditError error) { return {Kind::edit, {}, {}, error}; }
    static ApplyFailure structure(EditRefusal refusal) { return edit(EditError::structure(refusal)); }

    friend bool operator==(const ApplyFailure& a, const ApplyFailure& b) {
        if (a.kind != b.kind) return false;
        switch (a.kind) {
            case Kind::refused_value: return a.field == b.field;
            case Kind::absent: return a.id == b.id;
            case Kind::edit: return a.error == b.error;
        }
        return false;
    }
};

// Applies `op` to `project`. Everything is checked before anything changes,
// so on failure the project is exactly as it was.
base::Status<ApplyFailure> apply_operation(model::ProjectRecord& project, const Operation& op);

// The field's current value; none when its object is absent or the field has
// no value there.
std::optional<FieldValue> read_field(const model::ProjectRecord& project, const Field& field);

// The operation that undoes `op` in the project as it now stands; none when
// nothing is left to undo (someone changed or removed it since).
std::optional<Operation> inverse_operation(const model::ProjectRecord& project, const Operation& op);

// True when the operation names any of `ids`.
bool operation_touches(const Operation& op, std::span<const ObjectId> ids);

// The largest sequence of `replica` among the ids the operation creates,
// removes or inserts; 0 when none.
std::uint64_t operation_highest_sequence(const Operation& op, std::uint64_t replica);

}  // namespace morvalet::command
