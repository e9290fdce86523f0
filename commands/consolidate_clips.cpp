/*
 * Merges two or more clips of one track into one new clip with a new notes content, then deletes
 * the originals. The clips are sorted by start, with id breaking ties, so the earliest gives the
 * new clip's name, track and start, and the latest end fixes its length. Each clip's audible notes
 * are copied into the new content, moved by the clip's distance from that start and cut at the
 * clip's end. The edit records create-content, then create-clip, then the deletions.
 */
#include <algorithm>
#include <vector>

#include "commands/clip_handlers.hpp"
#include "commands/content_steps.hpp"
#include "commands/shared_steps.hpp"
#include "model/project.hpp"

namespace morvalet::command {

namespace op = operation;
using units::Rational;

EditOutcome consolidate_clips(EditContext& context, std::span<const ObjectId> listed) {
    auto const ids = unique_ids(listed);
    // Duplicate ids count once. With fewer than two distinct clips there is nothing to merge and
    // no operation is recorded.
    if (ids.size() < 2) return {};
    auto const& project = context.project;

    std::vector<model::ClipRecord> clips;
    for (auto const id : ids) {
        auto const* clip = model::find_clip(project, id);
        if (!clip) return base::fail(EditError::missing(id));
        clips.push_back(*clip);
    }
    std::sort(clips.begin(), clips.end(),
              [](const model::ClipRecord& a, const model::ClipRecord& b) {
                  if (a.start != b.start) return a.start < b.start;
                  return a.id < b.id;
              });
    auto const& earliest = clips.front();
    Rational const start = earliest.start;
    for (auto const& clip : clips)
        if (clip.track != earliest.track) return base::fail(EditError::out_of_range());
    Rational end = earliest.end;
    for (auto const& clip : clips)
        if (clip.end > end) end = clip.end;
    auto const length = MORVALET_TRY(sub_or(end, start, EditError::overflow()));

    model::NoteMap notes;
    for (auto const& clip : clips) {
        auto const shift = MORVALET_TRY(sub_or(clip.start, start, EditError::overflow()));
        auto const window_end =
            MORVALET_TRY(add_or(clip.content_offset, clip.length, EditError::overflow()));
        auto const* held = MORVALET_TRY(notes_of(project, clip.content));
        for (auto const& [_, note] : *held) {  // ascending note id order
            // Only notes starting inside the window [content_offset, content_offset + length) play
            // in the clip, so only those are copied.
            if (note.start < clip.content_offset || note.start >= window_end) continue;
            auto const from_window =
                MORVALET_TRY(sub_or(note.start, clip.content_offset, EditError::overflow()));
            // Example: earliest start 2, and a clip at 4 with content_offset 1 and length 2, give
            // shift 2 and window [1, 3). A note at 5/2 of length 1 lands at 3/2 + 2 = 7/2, with
            // its length cut to 1/2.
            auto const new_start = MORVALET_TRY(add_or(from_window, shift, EditError::overflow()));
            auto const remainder =
                MORVALET_TRY(sub_or(window_end, note.start, EditError::overflow()));
            // Ids are drawn one per kept note, in clip then note order and before that note is
            // checked. The content and clip ids come after all notes.
            auto const id = MORVALET_TRY(draw_id(context));
            // A note that ran past its clip's end is cut where the clip ended.
            auto const new_length = std::min(note.length, remainder);
            if (!note_fits(new_start, new_length, note.pitch, note.velocity))
                return base::fail(EditError::out_of_range());
            notes.emplace(id,
                          model::NoteRecord{id, note.pitch, new_start, new_length, note.velocity});
        }
    }

    auto const content_id = MORVALET_TRY(draw_id(context));
    auto const clip_id = MORVALET_TRY(draw_id(context));
    auto clip = model::clip_new(earliest.name, clip_id, earliest.track, content_id, start, length);
    if (!clip) return base::fail(EditError::out_of_range());
    context.operations.emplace_back(
        op::CreateContent{content_id, model::ContentRecord{std::move(notes)}});
    context.operations.emplace_back(op::CreateClip{std::move(*clip)});
    return delete_clips(context, ids);
}

}  // namespace morvalet::command
