#pragma once
// Turns one edit command into the operations that carry it out against the
// song, without changing the song. On a refusal the context's list holds
// whatever was appended before the refusal; the caller drops it.
#include "commands/edit_command.hpp"
#include "commands/edit_context.hpp"

namespace morvalet::command {

EditOutcome apply_command(EditContext& context, const EditCommand& command);

}  // namespace morvalet::command
