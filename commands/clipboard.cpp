/*
 * Turns project objects into clipboard copies that carry their own content and are placed relative
 * to each other rather than to the song. copy_clips numbers the tracks in display order and keeps
 * each listed clip whose clip, track and content are all found. It then records each kept clip's
 * start relative to the earliest kept start and its row relative to the topmost kept track.
 * copy_notes does the same for notes within one notes content. Both return an empty list when
 * nothing is kept, and none only when an offset subtraction fails.
 */
#include "commands/clipboard.hpp"

#include <algorithm>
#include <map>

#include "model/project.hpp"

namespace morvalet::command {

namespace {

// The pointers refer into project and are read only within copy_clips.
struct KeptClip {
    const model::ClipRecord* clip;
    std::uint64_t position;
    const model::ContentRecord* content;
};

}  // namespace

std::optional<std::vector<CopiedClip>> copy_clips(const model::ProjectRecord& project,
                                                  std::span<const model::ObjectId> clips) {
    std::map<model::ObjectId, std::uint64_t> positions;
    // positions.size() is read before the insert, so the first track in display order gets 0, the
    // next 1, and so on.
    for (auto const* track : model::tracks_in_order(project)) positions.emplace(track->id, positions.size());

    std::vector<KeptClip> kept;
    for (auto const id : clips) {
        auto const* clip = model::find_clip(project, id);
        if (!clip) continue;
        auto const position = positions.find(clip->track);
        auto const* content = model::find_content(project, clip->content);
        if (position == positions.end() || !content) continue;
        kept.push_back({clip, position->second, content});
    }
    std::vector<CopiedClip> copies;
    if (kept.empty()) return copies;

    // Rows are measured from the smallest kept position, so they are never negative: tracks at 1
    // and 3 give rows 0 and 2.
    auto const topmost = std::ranges::min(kept, {}, &KeptClip::position).position;
    auto const earliest = std::ranges::min(kept, {}, [](const KeptClip& k) { return k.clip->start; }).clip->start;
    copies.reserve(kept.size());
    for (auto const& [clip, position, content] : kept) {
        auto const offset = rational::checked_sub(clip->start, earliest);
        if (!offset) return std::nullopt;
        copies.push_back({clip->name, *offset, position - topmost, clip->length, clip->content_offset, clip->fade_in,
                          clip->fade_out, clip->track, *content});
    }
    return copies;
}

std::optional<std::vector<CopiedNote>> copy_notes(const model::ProjectRecord& project, model::ObjectId content,
                                                  std::span<const model::ObjectId> notes) {
    std::vector<CopiedNote> copies;
    auto const* record = model::find_content(project, content);
    // A missing content, or one without notes, yields an empty list rather than none.
    auto const* map = record ? record->notes() : nullptr;
    if (!map) return copies;

    std::vector<const model::NoteRecord*> kept;
    for (auto const id : notes)
        if (auto const found = map->find(id); found != map->end()) kept.push_back(&found->second);
    if (kept.empty()) return copies;

    auto const earliest = (*std::ranges::min_element(kept, {}, &model::NoteRecord::start))->start;
    copies.reserve(kept.size());
    for (auto const* note : kept) {
        auto const offset = rational::checked_sub(note->start, earliest);
        if (!offset) return std::nullopt;
        copies.push_back({*offset, note->length, note->start, note->pitch, note->velocity});
    }
    return copies;
}

}  // namespace morvalet::command
