#pragma once
// Steps the rules of several edit kinds share.
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/result.hpp"
#include "commands/edit_command.hpp"
#include "commands/edit_context.hpp"
#include "devices/catalogue/description.hpp"

namespace morvalet::command {

// Equal to the bit, so a change from 0 to -0 or between NaNs counts.
inline bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }
inline bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// A new id from the context's allocator, or IdentitiesExhausted.
base::Result<ObjectId, EditError> draw_id(EditContext& context);

// Appends an assign of `value` to `field` unless the field already holds it.
// Refuses a field whose object is missing, and a value that the stored-record
// readers would refuse (OutOfRange): such a value would make the saved
// project unopenable. Names and notes are stored trimmed.
EditOutcome assign_if_changed(EditContext& context, const Field& field, FieldValue value);

// The ids without repeats, in first-seen order.
std::vector<ObjectId> unique_ids(std::span<const ObjectId> ids);

// The order key of a track placed among the children of `parent`, leaving
// `leave_out` (a track being moved) out of its siblings.
base::Result<model::OrderKey, EditError> track_order_key(const model::ProjectRecord& project, ObjectId parent,
                                                         const Placement& placement,
                                                         std::optional<ObjectId> leave_out);

// A copy of the content whose notes have fresh ids, drawn in ascending order
// of the old ids. A recording comes back unchanged.
base::Result<model::ContentRecord, EditError> renumber_content(model::IdAllocator& ids,
                                                               const model::ContentRecord& content);

// A built-in device at its defaults with the settings applied in order; none
// when one of them does not fit the device.
std::optional<model::DeviceRecord> new_device_with_settings(ObjectId id, ObjectId track, model::OrderKey order,
                                                            model::DeviceKind kind, std::span<const edit::Setting> settings);

// The synth, the drum kit and the sampler.
bool is_instrument_kind(model::DeviceKind kind);

// The description of what the target moves: a device's parameter, or a
// track's volume or pan.
base::Result<const devices::catalogue::ParameterDescription*, EditError> check_automation_target(
    const model::ProjectRecord& project, const model::AutomationTarget& target);

}  // namespace morvalet::command
