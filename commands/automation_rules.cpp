/*
 * Turns automation and send commands into operations appended to context.operations. Each apply
 * only reads context.project, and the project does not change while the edit is built. Each apply
 * validates first, in an order that decides which refusal is reported. Only then does it record
 * RemovePoint, CreateSend or DeleteSend, or hand new points to write_points or assign_if_changed.
 * Moves and range writes record removals before the new points.
 */
#include "commands/automation_rules.hpp"

#include <bit>

#include "commands/device_chain.hpp"
#include "commands/shared_steps.hpp"
#include "commands/storable_values.hpp"
#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::command::rules {

namespace fv = field_value;
namespace op = operation;

namespace {

// A plug-in's knobs have no catalogue description, yet automation moves
// them; every other target needs a description.
EditOutcome check_write_target(const model::ProjectRecord& project, const model::AutomationTarget& target) {
    auto const* device = model::find_device(project, target.device);
    // Only a knob that is_automatable passes here. Any other plug-in parameter falls through to
    // the catalogue check, where an unknown knob is refused like any other unknown parameter.
    if (device && device->plugin && device::is_automatable(*device, target.parameter)) return {};
    MORVALET_CHECK(check_automation_target(project, target));
    return {};
}

void remove_point(EditContext& context, const model::AutomationTarget& target, const model::PointRecord& point) {
    // Only records the removal, so the point stays in context.project for the rest of this edit.
    context.operations.emplace_back(op::RemovePoint{target, point});
}

}  // namespace

EditOutcome apply(EditContext& context, const edit::WriteAutomation& command) {
    MORVALET_CHECK(check_write_target(context.project, command.target));
    return write_points(context, command.target, command.points);
}

EditOutcome apply(EditContext& context, const edit::WriteAutomationRange& command) {
    MORVALET_CHECK(check_write_target(context.project, command.target));
    // A reversed range is refused before the point values are looked at. from == to is allowed and
    // clears only points exactly there.
    if (command.to < command.from) return base::fail(EditError::out_of_range());
    // Every new value is checked before the first removal is recorded, so a refused value leaves
    // the operation list empty.
    for (auto const& point : command.points)
        MORVALET_CHECK(check_point_value(context.project, command.target, point.value));
    // Walking curve_points while calling remove_point is fine, since removal is only recorded.
    for (auto const& point : model::curve_points(context.project, command.target))
        if (!(point.at < command.from) && !(command.to < point.at)) remove_point(context, command.target, point);
    return write_points(context, command.target, command.points);
}

// Removes what is there; an unknown target or point is no refusal.
EditOutcome apply(EditContext& context, const edit::DeleteAutomation& command) {
    // unique_ids drops repeats, so a point listed twice gets one removal. An unknown target or
    // point finds nothing and records nothing.
    for (auto const id : unique_ids(command.points))
        if (auto const point = model::find_curve_point(context.project, command.target, id))
            remove_point(context, command.target, *point);
    return {};
}

EditOutcome apply(EditContext& context, const edit::MoveAutomationPoint& command) {
    auto const point = model::find_curve_point(context.project, command.target, command.point);
    if (!point) return base::fail(EditError::missing(command.point));
    // An unmoved point whose value has the same bits records nothing, and returns before the value
    // check.
    if (point->at == command.at && same_bits(point->value, command.value)) return {};
    MORVALET_CHECK(check_point_value(context.project, command.target, command.value));
    // The removal is recorded before the insertion.
    remove_point(context, command.target, *point);
    // The moved point is a new point: it gets a new id.
    edit::AutomationPoint const moved{command.at, command.value};
    return write_points(context, command.target, std::span(&moved, 1));
}

EditOutcome apply(EditContext& context, const edit::AddSend& command) {
    if (!model::find_track(context.project, command.from)) return base::fail(EditError::missing(command.from));
    if (!model::find_track(context.project, command.to)) return base::fail(EditError::missing(command.to));
    // A send level is a volume; one the stored song cannot hold would make
    // the project unreadable.
    if (!storable_volume(command.level)) return base::fail(EditError::out_of_range());
    // Drawn only after both tracks and the level pass, so a refused send draws no id.
    auto const id = MORVALET_TRY(draw_id(context));
    context.operations.emplace_back(op::CreateSend{model::SendRecord{id, command.from, command.to, command.level}});
    return {};
}

EditOutcome apply(EditContext& context, const edit::SetSendLevel& command) {
    auto const* send = model::find_send(context.project, command.send);
    if (!send) return base::fail(EditError::missing(command.send));
    // An equal level by bits records nothing.
    if (same_bits(send->level, command.level)) return {};
    return assign_if_changed(context, Field::of(FieldKind::send_level, command.send), fv::Volume{command.level});
}

EditOutcome apply(EditContext& context, const edit::RemoveSend& command) {
    auto const* send = model::find_send(context.project, command.send);
    if (!send) return base::fail(EditError::missing(command.send));
    // The operation is built from the send record found above.
    context.operations.emplace_back(op::DeleteSend{*send});
    return {};
}

}  // namespace morvalet::command::rules
