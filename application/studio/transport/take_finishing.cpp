/*
 * Turns a stopped recording into clips. finish_takes handles a pending note take first: it ends
 * the take at the current position, builds a notes clip and applies it as an edit. Otherwise it
 * finishes the audio take, hands its input back to the output and starts a file job in which
 * save_take stores the take. capture_played_notes turns notes remembered outside any take into a
 * clip on the armed or a selected instrument track. Both note paths name the clip by counting the
 * track's existing note clips, and both pass the song's loop and bar length to the take code.
 */
#include "application/studio/transport/take_finishing.hpp"

#include <utility>

#include "application/studio/record/studio.hpp"
#include "model/device.hpp"
#include "model/names.hpp"
#include "model/project.hpp"
#include "playback/audio_output.hpp"
#include "playback/take_writer.hpp"

namespace morvalet::studio {

namespace take_finishing {

// A track takes played notes when the song holds it and track_instrument finds an instrument for
// it. The containment check comes first, so track_instrument is only asked about tracks in the
// song.
bool plays_notes(const model::ProjectRecord& song, model::ObjectId track) {
    return song.tracks.contains(track) && model::track_instrument(song, track) != nullptr;
}

// Negative pitches are clamped to 0 before the unsigned cast, so they cannot wrap round; for
// example, pitch -3 becomes 0. Pitches that are too high pass through unchanged and are left for
// the song to refuse.
command::edit::CreateNotesClip notes_clip_edit(const note_take::NoteClip& clip, std::string name) {
    std::vector<command::edit::NewNote> notes;
    notes.reserve(clip.notes.size());
    for (const note_take::TakeNote& note : clip.notes)
        notes.push_back({note.start, note.length, static_cast<std::uint32_t>(note.pitch < 0 ? 0 : note.pitch),
                         note.velocity});
    return {clip.track, clip.start, clip.length, std::move(name), std::move(notes)};
}

// How late what was heard while recording came, while the output is open:
// its reported latency and the song's own output latency through the
// engine (plug-ins, look-ahead). The saving job skips it as well, so the
// take lines up with what was played against.
std::optional<double> output_latency(const Studio& studio) {
    // Without an open stream there is no heard latency to skip.
    if (!studio.output || !studio.output->output || !studio.output->output->stream) return std::nullopt;
    const auto& stream = *studio.output->output->stream;
    // The stream's latency is an atomic read in nanoseconds and turned into seconds.
    double seconds = static_cast<double>(stream.status()->latency_ns.load(std::memory_order_relaxed)) / 1e9;
    const std::int64_t engine_frames = studio.output->feeder.mailboxes().engine_summary->read().longest_delay;
    // Engine delay is in frames, so it is divided by the stream's rate; for example, 480 frames at
    // 48000 Hz adds 0.01 s. A zero rate is skipped, so nothing is divided by zero.
    if (const std::uint32_t rate = stream.sample_rate(); rate > 0 && engine_frames > 0)
        seconds += static_cast<double>(engine_frames) / static_cast<double>(rate);
    // A total of zero is answered as nullopt rather than 0.
    if (seconds == 0) return std::nullopt;
    return seconds;
}

}  // namespace take_finishing

std::optional<model::ObjectId> played_notes_track(const model::ProjectRecord& song,
                                                  std::optional<model::ObjectId> armed, const Selection& selection) {
    // The armed track wins over the selection whenever it plays notes.
    if (armed && take_finishing::plays_notes(song, *armed)) return armed;
    for (const model::ObjectId track : selection.tracks)
        if (take_finishing::plays_notes(song, track)) return track;
    return std::nullopt;
}

std::optional<note_take::LoopRange> take_loop(const model::ProjectRecord& song) {
    if (!song.loop_enabled) return std::nullopt;
    return note_take::LoopRange{song.loop_range.start, song.loop_range.end};
}

FileJobResult save_take(const takes::TakeToStore& take, const std::filesystem::path& store_folder,
                        const model::ProjectRecord& song, std::optional<double> extra_delay) {
    auto store = store::Store::open(store_folder);
    if (!store) return FileJobResult::failure(store::describe(store.error()));
    auto stored = takes::read_take_into_store(take, *store, song, extra_delay);
    if (!stored) return FileJobResult::failure(std::move(stored.error()));
    // Dropped frames are carried into the result so they can be reported, rather than failing the
    // save.
    return {job_result::TakeSaved{std::move(stored->clip), std::move(stored->message), stored->frames_dropped}};
}

std::string Studio::numbered_clip_name(std::string_view message_id, model::ObjectId track) const {
    std::uint64_t note_clips = 0;
    if (const model::ProjectRecord* current = song()) {
        // Only clips whose content holds notes are counted; audio clips on the same track are not.
        // For example, Keys with two note clips and one audio clip gives 2, so the name ends in
        // "3".
        for (const model::ClipRecord* clip : model::clips_on_track(*current, track)) {
            const model::ContentRecord* content = model::find_content(*current, clip->content);
            if (content && content->notes()) ++note_clips;
        }
    }
    const std::string name = format(message_id) + " " + std::to_string(note_clips + 1);
    // trim_name's result is used when it gives one, else the untrimmed name.
    return model::trim_name(name).value_or(name);
}

void Studio::finish_takes() {
    // std::exchange empties note_take before anything else, so every return below leaves no note
    // take running. While a note take is pending, the audio take is left for a later call.
    if (std::optional<note_take::NoteTakeRecording> notes = std::exchange(note_take, std::nullopt)) {
        const model::ProjectRecord* current = song();
        if (!current) return;
        // The take ends at the playback position now, or at the cursor when there is no position
        // (for example, with no output open).
        const units::Rational end = position_now(clocks.monotonic()).value_or(cursor);
        const std::optional<note_take::NoteClip> clip =
            note_take::finish(*notes, end, take_loop(*current), model::bar_length(*current));
        if (!clip) {
            push_status(format("status-take-empty"));
            return;
        }
        // Dropped notes are reported, but the clip is still made from what arrived.
        if (const std::uint64_t dropped = notes->clock.take.dropped; dropped > 0)
            push_status(format("status-take-notes-dropped", {{"count", dropped}}));
        apply_edit(take_finishing::notes_clip_edit(*clip, numbered_clip_name("clip-name-take", notes->track)));
        return;
    }

    std::optional<takes::Take> take = std::exchange(audio_take, std::nullopt);
    if (!take) return;
    auto finished = takes::finish_take(std::move(*take));
    // On failure, the input is closed and monitoring marked not ready, so no stream stays open for
    // a take that is gone.
    if (!finished) {
        // The take's files stay where opening the project finds them again.
        if (output) {
            output->input.reset();
            output->monitoring_ready = false;
        }
        refresh_armed_input();
        push_status(format("status-recording-kept", {{"reason", finished.error()}}));
        return;
    }
    // to_store is taken from the finished take before its input is moved back to the output.
    takes::TakeToStore to_store = takes::to_store(*finished);
    if (output) output->input = std::move(finished->input);
    refresh_armed_input();

    const model::ProjectRecord* current = song();
    // With no song or no open project, the input is already handed back but no saving job starts.
    if (!current || !project.open) return;
    // Latency is measured now, while the output is still open, and handed to the job.
    const std::optional<double> extra_delay = take_finishing::output_latency(*this);
    const std::string& identity = project.open->identity();
    FileJobStart start;
    start.label = processes::ProcessLabel{"process-saving-take", {}};
    // The job is listed, cannot be cancelled, and stays in the list only when it fails.
    start.flags = processes::ProcessFlags{.listed = true, .cancellable = false, .kept_after_success = false,
                                          .kept_after_failure = true};
    start.project_identity = identity;
    start.cancel_when_left = false;
    // The init-captures copy the song and the folder path, so the job works on a snapshot
    // unaffected by later edits.
    start_file_job(std::move(start), [take = std::move(to_store), store_folder = project.open->folder() / "objects",
                                      song = *current, extra_delay](processes::Process&) {
        return save_take(take, store_folder, song, extra_delay);
    });
}

void Studio::capture_played_notes(const Selection& selection) {
    const model::ProjectRecord* current = song();
    if (!current) return;
    const std::optional<model::ObjectId> track = played_notes_track(*current, armed_track, selection);
    if (!track) {
        push_status(format("status-select-instrument-to-capture"));
        return;
    }
    // Notes cannot be captured while a note take is running.
    if (note_take) {
        push_status(format("status-capture-while-recording"));
        return;
    }
    // Tempo is in beats per minute at the cursor; 120 gives 2 beats per second.
    const double beats_per_second = tempo_map::tempo_at(current->tempo_map, cursor) / 60.0;
    const std::optional<note_take::NoteClip> clip = note_take::capture_played(
        played_notes, *track, cursor, beats_per_second, take_loop(*current), model::bar_length(*current));
    if (!clip) {
        push_status(format("status-nothing-to-capture"));
        return;
    }
    // played_notes is cleared only when the edit applies, so a refused clip leaves them for
    // another try.
    if (apply_edit(take_finishing::notes_clip_edit(*clip, numbered_clip_name("clip-name-capture", *track))))
        played_notes.clear();
}

}  // namespace morvalet::studio
