#pragma once
// A volume, pan or setting drag while the song plays records what the
// person does as automation, provided the target is already automated:
// each step adds a point at the position heard now, and the step's edit
// becomes one write-automation edit over everything this drag wrote.
#include <optional>

#include "commands/edit_command.hpp"
#include "model/records.hpp"
#include "units/rational.hpp"
#include "views/view_model/studio_fields.hpp"

namespace morvalet::studio {

// The target and value a set-volume, set-pan or numeric change-setting edit
// moves; none for any other edit.
struct LiveValue {
    model::AutomationTarget target;
    double value = 0;
};
std::optional<LiveValue> live_value_of(const command::EditCommand& edit);

// The edit that replaces a gesture update made while playing, with the
// point at `position` added to `written`; none when the update is applied
// as it is (another kind of edit, a target without a description or without
// automation points in `song`). `written` is started afresh for a new target.
std::optional<command::EditCommand> live_automation_edit(const model::ProjectRecord& song,
                                                         const command::EditCommand& edit,
                                                         units::Rational position,
                                                         std::optional<WrittenAutomation>& written);

}  // namespace morvalet::studio
