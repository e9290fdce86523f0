/*
 * Declares one apply overload for each command type that changes song-wide settings, markers or
 * tempo changes, so a call to rules::apply is resolved by the command's type.
 */
#pragma once
// The kinds that change the song as a whole, and markers and tempo changes.
#include "commands/kind_rules.hpp"

namespace morvalet::command::rules {

EditOutcome apply(EditContext& context, const edit::RenameProject& command);
EditOutcome apply(EditContext& context, const edit::WriteNote& command);
// Setting the same tempo bit for bit appends nothing.
EditOutcome apply(EditContext& context, const edit::SetTempo& command);
EditOutcome apply(EditContext& context, const edit::SetTimeSignature& command);
// Also turns the loop on when it is off.
EditOutcome apply(EditContext& context, const edit::SetLoop& command);
EditOutcome apply(EditContext& context, const edit::ToggleLoop& command);
EditOutcome apply(EditContext& context, const edit::ToggleMetronome& command);
EditOutcome apply(EditContext& context, const edit::SetSwing& command);
EditOutcome apply(EditContext& context, const edit::SetKey& command);

EditOutcome apply(EditContext& context, const edit::AddMarker& command);
EditOutcome apply(EditContext& context, const edit::RenameMarker& command);
EditOutcome apply(EditContext& context, const edit::MoveMarker& command);
EditOutcome apply(EditContext& context, const edit::RemoveMarker& command);

// Changes must lie strictly after beat 0.
EditOutcome apply(EditContext& context, const edit::AddTempoChange& command);
EditOutcome apply(EditContext& context, const edit::MoveTempoChange& command);
EditOutcome apply(EditContext& context, const edit::SetTempoChange& command);
EditOutcome apply(EditContext& context, const edit::RemoveTempoChange& command);

}  // namespace morvalet::command::rules
