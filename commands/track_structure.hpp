#pragma once
// Deleting tracks with everything on them, grouping tracks, duplicating a
// track, and the shared reverb: the edits that change the track tree and
// keep what hangs off its tracks consistent.
#include <span>
#include <string_view>

#include "commands/kind_rules.hpp"

namespace morvalet::command {

// The tracks, every track below them, and their sends, clips, contents no
// other clip shows, devices and curves; children go before their groups.
EditOutcome delete_tracks(EditContext& context, std::span<const ObjectId> tracks);

// A new group where the first listed track stood, holding the listed tracks
// in list order.
EditOutcome group_tracks(EditContext& context, std::span<const ObjectId> tracks, std::string_view name);

// A copy of the track right after it, with its devices, curves, clips (on
// fresh contents) and outgoing sends.
EditOutcome duplicate_track(EditContext& context, ObjectId track, std::string_view name);

// A reverb return track last under the master, fed by a send from each
// listed track.
EditOutcome add_shared_reverb(EditContext& context, std::span<const ObjectId> tracks, std::string_view name);

}  // namespace morvalet::command

namespace morvalet::command::rules {

EditOutcome apply(EditContext& context, const edit::DeleteTrack& command);
EditOutcome apply(EditContext& context, const edit::GroupTracks& command);
EditOutcome apply(EditContext& context, const edit::DuplicateTrack& command);
EditOutcome apply(EditContext& context, const edit::AddSharedReverb& command);

}  // namespace morvalet::command::rules
