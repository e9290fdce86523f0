#pragma once
// Adding a track, moving it in the track tree, and its name, colour and mixer.
#include "commands/kind_rules.hpp"

namespace morvalet::command {

// True when `placement` among the children of the track's own parent
// describes where the track already stands.
bool track_already_placed(const model::ProjectRecord& project, const model::TrackRecord& track,
                          const Placement& placement);

}  // namespace morvalet::command

namespace morvalet::command::rules {

EditOutcome apply(EditContext& context, const edit::AddTrack& command);
EditOutcome apply(EditContext& context, const edit::MoveTrack& command);
EditOutcome apply(EditContext& context, const edit::RenameTrack& command);
EditOutcome apply(EditContext& context, const edit::SetTrackColor& command);
EditOutcome apply(EditContext& context, const edit::SetVolume& command);
EditOutcome apply(EditContext& context, const edit::SetPan& command);
EditOutcome apply(EditContext& context, const edit::Mute& command);
EditOutcome apply(EditContext& context, const edit::Solo& command);

}  // namespace morvalet::command::rules
