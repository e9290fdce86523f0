#pragma once
// The clip open in the note editor, resolved to its records.
#include <optional>

#include "model/records.hpp"
#include "views/view_model/selection.hpp"

namespace morvalet::note_editor {

struct OpenNotes {
    const model::ClipRecord* clip = nullptr;
    const model::TrackRecord* track = nullptr;
    model::ObjectId content;
    const model::NoteMap* notes = nullptr;
};

// The selection's open clip with its track and notes content; none when
// nothing is open, when any of them is missing or when the content is
// audio.
std::optional<OpenNotes> open_clip_notes(const model::ProjectRecord& song, const studio::Selection& selection);
std::optional<OpenNotes> open_clip_notes(const model::ProjectRecord& song, std::optional<model::ObjectId> clip);

}  // namespace morvalet::note_editor
