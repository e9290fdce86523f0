/*
 * Declares one apply overload per automation or send command. Each reads context.project, may
 * append operations to the context, and returns an EditOutcome holding an EditError when it
 * refuses.
 */
#pragma once
// Writing, deleting and moving automation points; adding, levelling and
// removing sends.
#include "commands/kind_rules.hpp"

namespace morvalet::command::rules {

EditOutcome apply(EditContext& context, const edit::WriteAutomation& command);
EditOutcome apply(EditContext& context, const edit::WriteAutomationRange& command);
EditOutcome apply(EditContext& context, const edit::DeleteAutomation& command);
EditOutcome apply(EditContext& context, const edit::MoveAutomationPoint& command);
EditOutcome apply(EditContext& context, const edit::AddSend& command);
EditOutcome apply(EditContext& context, const edit::SetSendLevel& command);
EditOutcome apply(EditContext& context, const edit::RemoveSend& command);

}  // namespace morvalet::command::rules
