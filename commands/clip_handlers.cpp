/*
 * Builds the multi-step clip edits as operations on the edit context. Each checks its input
 * against context.project, draws new ids from the context where needed, and appends creations,
 * deletions or per-field assignments in a fixed order. Both creating and pasting put CreateContent
 * before the CreateClip that refers to it. Move and delete look up every listed clip before
 * appending anything, so a missing clip is refused with no operations recorded. Paste places
 * copies by display row and skips any copy it cannot place.
 */
#include "commands/clip_handlers.hpp"

#include <set>
#include <vector>

#include "commands/content_steps.hpp"
#include "commands/shared_steps.hpp"
#include "commands/storable_values.hpp"
#include "model/project.hpp"

namespace morvalet::command {

namespace fv = field_value;
namespace op = operation;
using units::Rational;

EditOutcome create_clip(EditContext& context, ObjectId track, Rational start, Rational length,
                        std::string_view name, model::ContentRecord content) {
    if (!model::find_track(context.project, track)) return base::fail(EditError::missing(track));
    // A track that exists is still refused if it is the master.
    if (track == context.project.master) return base::fail(EditError::master_is_fixed());
    // A recording the stored song cannot hold is refused before any id is drawn.
    if (auto const* recording = content.audio(); recording && !recording_fits(*recording))
        return base::fail(EditError::out_of_range());
    auto const content_id = MORVALET_TRY(draw_id(context));
    // Drawn in this order, so if the next id is 100 the content gets 100 and the clip gets 101.
    auto const clip_id = MORVALET_TRY(draw_id(context));
    // A stored clip name is trimmed and never blank.
    auto stored_name = storable_name(name);
    if (!stored_name) return base::fail(EditError::out_of_range());
    auto clip = model::clip_new(std::move(*stored_name), clip_id, track, content_id, start, length);
    // When clip_new returns nothing for these values, the edit is refused as out_of_range.
    if (!clip) return base::fail(EditError::out_of_range());
    context.operations.emplace_back(op::CreateContent{content_id, std::move(content)});
    context.operations.emplace_back(op::CreateClip{std::move(*clip)});
    return {};
}

EditOutcome move_clips(EditContext& context, std::span<const ObjectId> clips, Rational offset,
                       std::optional<ObjectId> track) {
    // The target track is checked once, before any clip.
    if (track) {
        if (!model::find_track(context.project, *track))
            return base::fail(EditError::missing(*track));
        if (*track == context.project.master) return base::fail(EditError::master_is_fixed());
    }
    // Every new start is worked out first, so a failure on any clip leaves no assignment recorded.
    // starts[i] belongs to clips[i].
    std::vector<Rational> starts;
    starts.reserve(clips.size());
    for (auto const id : clips) {
        auto const* clip = model::find_clip(context.project, id);
        if (!clip) return base::fail(EditError::missing(id));
        auto const start = MORVALET_TRY(add_or(clip->start, offset, EditError::overflow()));
        // A clip at 2 moved by -3 would start at -1 and is refused. The end sum that follows is
        // only checked for overflow, and its value is dropped.
        if (is_negative(start)) return base::fail(EditError::out_of_range());
        (void)MORVALET_TRY(
            add_or(start, clip->length, EditError::overflow()));  // the moved clip's end
        starts.push_back(start);
    }
    for (std::size_t i = 0; i < clips.size(); ++i) {
        MORVALET_CHECK(assign_in_edit(context, Field::of(FieldKind::clip_start, clips[i]),
                                      fv::Position{starts[i]}));
        if (track)
            MORVALET_CHECK(assign_in_edit(context, Field::of(FieldKind::clip_track, clips[i]),
                                          fv::Track{*track}));
    }
    return {};
}

EditOutcome trim_clip_start(EditContext& context, ObjectId id, Rational start) {
    auto const* clip = model::find_clip(context.project, id);
    if (!clip) return base::fail(EditError::missing(id));
    // The new start must stay below the current end, so the new length is positive.
    if (is_negative(start) || start >= clip->end) return base::fail(EditError::out_of_range());
    auto const delta = MORVALET_TRY(sub_or(start, clip->start, EditError::overflow()));
    // The content offset moves with the start, so the content stays put in song time. Take a clip
    // from 4 to 8 with offset 1: trimmed to 6 it gets offset 3 and length 2. Trimmed to 2 it would
    // need offset -1 and is refused.
    auto const offset = MORVALET_TRY(add_or(clip->content_offset, delta, EditError::overflow()));
    if (is_negative(offset)) return base::fail(EditError::out_of_range());
    auto const length = MORVALET_TRY(sub_or(clip->end, start, EditError::overflow()));
    // All three values are computed before the first assignment, which then go in as start,
    // offset, length.
    MORVALET_CHECK(
        assign_in_edit(context, Field::of(FieldKind::clip_start, id), fv::Position{start}));
    MORVALET_CHECK(assign_in_edit(context, Field::of(FieldKind::clip_content_offset, id),
                                  fv::Duration{offset}));
    return assign_in_edit(context, Field::of(FieldKind::clip_length, id), fv::Duration{length});
}

EditOutcome delete_clips(EditContext& context, std::span<const ObjectId> clips) {
    auto const& project = context.project;
    std::vector<const model::ClipRecord*> deleted;
    // unique_ids drops repeats, and every clip is found before any DeleteClip is appended.
    for (auto const id : unique_ids(clips)) {
        auto const* clip = model::find_clip(project, id);
        if (!clip) return base::fail(EditError::missing(id));
        deleted.push_back(clip);
    }
    // A content shown by several deleted clips is considered only once.
    std::set<ObjectId> contents;
    for (auto const* clip : deleted) {
        context.operations.emplace_back(op::DeleteClip{*clip});
        contents.insert(clip->content);
    }
    for (auto const content : contents) {  // ascending id order
        std::size_t shown_by = 0, deleted_showing = 0;
        // A content goes only if every clip showing it is being deleted. For example, content
        // shown by clips 1 and 2 survives when only clip 1 goes, since 2 is not 1.
        for (auto const& [_, clip] : project.clips) shown_by += clip.content == content;
        for (auto const* clip : deleted) deleted_showing += clip->content == content;
        if (shown_by != deleted_showing) continue;
        auto const* record = model::find_content(project, content);
        // A content id with no record yields no operation.
        if (record) context.operations.emplace_back(op::DeleteContent{content, *record});
    }
    return {};
}

namespace {

// The display position of `track`, when it is shown.
std::optional<std::size_t> row_of(const std::vector<const model::TrackRecord*>& order,
                                  ObjectId track) {
    // A linear search through the display order. A track not in it gives nothing.
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i]->id == track) return i;
    return std::nullopt;
}

}  // namespace

EditOutcome paste_clips(EditContext& context, std::span<const CopiedClip> clips, Rational position,
                        std::optional<ObjectId> track) {
    // An empty paste succeeds without checking the position.
    if (clips.empty()) return {};
    if (is_negative(position)) return base::fail(EditError::out_of_range());
    auto const& project = context.project;
    auto const order = model::tracks_in_order(project);

    // The first copy on row 0 anchors the rows when no track is given or the given track is not
    // shown.
    const CopiedClip* anchor = nullptr;
    for (auto const& copied : clips)
        if (copied.row == 0) {
            anchor = &copied;
            break;
        }
    std::optional<std::size_t> base_row;
    if (track) base_row = row_of(order, *track);
    if (!base_row && anchor) base_row = row_of(order, anchor->source_track);

    for (auto const& copied : clips) {
        std::optional<ObjectId> target;
        // Comparing against order.size() minus the base row avoids overflow, since row_of only
        // returns indexes inside order. With 5 shown tracks and base row 3, rows 0 and 1 land on
        // rows 3 and 4, and row 2 falls back to its source track.
        if (base_row && copied.row < order.size() - *base_row)
            target = order[*base_row + copied.row]->id;
        // The master never holds clips, so a copy taken from it has nowhere
        // to go back to.
        else if (model::find_track(project, copied.source_track) &&
                 copied.source_track != project.master)
            target = copied.source_track;
        // A copy with neither a row nor a usable source track is skipped, not refused.
        if (!target) continue;

        auto const start = MORVALET_TRY(add_or(position, copied.offset, EditError::overflow()));
        auto const content_id = MORVALET_TRY(draw_id(context));
        // renumber_content is given context.ids between the content id draw and the clip id draw.
        auto content = MORVALET_TRY(renumber_content(context.ids, copied.content));
        auto const clip_id = MORVALET_TRY(draw_id(context));

        if (is_negative(copied.content_offset) || is_negative(copied.fade_in) ||
            is_negative(copied.fade_out))
            return base::fail(EditError::out_of_range());
        // The clipboard may hold what the song would refuse: a blank name, a
        // recording or notes the stored song cannot keep.
        auto name = storable_name(copied.name);
        if (!name || !content_fits(content)) return base::fail(EditError::out_of_range());
        auto clip =
            model::clip_new(std::move(*name), clip_id, *target, content_id, start, copied.length);
        if (!clip) return base::fail(EditError::out_of_range());
        // These three come from the copy and are set after clip_new, which does not take them.
        clip->content_offset = copied.content_offset;
        clip->fade_in = copied.fade_in;
        clip->fade_out = copied.fade_out;
        context.operations.emplace_back(op::CreateContent{content_id, std::move(content)});
        context.operations.emplace_back(op::CreateClip{std::move(*clip)});
    }
    return {};
}

}  // namespace morvalet::command
