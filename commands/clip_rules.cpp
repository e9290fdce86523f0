/*
 * Each apply overload turns one clip command into operations appended to context.operations. It
 * checks the command against context.project first and stops with an EditError when the command
 * cannot be carried out. Simple edits change one field through assign_in_edit. Creating edits take
 * fresh ids from draw_id or renumber_content, so the order in which ids are drawn decides which
 * ids the new objects get. Several commands are handed whole to shared step functions such as
 * create_clip, move_clips or paste_clips. A step wrapped in MORVALET_TRY or MORVALET_CHECK that
 * fails ends the command with that step's error.
 */
#include "commands/clip_rules.hpp"

#include "commands/clip_handlers.hpp"
#include "commands/content_steps.hpp"
#include "commands/shared_steps.hpp"
#include "model/project.hpp"

namespace morvalet::command::rules {

namespace fv = field_value;
namespace op = operation;
using units::Rational;

// With the next free id at 100, two notes get 100 and 101, and create_clip then gives the content
// 102 and the clip 103, as the creation test expects.
EditOutcome apply(EditContext& context, const edit::CreateNotesClip& command) {
    // The notes take their ids before the content and the clip do.
    model::NoteMap notes;
    for (auto const& note : command.notes) {
        auto const id = MORVALET_TRY(draw_id(context));
        // A note that note_fits refuses fails the whole command; velocities 0 and 128 are among
        // the values it refuses.
        if (!note_fits(note.start, note.length, note.pitch, note.velocity))
            return base::fail(EditError::out_of_range());
        // The map is keyed by the drawn id, which is also stored inside the record; the pitch is
        // converted to the int32 the record holds.
        notes.emplace(id, model::NoteRecord{id, static_cast<std::int32_t>(note.pitch), note.start,
                                            note.length, note.velocity});
    }
    return create_clip(context, command.track, command.start, command.length, command.name,
                       model::ContentRecord{std::move(notes)});
}

// The audio reference is passed as given; create_clip is the only place on this path where a
// master track, a missing track, a blank name, a bad start or length and out-of-range audio
// settings can be refused.
EditOutcome apply(EditContext& context, const edit::CreateAudioClip& command) {
    return create_clip(context, command.track, command.start, command.length, command.name,
                       model::ContentRecord{command.audio});
}

// move_clips gets the whole list, the offset and the optional target track; the tests show one
// clip that would move before zero refuses the whole move.
EditOutcome apply(EditContext& context, const edit::MoveClip& command) {
    return move_clips(context, command.clips, command.offset, command.track);
}

// The length is checked before the clip is looked up, so a zero length on an unknown id reports
// out_of_range rather than missing.
EditOutcome apply(EditContext& context, const edit::TrimClipLength& command) {
    if (!is_positive(command.length)) return base::fail(EditError::out_of_range());
    auto const* clip = model::find_clip(context.project, command.clip);
    if (!clip) return base::fail(EditError::missing(command.clip));
    // A clip must end where it can be told.
    (void)MORVALET_TRY(add_or(clip->start, command.length, EditError::out_of_range()));
    // The sum above only guards the end and is discarded; only the length is assigned, and the end
    // moves with it: start 4 and length 3 give end 7.
    return assign_in_edit(context, Field::of(FieldKind::clip_length, command.clip),
                          fv::Duration{command.length});
}

// trim_clip_start keeps the content fixed in song time: with clip [4, 8) and offset 1, a start of
// 6 gives offset 3 and length 2.
EditOutcome apply(EditContext& context, const edit::TrimClipStart& command) {
    return trim_clip_start(context, command.clip, command.start);
}

// Each clip that holds the position strictly inside is cut there; the right
// part plays what the clip played after the cut, from a copy of its own.
EditOutcome apply(EditContext& context, const edit::SplitClip& command) {
    // A position equal to a clip's start or end fails the strict test below, so splitting at a
    // boundary appends nothing.
    auto const at = command.at;
    // unique_ids makes a clip listed twice get cut only once.
    for (auto const id : unique_ids(command.clips)) {
        auto const* clip = model::find_clip(context.project, id);
        // A missing id fails the command even when earlier listed clips could be cut.
        if (!clip) return base::fail(EditError::missing(id));
        if (!(clip->start < at && at < clip->end)) continue;
        // For [4, 12) cut at 6, the left part is 2 long and the right part 6.
        auto const left_length = MORVALET_TRY(sub_or(at, clip->start, EditError::overflow()));
        auto const right_length = MORVALET_TRY(sub_or(clip->end, at, EditError::overflow()));
        // The content is looked up per clip, so two clips sharing one content each get a separate
        // copy.
        auto const* content = model::find_content(context.project, clip->content);
        if (!content) return base::fail(EditError::missing(clip->content));
        // The content id is drawn first, then renumber_content gives the copied notes new ids,
        // then the clip id: with 100 next, content 100, notes 101 and 102, clip 103.
        auto const content_id = MORVALET_TRY(draw_id(context));
        auto copy = MORVALET_TRY(renumber_content(context.ids, *content));
        auto const clip_id = MORVALET_TRY(draw_id(context));
        // The right clip starts at the cut with the right length on the same track; clip_new gives
        // nothing when these values cannot form a clip.
        auto right =
            model::clip_new(clip->name, clip_id, clip->track, content_id, at, right_length);
        if (!right) return base::fail(EditError::out_of_range());
        // The right part skips what the left part already plays: offset 1 plus left length 2 gives
        // 3.
        right->content_offset =
            MORVALET_TRY(add_or(clip->content_offset, left_length, EditError::overflow()));
        if (is_negative(right->content_offset)) return base::fail(EditError::out_of_range());
        // The fade out moves to the right part, and the left part's fade out is set to zero
        // because its end is now the cut.
        right->fade_out = clip->fade_out;
        MORVALET_CHECK(assign_in_edit(context, Field::of(FieldKind::clip_fade_out, id),
                                      fv::Duration{Rational()}));
        MORVALET_CHECK(assign_in_edit(context, Field::of(FieldKind::clip_length, id),
                                      fv::Duration{left_length}));
        // The field changes come first, and the content is created before the clip that refers to
        // it.
        context.operations.emplace_back(op::CreateContent{content_id, std::move(copy)});
        context.operations.emplace_back(op::CreateClip{std::move(*right)});
    }
    return {};
}

// consolidate_clips joins note clips on one track; the tests show clips at [0, 4) and [8, 10)
// becoming one clip at [0, 10).
EditOutcome apply(EditContext& context, const edit::ConsolidateClips& command) {
    return consolidate_clips(context, command.clips);
}

// Each listed clip, repeats included, gets a copy starting where it ends.
EditOutcome apply(EditContext& context, const edit::DuplicateClip& command) {
    // Ids are not made unique here, so a clip listed twice yields two copies, both placed at its
    // end.
    for (auto const id : command.clips) {
        auto const* clip = model::find_clip(context.project, id);
        if (!clip) return base::fail(EditError::missing(id));
        // With share_content the copy points at the same content and no content operation is
        // appended.
        ObjectId content_id = clip->content;
        if (!command.share_content) {
            auto const* content = model::find_content(context.project, clip->content);
            if (!content) return base::fail(EditError::missing(clip->content));
            // Here the notes are renumbered before the content id is drawn, the reverse of the
            // split's order, so the content id follows the copied notes' ids.
            auto copy = MORVALET_TRY(renumber_content(context.ids, *content));
            content_id = MORVALET_TRY(draw_id(context));
            context.operations.emplace_back(op::CreateContent{content_id, std::move(copy)});
        }
        auto const clip_id = MORVALET_TRY(draw_id(context));
        // The copy starts at the original's end, so that end must not be negative and the length
        // must be positive.
        if (is_negative(clip->end) || !is_positive(clip->length))
            return base::fail(EditError::out_of_range());
        auto copy =
            model::clip_new(clip->name, clip_id, clip->track, content_id, clip->end, clip->length);
        if (!copy) return base::fail(EditError::out_of_range());
        if (is_negative(clip->content_offset)) return base::fail(EditError::out_of_range());
        copy->content_offset = clip->content_offset;
        // Negative fades are replaced by zero rather than refused.
        copy->fade_in = is_negative(clip->fade_in) ? Rational() : clip->fade_in;
        copy->fade_out = is_negative(clip->fade_out) ? Rational() : clip->fade_out;
        context.operations.emplace_back(op::CreateClip{std::move(*copy)});
    }
    return {};
}

// The tests show delete_clips removing a content only together with the last clip that shows it.
EditOutcome apply(EditContext& context, const edit::DeleteClip& command) {
    return delete_clips(context, command.clips);
}

// Only the clip's existence is checked here; the tests show the stored name trimmed and a blank
// name refused, neither of which is done in this function.
EditOutcome apply(EditContext& context, const edit::RenameClip& command) {
    if (!model::find_clip(context.project, command.clip))
        return base::fail(EditError::missing(command.clip));
    return assign_in_edit(context, Field::of(FieldKind::clip_name, command.clip),
                          fv::Name{command.name});
}

// A fade may run longer than its clip; only a negative one is refused.
EditOutcome apply(EditContext& context, const edit::FadeClip& command) {
    if (!model::find_clip(context.project, command.clip))
        return base::fail(EditError::missing(command.clip));
    // Each fade is optional; an absent one leaves the clip's fade unchanged.
    if (command.fade_in) {
        if (is_negative(*command.fade_in)) return base::fail(EditError::out_of_range());
        MORVALET_CHECK(assign_in_edit(context, Field::of(FieldKind::clip_fade_in, command.clip),
                                      fv::Duration{*command.fade_in}));
    }
    // The fade in is checked and assigned before the fade out is checked.
    if (command.fade_out) {
        if (is_negative(*command.fade_out)) return base::fail(EditError::out_of_range());
        MORVALET_CHECK(assign_in_edit(context, Field::of(FieldKind::clip_fade_out, command.clip),
                                      fv::Duration{*command.fade_out}));
    }
    return {};
}

// paste_clips places copies by row from the given track, or from the first copy's own track when
// none is given.
EditOutcome apply(EditContext& context, const edit::PasteClips& command) {
    return paste_clips(context, command.clips, command.position, command.track);
}

}  // namespace morvalet::command::rules
