/*
 * Turns a live edit of a volume, a pan or a numeric setting into an automation write while the
 * edit is being recorded. live_value_of picks the target and the value. live_automation_edit
 * appends that value at the play position to the caller's WrittenAutomation and returns one
 * WriteAutomationRange covering everything written so far. The caller keeps written between calls,
 * and a change of target starts it afresh from the current position.
 */
#include "application/studio/transport/live_automation.hpp"

#include <utility>

#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::studio {

// A setting gives a value only when it holds a number; any other edit kind gives none.
std::optional<LiveValue> live_value_of(const command::EditCommand& edit) {
    using model::ParameterName;
    if (const auto* volume = std::get_if<command::edit::SetVolume>(&edit))
        return LiveValue{{volume->track, ParameterName::builtin("volume")}, static_cast<double>(volume->volume)};
    if (const auto* pan = std::get_if<command::edit::SetPan>(&edit))
        return LiveValue{{pan->track, ParameterName::builtin("pan")}, static_cast<double>(pan->pan)};
    if (const auto* setting = std::get_if<command::edit::ChangeSetting>(&edit))
        if (const double* number = setting->value.as_number())
            return LiveValue{{setting->device, setting->parameter}, *number};
    return std::nullopt;
}

std::optional<command::EditCommand> live_automation_edit(const model::ProjectRecord& song,
                                                         const command::EditCommand& edit,
                                                         units::Rational position,
                                                         std::optional<WrittenAutomation>& written) {
    const auto live = live_value_of(edit);
    if (!live) return std::nullopt;
    // Only a target that has a curve description and already holds points is written.
    if (!model::curve_description(song, live->target)) return std::nullopt;
    if (model::curve_points(song, live->target).empty()) return std::nullopt;

    if (!written || written->target != live->target) written = WrittenAutomation{live->target, position, {}};
    // A position before the last point (the estimate stepped back, or the
    // loop wrapped) adds nothing, so the list stays in order.
    const units::Rational last = written->points.empty() ? written->start : written->points.back().first;
    // Example: with start 4 and points at 4 and 5, a position of 4.5 is dropped, while a position
    // of 5 is appended as another point at 5. On a fresh record, last equals the start, which is
    // the position, so the first value is always kept.
    if (!(last > position)) written->points.emplace_back(position, live->value);

    command::edit::WriteAutomationRange range;
    range.target = written->target;
    range.from = written->start;
    // The range runs from the start to the last point written, so each returned edit covers the
    // whole stretch written since the target was taken.
    range.to = written->points.empty() ? written->start : written->points.back().first;
    range.points.reserve(written->points.size());
    for (const auto& [at, value] : written->points) range.points.push_back({at, value});
    return command::EditCommand{std::move(range)};
}

}  // namespace morvalet::studio
