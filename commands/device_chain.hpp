#pragma once
// The pieces the device, automation and track-structure kinds share: where
// an effect goes in a chain, removing a device with its automation, giving a
// track another instrument, and checking and writing automation points.
// Each only reads the song and appends to the context's list.
#include <optional>
#include <span>

#include "commands/edit_command.hpp"
#include "commands/edit_context.hpp"

namespace morvalet::command {

// The order key of an effect placed in the chain of `track`, leaving
// `leave_out` (a device being moved) out of its neighbours. An instrument is
// no neighbour: "after" naming it, or a device of another track, is
// Missing(that device).
base::Result<model::OrderKey, EditError> effect_order_for_placement(const model::ProjectRecord& project,
                                                                    ObjectId track, const Placement& placement,
                                                                    std::optional<ObjectId> leave_out);

// True when the effect already stands where `placement` says.
bool effect_already_placed(const model::ProjectRecord& project, const model::DeviceRecord& device,
                           const Placement& placement);

// remove-point for every point of every curve of `object` (a device, or a
// track's own volume and pan), targets in order, points by position.
void remove_curves_of(EditContext& context, ObjectId object);

// The device's curves, then delete-device. Never refuses.
void remove_device(EditContext& context, const model::DeviceRecord& device);

// Gives the track the chosen instrument (settings only, when it already has
// one of that kind), or takes its instrument away when none is chosen.
EditOutcome change_instrument(EditContext& context, ObjectId track,
                              const std::optional<model::InstrumentSettings>& instrument);

// Whether `value` may stand on the curve of `target`.
EditOutcome check_point_value(const model::ProjectRecord& project, const model::AutomationTarget& target,
                              double value);

// One insert-point per point, each with a new id drawn in list order.
EditOutcome write_points(EditContext& context, const model::AutomationTarget& target,
                         std::span<const edit::AutomationPoint> points);

}  // namespace morvalet::command
