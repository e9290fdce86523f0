/*
 * Resolves a clip id into pointers to its clip, track and note map in the song. It returns none as
 * soon as a link is missing or the content holds no notes. The selection overload just passes on
 * the editor's clip.
 */
#include "views/note_editor/open_clip.hpp"

#include "model/project.hpp"

namespace morvalet::note_editor {

std::optional<OpenNotes> open_clip_notes(const model::ProjectRecord& song, std::optional<model::ObjectId> clip_id) {
    if (!clip_id) return std::nullopt;
    const model::ClipRecord* clip = model::find_clip(song, *clip_id);
    if (clip == nullptr) return std::nullopt;
    const model::TrackRecord* track = model::find_track(song, clip->track);
    const model::ContentRecord* content = model::find_content(song, clip->content);
    // A content without notes gives null from notes(), which rejects audio clips here.
    if (track == nullptr || content == nullptr || content->notes() == nullptr) return std::nullopt;
    return OpenNotes{clip, track, clip->content, content->notes()};
}

std::optional<OpenNotes> open_clip_notes(const model::ProjectRecord& song, const studio::Selection& selection) {
    return open_clip_notes(song, selection.editor_clip);
}

}  // namespace morvalet::note_editor
