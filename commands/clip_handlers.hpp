#pragma once
// The clip edits that take more than one assignment: creating, moving,
// trimming at the start, deleting, pasting and consolidating clips. Each
// appends to the context's list and never changes the song; track deletion
// reuses `delete_clips`.
#include <optional>
#include <span>
#include <string_view>

#include "commands/clipboard.hpp"
#include "commands/edit_context.hpp"

namespace morvalet::command {

// create-content then create-clip on `track`; the content's id is drawn
// before the clip's.
EditOutcome create_clip(EditContext& context, ObjectId track, units::Rational start,
                        units::Rational length, std::string_view name,
                        model::ContentRecord content);

// Every clip moved by `offset`, and onto `track` when one is given.
EditOutcome move_clips(EditContext& context, std::span<const ObjectId> clips,
                       units::Rational offset, std::optional<ObjectId> track);

// The clip starts at `start` and still ends where it ended; its content stays
// where it was in song time.
EditOutcome trim_clip_start(EditContext& context, ObjectId clip, units::Rational start);

// delete-clip for each clip once, then delete-content for each of their
// contents that no other clip shows, in content id order.
EditOutcome delete_clips(EditContext& context, std::span<const ObjectId> clips);

// The copies placed from `position`, their rows counted from `track` (or from
// the first copy's own track) in display order.
EditOutcome paste_clips(EditContext& context, std::span<const CopiedClip> clips,
                        units::Rational position, std::optional<ObjectId> track);

// One new notes clip holding what the listed clips let be heard, in place of
// them.
EditOutcome consolidate_clips(EditContext& context, std::span<const ObjectId> clips);

}  // namespace morvalet::command
