#pragma once
// The note edits that touch many notes of one notes content at once.
#include <cstdint>
#include <optional>
#include <span>

#include "commands/clipboard.hpp"
#include "commands/edit_command.hpp"
#include "commands/edit_context.hpp"

namespace morvalet::command {

// Each held note to its new start and pitch; notes the content lacks are
// skipped.
EditOutcome move_notes(EditContext& context, ObjectId content,
                       std::span<const edit::NoteMove> moves);

// The held notes raised or lowered by `amount` cents.
EditOutcome transpose_notes(EditContext& context, ObjectId content, std::span<const ObjectId> notes,
                            std::int32_t amount);

// Small shifts of start and velocity that depend only on each note's id, so
// the same edit of the same song always gives the same song. An empty list
// means every note of the content. Only the low byte of `amount` counts.
EditOutcome humanize_notes(EditContext& context, ObjectId content, std::span<const ObjectId> notes,
                           std::uint32_t amount);

// The notes of the clip's content pulled toward the song's grid by
// `strength` percent (low byte). An empty list means every note.
EditOutcome quantize_notes(EditContext& context, ObjectId clip, std::span<const ObjectId> notes,
                           units::Rational grid, std::uint32_t strength);

// One new note per copy, from `position` or, without one, where each copy was
// taken from.
EditOutcome paste_notes(EditContext& context, ObjectId content, std::span<const CopiedNote> notes,
                        std::optional<units::Rational> position);

// The shift of start (beats) and velocity that humanizing at `amount` percent
// gives the note with this id.
struct HumanizeShift {
    units::Rational start;
    std::int64_t velocity = 0;
};
HumanizeShift humanize_shift(ObjectId note, std::uint8_t amount);

}  // namespace morvalet::command
