#pragma once
// The note kinds: adding, deleting, moving, resizing, transposing,
// humanizing and quantizing notes, their velocities, and pasting notes.
#include "commands/kind_rules.hpp"

namespace morvalet::command::rules {

EditOutcome apply(EditContext& context, const edit::AddNotes& command);
EditOutcome apply(EditContext& context, const edit::AddNoteToClip& command);
EditOutcome apply(EditContext& context, const edit::DeleteNotes& command);
EditOutcome apply(EditContext& context, const edit::MoveNotes& command);
EditOutcome apply(EditContext& context, const edit::ResizeNotes& command);
EditOutcome apply(EditContext& context, const edit::SetVelocity& command);
EditOutcome apply(EditContext& context, const edit::TransposeNotes& command);
EditOutcome apply(EditContext& context, const edit::HumanizeNotes& command);
EditOutcome apply(EditContext& context, const edit::QuantizeNotes& command);
EditOutcome apply(EditContext& context, const edit::PasteNotes& command);

}  // namespace morvalet::command::rules
