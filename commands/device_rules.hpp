#pragma once
// The device kinds: instruments, settings, starting points, bypass, adding,
// changing and removing devices and plug-ins, the knobs a plug-in shows, and
// a device's place in its chain.
#include "commands/kind_rules.hpp"

namespace morvalet::command::rules {

EditOutcome apply(EditContext& context, const edit::ChangeInstrument& command);
EditOutcome apply(EditContext& context, const edit::ChangeSetting& command);
EditOutcome apply(EditContext& context, const edit::ChangeSettings& command);
EditOutcome apply(EditContext& context, const edit::LoadStartingPoint& command);
EditOutcome apply(EditContext& context, const edit::BypassDevice& command);
EditOutcome apply(EditContext& context, const edit::AddDevice& command);
EditOutcome apply(EditContext& context, const edit::AddPlugin& command);
EditOutcome apply(EditContext& context, const edit::ChangePlugin& command);
EditOutcome apply(EditContext& context, const edit::ChooseKnobsShown& command);
EditOutcome apply(EditContext& context, const edit::RemoveDevice& command);
EditOutcome apply(EditContext& context, const edit::MoveDevice& command);
EditOutcome apply(EditContext& context, const edit::ReplaceDevice& command);

}  // namespace morvalet::command::rules
