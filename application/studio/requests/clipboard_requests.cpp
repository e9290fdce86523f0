/*
 * Turns the studio's selection into clipboard, delete, paste, note-edit and sample-placing
 * requests. Each request reads the current song and ends in an edit given to apply_edit, except
 * when it returns early and except for some pastes, which start a file job instead. When the note
 * editor's clip is still in the song and notes are selected, copy and delete act on those notes
 * and ignore selected clips. Placing a recording copies the name, length and audio reference of
 * the first clip found showing it, searching the master track first and then the tracks in order.
 */
#include "application/studio/requests/clipboard_requests.hpp"

#include <algorithm>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "application/studio/imports/imported_audio.hpp"
#include "application/studio/record/studio.hpp"
#include "commands/clipboard.hpp"
#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::studio {

namespace clipboard_requests {

namespace edit = command::edit;

// The clip open in the note editor when it is in the song.
const model::ClipRecord* editor_clip_of(const model::ProjectRecord& song, const Selection& selection) {
    // Null when no editor clip is set or its id is no longer in the song, for example after the
    // clip was deleted. Callers then fall back to the selected clips or do nothing.
    return selection.editor_clip ? model::find_clip(song, *selection.editor_clip) : nullptr;
}

// The copy commands and edits take vectors, so the set's ids are copied in the set's own iteration
// order.
std::vector<model::ObjectId> ids_of(const IdSet& set) { return {set.begin(), set.end()}; }

// A snapshot of the track ids. place_sample_at compares one taken before add_track with one taken
// after it to find the track that was added.
std::set<model::ObjectId> track_ids(const model::ProjectRecord& song) {
    std::set<model::ObjectId> ids;
    for (const auto& [id, track] : song.tracks) ids.insert(id);
    return ids;
}

}  // namespace clipboard_requests

// Cut deletes only what was copied, and only after the payload is on the clipboard. A failed copy
// puts nothing on the clipboard and deletes nothing. The payload carries this project's objects
// folder so that paste can tell whether the recordings come from another store.
void Studio::copy_selection(const Selection& selection, bool cut) {
    using namespace clipboard_requests;
    const model::ProjectRecord* now = song();
    if (!now || !window_services) return;
    const std::filesystem::path objects = project.open->folder() / "objects";
    if (const auto* clip = editor_clip_of(*now, selection); clip && !selection.notes.empty()) {
        const auto notes = ids_of(selection.notes);
        auto copied = command::copy_notes(*now, clip->content, notes);
        if (!copied) return;
        const model::ObjectId content = clip->content;
        window_services->copy_to_clipboard(clipboard, ClipboardPayload{std::move(*copied), objects});
        if (cut) apply_edit(edit::DeleteNotes{content, notes});
        return;
    }
    // With no editor clip or no selected notes, the selected clips are used. With nothing
    // selected, the clipboard keeps its old content and nothing is cut.
    if (selection.clips.empty()) return;
    const auto clips = ids_of(selection.clips);
    auto copied = command::copy_clips(*now, clips);
    if (!copied) return;
    window_services->copy_to_clipboard(clipboard, ClipboardPayload{std::move(*copied), objects});
    if (cut) apply_edit(edit::DeleteClip{clips});
}

// Uses the same precedence as copy_selection, notes before clips, but needs no window services
// because nothing touches the clipboard.
void Studio::delete_selection(const Selection& selection) {
    using namespace clipboard_requests;
    const model::ProjectRecord* now = song();
    if (!now) return;
    if (const auto* clip = editor_clip_of(*now, selection); clip && !selection.notes.empty())
        apply_edit(edit::DeleteNotes{clip->content, ids_of(selection.notes)});
    else if (!selection.clips.empty())
        apply_edit(edit::DeleteClip{ids_of(selection.clips)});
}

void Studio::paste(const Selection& selection) {
    using namespace clipboard_requests;
    const model::ProjectRecord* now = song();
    if (!now || !window_services) return;
    auto payload = window_services->paste_from_clipboard(clipboard);
    if (!payload) return;

    // A payload of notes can only go into the clip open in the note editor; with no such clip the
    // paste is dropped.
    if (auto* notes = std::get_if<std::vector<command::CopiedNote>>(&payload->items)) {
        const auto* clip = editor_clip_of(*now, selection);
        if (!clip) return;
        // Under the playhead the notes go where it points into the content;
        // elsewhere the edit puts them back where they were.
        std::optional<units::Rational> position;
        // The span is half-open, so a cursor exactly on the clip's end counts as outside. A cursor
        // at 13/2 on a clip starting at 4 gives 5/2 plus the content offset. If the checked
        // arithmetic fails, position stays empty and the notes go back where they were.
        if (clip->start <= cursor && cursor < clip->end)
            if (const auto into = rational::checked_sub(cursor, clip->start))
                position = rational::checked_add(*into, clip->content_offset);
        apply_edit(edit::PasteNotes{clip->content, std::move(*notes), position});
        return;
    }

    // Any payload that is not notes is taken as clips.
    auto& clips = std::get<std::vector<command::CopiedClip>>(payload->items);
    // The least selected track, the set's first, receives the clips. With no track selected, the
    // edit is given no track.
    const std::optional<model::ObjectId> track =
        selection.tracks.empty() ? std::nullopt : std::optional(*selection.tracks.begin());
    std::vector<units::ContentHash> recordings;
    // Only audio contents add recordings; clips of notes never need anything brought over.
    for (const auto& copied : clips)
        if (const auto* audio = copied.content.audio()) recordings.push_back(audio->recording);
    const std::filesystem::path objects = project.open->folder() / "objects";
    // Paths are compared component by component; nothing is looked up on disk.
    if (payload->objects && *payload->objects != objects && !recordings.empty()) {
        // Without home services nothing is pasted.
        if (!home_services) return;
        PastingJob job{objects, *payload->objects, std::move(recordings), track, std::move(clips), cursor};
        // The job's body holds its own reference to the home services, so they stay alive for as
        // long as the job runs. The song is left untouched until the job's result arrives.
        std::shared_ptr<HomeServices> home_side = home_services;
        start_file_job(FileJobStart{{"process-pasting", {}}, {true, true, false, true}, project.open->identity(), true},
                       [home_side, job = std::move(job)](processes::Process& process) {
                           return home_side->bring_over_recordings(job, process);
                       });
        return;
    }
    apply_edit(edit::PasteClips{std::move(clips), cursor, track});
}

// Applies even when no notes are selected; the edit itself decides what an empty selection covers.
void Studio::humanize_notes(const Selection& selection) {
    using namespace clipboard_requests;
    const model::ProjectRecord* now = song();
    if (!now) return;
    const auto* clip = editor_clip_of(*now, selection);
    if (!clip) return;
    apply_edit(edit::HumanizeNotes{clip->content, ids_of(selection.notes), selection.strength});
}

void Studio::quantize_notes(const Selection& selection) {
    using namespace clipboard_requests;
    const model::ProjectRecord* now = song();
    if (!now || !window_services) return;
    const auto* clip = editor_clip_of(*now, selection);
    if (!clip) return;
    // The window services turn the grid setting and the song's time signature into a step. An
    // empty step, such as with the grid turned off, means no edit is made.
    const auto step = window_services->grid_step(selection.grid, now->time_signature.beat_unit,
                                                 now->time_signature.beats_per_bar);
    if (!step) return;
    // Unlike humanize, this edit is given the clip's id rather than its content.
    apply_edit(edit::QuantizeNotes{clip->id, ids_of(selection.notes), *step, selection.strength});
}

// Search order is the master track first, then tracks_in_order, and each track's clips in
// clips_on_track order. The first clip whose audio content shows the recording wins.
std::optional<SampleClip> Studio::find_sample_clip(const units::ContentHash& recording) const {
    const model::ProjectRecord* now = song();
    if (!now) return std::nullopt;
    std::vector<model::ObjectId> tracks{now->master};
    for (const model::TrackRecord* track : model::tracks_in_order(*now)) tracks.push_back(track->id);
    for (const model::ObjectId track : tracks)
        for (const model::ClipRecord* clip : model::clips_on_track(*now, track)) {
            const auto* content = model::find_content(*now, clip->content);
            const auto* audio = content ? content->audio() : nullptr;
            if (audio && audio->recording == recording) return SampleClip{clip->name, clip->length, *audio};
        }
    return std::nullopt;
}

// Returns only the length a placed copy would have, or nothing when no clip shows the recording.
std::optional<units::Rational> Studio::preview_sample_placement(const units::ContentHash& recording) const {
    const auto found = find_sample_clip(recording);
    if (!found) return std::nullopt;
    return found->length;
}

void Studio::place_sample_at(const units::ContentHash& recording, std::optional<model::ObjectId> track,
                             units::Rational position) {
    using namespace clipboard_requests;
    auto found = find_sample_clip(recording);
    if (!found) return;
    std::optional<model::ObjectId> target;
    // A given track is used only when it is an audio track; otherwise a new audio track is added.
    if (track && is_audio_track(*song(), *track)) target = track;
    if (!target) {
        // The new track is the one that was not there before: when adding
        // was refused or its name came out empty, the song's last track is
        // some other track, perhaps one with an instrument.
        const auto before = track_ids(*song());
        add_track(std::nullopt, "track-name-audio");
        // Any id missing from the snapshot is the added track. When adding was refused, no id is
        // new and nothing is placed.
        for (const model::ObjectId id : track_ids(*song()))
            if (!before.contains(id)) target = id;
        if (!target) return;
    }
    apply_edit(edit::CreateAudioClip{*target, position, found->length, std::move(found->name), std::move(found->audio)});
}

// Picks the first selected track, in the set's order, that is in the song and has no instrument.
// The sample is then placed at the cursor.
void Studio::place_sample(const Selection& selection, const units::ContentHash& recording) {
    using namespace clipboard_requests;
    const model::ProjectRecord* now = song();
    if (!now) return;
    std::optional<model::ObjectId> track;
    for (const model::ObjectId id : selection.tracks)
        if (model::find_track(*now, id) && !model::track_instrument(*now, id)) {
            track = id;
            break;
        }
    place_sample_at(recording, track, cursor);
}

}  // namespace morvalet::studio
