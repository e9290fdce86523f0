/*
 * Implements the note edit kinds as rules::apply overloads. Adding builds fresh NoteRecords
 * through new_note and appends InsertNote operations, and deleting appends RemoveNote with the
 * held record. Resizing and setting velocity check every value before assigning, while move,
 * transpose, humanize, quantize and paste hand off to the note handlers. Each overload first
 * checks through notes_of that its content holds notes, so even an empty list on audio content is
 * refused.
 */
#include "commands/note_rules.hpp"

#include "commands/content_steps.hpp"
#include "commands/note_handlers.hpp"
#include "commands/shared_steps.hpp"
#include "model/project.hpp"

namespace morvalet::command::rules {

namespace fv = field_value;
namespace op = operation;
using units::Rational;

namespace {

base::Result<model::NoteRecord, EditError> new_note(EditContext& context,
                                                    const edit::NewNote& note) {
    // note_fits enforces the limits the tests exercise: pitch up to 12700, a positive length, a
    // start not before the content, and velocity 1..127.
    auto const id = MORVALET_TRY(draw_id(context));
    if (!note_fits(note.start, note.length, note.pitch, note.velocity))
        return base::fail(EditError::out_of_range());
    return model::NoteRecord{id, static_cast<std::int32_t>(note.pitch), note.start, note.length,
                             note.velocity};
}

}  // namespace

EditOutcome apply(EditContext& context, const edit::AddNotes& command) {
    (void)MORVALET_TRY(notes_of(context.project, command.content));
    for (auto const& note : command.notes) {
        auto record = MORVALET_TRY(new_note(context, note));
        context.operations.emplace_back(op::InsertNote{command.content, std::move(record)});
    }
    return {};
}

// The clip grows by whole bars when the note reaches past what it shows.
EditOutcome apply(EditContext& context, const edit::AddNoteToClip& command) {
    auto const* clip = model::find_clip(context.project, command.clip);
    if (!clip) return base::fail(EditError::missing(command.clip));
    (void)MORVALET_TRY(notes_of(context.project, clip->content));
    auto note = MORVALET_TRY(new_note(context, command.note));
    auto const note_end = MORVALET_TRY(add_or(note.start, note.length, EditError::out_of_range()));
    // The clip shows its content from content_offset for `length`, so this sum is where the shown
    // part ends.
    auto const shown_end =
        MORVALET_TRY(add_or(clip->content_offset, clip->length, EditError::out_of_range()));
    if (note_end > shown_end) {
        auto const needed =
            MORVALET_TRY(sub_or(note_end, clip->content_offset, EditError::out_of_range()));
        // Rounds the needed span up to whole bars. In 4/4 a note ending at 9/2 needs 9/2, which
        // becomes 8; in 6/8, whose bar is 3, the same end becomes 6.
        auto const fitted = rational::fit_whole_steps(needed, model::bar_length(context.project));
        // The edit is refused when no whole number of bars fits, or when the clip's start plus the
        // grown length would overflow.
        if (!fitted || !rational::checked_add(clip->start, *fitted))
            return base::fail(EditError::out_of_range());
        // The length assign comes before the insert, so the insert is the last operation.
        MORVALET_CHECK(assign_in_edit(context, Field::of(FieldKind::clip_length, clip->id),
                                      fv::Duration{*fitted}));
    }
    context.operations.emplace_back(op::InsertNote{clip->content, std::move(note)});
    return {};
}

EditOutcome apply(EditContext& context, const edit::DeleteNotes& command) {
    auto const* notes = MORVALET_TRY(notes_of(context.project, command.content));
    // Duplicates are collapsed and ids the content lacks are skipped. Each RemoveNote carries the
    // full record so its undo can insert the note again.
    for (auto const id : unique_ids(command.notes))
        if (auto const held = notes->find(id); held != notes->end())
            context.operations.emplace_back(op::RemoveNote{command.content, held->second});
    return {};
}

EditOutcome apply(EditContext& context, const edit::MoveNotes& command) {
    return move_notes(context, command.content, command.moves);
}

EditOutcome apply(EditContext& context, const edit::ResizeNotes& command) {
    auto const* notes = MORVALET_TRY(notes_of(context.project, command.content));
    // All lengths are checked first, including those for notes the content lacks, so no assign is
    // made when any length is zero or negative.
    for (auto const& change : command.lengths)
        if (!is_positive(change.length)) return base::fail(EditError::out_of_range());
    for (auto const& change : command.lengths)
        if (notes->contains(change.note))
            MORVALET_CHECK(assign_in_edit(
                context, Field::of_note(FieldKind::note_length, command.content, change.note),
                fv::Duration{change.length}));
    return {};
}

// Velocities outside 1 to 127 cannot be stored; they are refused whether or
// not the content holds the note.
EditOutcome apply(EditContext& context, const edit::SetVelocity& command) {
    auto const* notes = MORVALET_TRY(notes_of(context.project, command.content));
    for (auto const& change : command.velocities)
        if (change.velocity < 1 || change.velocity > 127)
            return base::fail(EditError::out_of_range());
    // Only notes the content holds are assigned, and only after every velocity has passed the
    // check.
    for (auto const& change : command.velocities)
        if (notes->contains(change.note))
            MORVALET_CHECK(assign_in_edit(
                context, Field::of_note(FieldKind::note_velocity, command.content, change.note),
                fv::Velocity{change.velocity}));
    return {};
}

EditOutcome apply(EditContext& context, const edit::TransposeNotes& command) {
    return transpose_notes(context, command.content, command.notes, command.amount);
}

EditOutcome apply(EditContext& context, const edit::HumanizeNotes& command) {
    return humanize_notes(context, command.content, command.notes, command.amount);
}

EditOutcome apply(EditContext& context, const edit::QuantizeNotes& command) {
    return quantize_notes(context, command.clip, command.notes, command.grid, command.strength);
}

EditOutcome apply(EditContext& context, const edit::PasteNotes& command) {
    return paste_notes(context, command.content, command.notes, command.position);
}

}  // namespace morvalet::command::rules
