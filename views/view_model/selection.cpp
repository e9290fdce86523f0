/*
 * Builds and repairs the views' selection against a song: select_all widens it, selection_for_clip
 * starts one on a clip, first_clip_to_show picks the clip a project opens on, and prune_selection
 * drops ids the song no longer holds. A clip counts as holding notes only when notes_of_clip finds
 * a non-null note list for it, which the audio cases in the tests show audio clips never have.
 */
#include "views/view_model/selection.hpp"

#include <algorithm>

#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::views {

namespace selection_parts {

// The notes of the clip's content, when it exists and holds notes.
const auto* notes_of_clip(const model::ProjectRecord& song, model::ObjectId clip_id) {
    const model::ClipRecord* clip = model::find_clip(song, clip_id);
    // A clip whose content id is missing from the song yields null, the same as a missing clip.
    const model::ContentRecord* content = clip ? model::find_content(song, clip->content) : nullptr;
    return content ? content->notes() : nullptr;
}

}  // namespace selection_parts

studio::Selection select_all(const studio::Selection& selection, const model::ProjectRecord& song,
                             bool editor_focused) {
    studio::Selection all = selection;
    // An open clip without a note list, such as an audio clip, falls through to selecting every
    // clip.
    if (editor_focused && selection.editor_clip) {
        if (const auto* notes = selection_parts::notes_of_clip(song, *selection.editor_clip)) {
            all.notes.clear();
            for (const auto& [id, note] : *notes) all.notes.insert(id);
            return all;
        }
    }
    all.clips.clear();
    // Notes are cleared as well, so a selection of the song's clips carries no notes.
    all.notes.clear();
    for (const auto& [id, clip] : song.clips) all.clips.insert(id);
    return all;
}

studio::Selection selection_for_clip(const model::ProjectRecord& song, std::optional<model::ObjectId> clip) {
    studio::Selection fresh;
    fresh.grid = 3;
    fresh.strength = 100;
    // An absent id and an id the song lacks both return the fresh selection with only its grid and
    // strength set.
    const model::ClipRecord* found = clip ? model::find_clip(song, *clip) : nullptr;
    if (!found) return fresh;
    fresh.editor_clip = clip;
    fresh.clips = {*clip};
    fresh.tracks = {found->track};
    return fresh;
}

std::optional<model::ObjectId> first_clip_of_kind(const model::ProjectRecord& song, model::DeviceKind kind) {
    for (const model::TrackRecord* track : model::tracks_in_order(song)) {
        const model::DeviceRecord* instrument = model::track_instrument(song, track->id);
        if (!instrument || instrument->kind != kind) continue;
        for (const model::ClipRecord* clip : model::clips_on_track(song, track->id)) {
            const auto* notes = selection_parts::notes_of_clip(song, clip->id);
            // A clip with an empty note list is passed over, so the search moves on to later clips
            // and later tracks.
            if (notes && !notes->empty()) return clip->id;
        }
    }
    return std::nullopt;
}

std::optional<model::ObjectId> first_clip_to_show(const model::ProjectRecord& song) {
    if (auto clip = first_clip_of_kind(song, model::DeviceKind::sampler)) return clip;
    return first_clip_of_kind(song, model::DeviceKind::synth);
}

void prune_selection(studio::Selection& selection, const model::ProjectRecord& song) {
    std::erase_if(selection.tracks, [&](model::ObjectId id) { return !song.tracks.contains(id); });
    std::erase_if(selection.clips, [&](model::ObjectId id) { return !song.clips.contains(id); });
    // The open clip is checked before its notes are looked up, so a deleted open clip leaves no
    // notes selected.
    if (selection.editor_clip && !song.clips.contains(*selection.editor_clip)) selection.editor_clip.reset();
    const auto* notes = selection.editor_clip ? selection_parts::notes_of_clip(song, *selection.editor_clip) : nullptr;
    if (!notes) {
        selection.notes.clear();
        return;
    }
    std::erase_if(selection.notes, [&](model::ObjectId id) { return !notes->contains(id); });
}

}  // namespace morvalet::views
