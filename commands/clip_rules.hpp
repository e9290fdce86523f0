/*
 * Declares one apply overload per clip command type, so a caller holding any of these commands
 * reaches its rule by overload resolution. Each overload takes the shared EditContext, leaves its
 * operations there, and reports success or an EditError through the returned EditOutcome.
 */
#pragma once
// The clip kinds: creating, moving, trimming, splitting, consolidating,
// duplicating, deleting, renaming, fading and pasting clips.
#include "commands/kind_rules.hpp"

namespace morvalet::command::rules {

EditOutcome apply(EditContext& context, const edit::CreateNotesClip& command);
EditOutcome apply(EditContext& context, const edit::CreateAudioClip& command);
EditOutcome apply(EditContext& context, const edit::MoveClip& command);
EditOutcome apply(EditContext& context, const edit::TrimClipLength& command);
EditOutcome apply(EditContext& context, const edit::TrimClipStart& command);
EditOutcome apply(EditContext& context, const edit::SplitClip& command);
EditOutcome apply(EditContext& context, const edit::ConsolidateClips& command);
EditOutcome apply(EditContext& context, const edit::DuplicateClip& command);
EditOutcome apply(EditContext& context, const edit::DeleteClip& command);
EditOutcome apply(EditContext& context, const edit::RenameClip& command);
EditOutcome apply(EditContext& context, const edit::FadeClip& command);
EditOutcome apply(EditContext& context, const edit::PasteClips& command);

}  // namespace morvalet::command::rules
