#pragma once
// The text under each knob and the edit that sets the song to a knob's
// value, and how the value widget's reports become actions. Pure functions
// of their arguments.
#include <optional>
#include <string>
#include <vector>

#include "commands/edit_command.hpp"
#include "views/inspector/state.hpp"

namespace morvalet::studio {
struct Action;
class KnobTextCache;
}  // namespace morvalet::studio

namespace morvalet::inspector {

// A plug-in knob's text comes from the plug-in once it has answered; until
// then the value is written with two decimals and the text is asked for.
std::string value_text(const ControlTarget& target, studio::KnobTextCache* texts, double value);

// The value a stepped plug-in knob takes for `value`: its nearest step.
// With `at_least_one_step`, a value that moved from `before` without
// reaching another step goes one step that way, so that a key moves the
// knob. Any other knob's value as it is.
double knob_step_value(const ControlTarget& target, const model::ProjectRecord& song, double before, double value,
                       bool at_least_one_step);

// None when the value is outside what the edit accepts.
std::optional<command::EditCommand> edit_for_value(const ControlTarget& target, ObjectId track, double value);

// Pushes the actions of one report: gesture steps for a drag, one edit for a
// value set at once. True when it pushed anything.
bool apply_value_outcome(widgets::ValueEvent outcome, const ControlTarget& target, ObjectId track, double value,
                         std::vector<studio::Action>& actions);

}  // namespace morvalet::inspector
