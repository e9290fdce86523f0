/*
 * Turns what background file jobs sent back into changes on the studio.
 * Studio::take_file_job_results has drop_finished_jobs read one result from each job's channel
 * without waiting and prune every job that has ended. It then passes each result to
 * handle_file_job_result. That method holds back results that would edit the song while a gesture
 * is open, and drops results made for a project that is no longer open. The rest it dispatches by
 * payload type to the file_job_results helpers or to Studio methods. Held results are replayed
 * first, in arrival order, on the first pass with no gesture running.
 */
#include "application/studio/jobs/file_job_results.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <set>
#include <type_traits>
#include <utility>

#include "application/studio/imports/imported_audio.hpp"
#include "application/studio/jobs/project_switch.hpp"
#include "application/studio/jobs/projects_lists.hpp"
#include "application/studio/record/file_name_text.hpp"
#include "application/studio/record/studio.hpp"
#include "base/utf8.hpp"
#include "model/project.hpp"
#include "platform/paths/path.hpp"
#include "playback/feeder_message.hpp"
#include "plugins/plugin_files.hpp"

namespace morvalet::studio::file_jobs {

std::vector<FinishedJob> drop_finished_jobs(std::vector<FileJob>& jobs) {
    // Kept jobs move up in place, so a pass where nothing ended allocates
    // nothing: the window loop runs it at every wake-up.
    std::vector<FinishedJob> finished;
    // kept counts the jobs that stay and is the slot the next one moves to; it never runs ahead of
    // i.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        FileJob& job = jobs[i];
        // A stop request wins over a result already sent: the job is dropped with its channel left
        // unread, so a cancelled import places nothing.
        if (job.process && job.process->asked_to_stop()) continue;
        auto received = job.receiver.try_receive();
        if (received) {
            if (received->kind() != FileJobResult::Kind::Failed)
                finished.push_back(FinishedJob{job.project_identity, std::move(*received)});
            continue;
        }
        // closed means the sending side is gone with no result sent, so the job is dropped too;
        // any other receive error only means nothing has arrived yet, and the job is kept.
        if (received.error() == ring::ReceiveError::closed) continue;
        // The check skips moving an entry onto itself, which is the case for every job until the
        // first one is dropped.
        if (kept != i) jobs[kept] = std::move(job);
        ++kept;
    }
    // Every slot from kept on is either moved from or belongs to a dropped job.
    jobs.erase(jobs.begin() + static_cast<std::ptrdiff_t>(kept), jobs.end());
    return finished;
}

}  // namespace morvalet::studio::file_jobs

namespace morvalet::studio {

namespace file_job_results {

void report_exported(Studio& studio, const job_result::ProjectsExported& exported) {
    // Both lists empty means there was nothing to export at all, which is told as a plain status
    // rather than a problem.
    if (exported.written.empty() && exported.failures.empty()) {
        studio.push_status(studio.format("status-no-projects-to-export"));
        return;
    }
    // With nothing written there is no folder to name, so only the failures
    // are told.
    if (!exported.written.empty()) {
        // Only the first written file's parent is named: writing /out/A.morvalet and
        // /elsewhere/B.morvalet reports 2 projects exported to /out. A path with no parent gives
        // an empty folder name.
        const std::string folder = base::lossy_utf8(paths::parent(exported.written.front().native()).value_or(""));
        studio.push_status(studio.format("status-projects-exported",
                                         {{"count", exported.written.size()}, {"folder", folder}}));
    }
    // Each failure is its own problem, naming the project by its listed name rather than by its
    // folder path.
    for (const auto& [folder, reason] : exported.failures)
        studio.push_problem(studio.format("status-project-not-exported",
                                         {{"name", studio.listed_project_name(folder)}, {"reason", reason}}));
}

std::set<model::ObjectId> track_ids(const model::ProjectRecord& song) {
    std::set<model::ObjectId> ids;
    for (const auto& [id, track] : song.tracks) ids.insert(id);
    return ids;
}

// The track the imported files go on: the job's when it is still an audio
// track of the song (it may have been given an instrument or deleted while
// the files were read), else the audio track added for them, found as the
// one id the add made (the last track in order need not be it when the add
// was refused).
std::optional<model::ObjectId> import_target(Studio& studio, const std::optional<model::ObjectId>& wanted) {
    const model::ProjectRecord* song = studio.song();
    if (!song) return std::nullopt;
    if (wanted && is_audio_track(*song, *wanted)) return wanted;
    // The ids before the add are kept so the new track can be told apart afterwards by set
    // difference.
    const std::set<model::ObjectId> before = track_ids(*song);
    studio.add_track(std::nullopt, "track-name-audio");
    // The song is read again after the add, which edited it, instead of reusing the pointer taken
    // before.
    song = studio.song();
    if (!song) return std::nullopt;
    for (const auto& [id, track] : song->tracks)
        if (!before.contains(id)) return id;
    // No new id means the add made no track, and the caller then places nothing.
    return std::nullopt;
}

void place_imported_audio(Studio& studio, const job_result::AudioImported& imported) {
    // Files that could not be read are told first, even when no track is found and nothing gets
    // placed.
    for (const std::string& failure : imported.failures) studio.push_problem(failure);
    const auto track = import_target(studio, imported.track);
    if (!track) return;
    units::Rational position = imported.position;
    for (const document::StoredRecording& entry : imported.entries) {
        // The song is fetched on each pass because the previous apply_edit changed it, and the
        // clip's beats are worked out against the current song.
        const model::ProjectRecord* song = studio.song();
        if (!song) return;
        const ImportedClipTempo tempo = imported_clip_tempo(entry);
        model::AudioReferenceRecord audio;
        audio.recording = entry.recording;
        audio.tempo = tempo.tempo;
        // A tempo the analysis trusts makes the clip follow the song keeping its pitch; otherwise
        // it plays as recorded.
        audio.following = tempo.follows ? model::AudioFollowing::keeping_pitch : model::AudioFollowing::as_recorded;
        auto edit = document::audio_clip_command(entry, *track, position,
                                                 imported_clip_beats(*song, entry, position, tempo), audio);
        // A clip that cannot be made, such as one too long to place, is told and skipped without
        // moving position. At 120 beats per minute from beat 4, files of 1 s, 0.5 s and 2 s land
        // at 4+2, 6+1 and 7+4.
        if (!edit) {
            studio.push_problem(document::describe(edit.error()));
            continue;
        }
        // The next clip starts where this one ends; a sum that does not fit
        // leaves it at the same place.
        if (auto end = rational::checked_add(position, edit->length)) position = *end;
        studio.apply_edit(command::EditCommand{std::move(*edit)});
    }
}

void report_scanned_plugins(Studio& studio, job_result::PluginsScanned scanned) {
    // Only entries whose scan failed are told; they still stay in the list the studio keeps below.
    for (const catalogue::Entry& entry : scanned.catalogue.entries)
        if (const auto* skipped = std::get_if<protocol::ScanOutcome::Failed>(&entry.found.value))
            studio.push_status(studio.format(
                "status-plugin-file-skipped", {{"path", host::file_name_text(entry.path)}, {"reason", skipped->reason}}));
    // The feeder gets its own copy of the catalogue and host program, made here before both are
    // moved into the studio on the lines below.
    if (studio.output)
        studio.output->feeder.send(feeder::message::PluginCatalogue{
            std::make_unique<catalogue::Catalogue>(scanned.catalogue), scanned.host_program});
    studio.plugins = std::move(scanned.catalogue.entries);
    studio.plugin_host = std::move(scanned.host_program);
}

// The figures of the song a project file became, for its report.
OpenedFileReport opened_file_report(const model::ProjectRecord& song, std::vector<document::ImportRemark> remarks) {
    OpenedFileReport report;
    report.remarks = std::move(remarks);
    // The master track is not counted.
    for (const auto& [id, track] : song.tracks)
        if (id != song.master) ++report.tracks;
    std::vector<model::ContentHash> recordings;
    // Notes are summed over every content; recordings count each distinct hash once, however many
    // contents refer to it.
    for (const auto& [id, content] : song.contents) {
        if (const model::NoteMap* notes = content.notes()) report.notes += notes->size();
        if (const model::AudioReferenceRecord* audio = content.audio())
            if (std::ranges::find(recordings, audio->recording) == recordings.end())
                recordings.push_back(audio->recording);
    }
    report.recordings = recordings.size();
    report.tempo = song.tempo_map.tempo;
    // The lower figure is 2 shifted left by beat_unit: a beat_unit of 1 gives 4, so 4 beats a bar
    // reads "4/4".
    report.signature = fmt::format("{}/{}", song.time_signature.beats_per_bar,
                                   2u << static_cast<unsigned>(song.time_signature.beat_unit));
    return report;
}

// A project file opens as a project of its own; what it lost on the way in
// is shown in the import report that the other imports use, opened at once.
void switch_to_unpacked(Studio& studio, job_result::ProjectOpened unpacked) {
    if (!unpacked.opened) return;
    // The name is taken before opened is moved into the switch; with no history the file's name is
    // used.
    const std::string name =
        unpacked.opened->history ? unpacked.opened->history->project_name() : application::file_name_text(unpacked.file);
    // A refused switch keeps the current project and shows no report.
    if (!switch_to_opened_project(studio, std::move(*unpacked.opened), unpacked.folder)) return;
    const model::ProjectRecord* song = studio.song();
    // With no remarks the project just opens; otherwise the report is built from the song as it
    // stands after the switch.
    if (unpacked.remarks.empty() || !song) return;
    ImportState report;
    report.stage = ImportStage::report;
    report.read.path = unpacked.file;
    report.opened_file = opened_file_report(*song, std::move(unpacked.remarks));
    report.show_requested = true;
    studio.import = std::move(report);
    studio.push_status(studio.format("status-project-imported-with-remarks", {{"name", name}}));
}

void switch_to_folder(Studio& studio, job_result::FolderOpened opened) {
    if (opened.was_copy) studio.push_status(studio.format("status-project-was-a-copy"));
    if (opened.recovered) {
        const std::string edits = std::to_string(opened.edits_lost);
        const std::string recordings = std::to_string(opened.recordings_lost);
        // The recovered status goes out even when nothing opened, then with an empty name.
        const std::string name = opened.opened && opened.opened->history ? opened.opened->history->project_name()
                                                                         : std::string();
        studio.push_status(studio.format("status-project-recovered",
                                         {{"edits", edits}, {"recordings", recordings}, {"name", name}}));
    }
    // Statuses are pushed before the switch, and the switch's own result is not checked.
    if (opened.opened) switch_to_opened_project(studio, std::move(*opened.opened), opened.folder);
}

}  // namespace file_job_results

bool result_edits_song(const FileJobResult& result) {
    // Only these five kinds wait during a gesture; every other kind is handled at once even while
    // one is open.
    switch (result.kind()) {
        case FileJobResult::Kind::AudioImported:
        case FileJobResult::Kind::PluginReady:
        case FileJobResult::Kind::PasteReady:
        case FileJobResult::Kind::TakeSaved:
        case FileJobResult::Kind::TakeRecovered:
            return true;
        default:
            return false;
    }
}

bool Studio::take_file_job_results() {
    const std::size_t before = jobs.entries.size();
    std::vector<file_jobs::FinishedJob> finished = file_jobs::drop_finished_jobs(jobs.entries);
    // Any job that ended counts, stopped or failed ones too, although they give back no result.
    const bool any_finished = jobs.entries.size() != before;
    // Results held during a gesture come first, in the order they arrived.
    if (!gesture_running)
        for (auto& [identity, result] : std::exchange(held_job_results, {}))
            handle_file_job_result(identity, std::move(result));
    // The exchange emptied the held list before replaying it, so nothing is handled twice; these
    // new results follow, and any that edit the song are held again while a gesture runs.
    for (file_jobs::FinishedJob& job : finished) handle_file_job_result(job.project_identity, std::move(job.result));
    return any_finished;
}

void Studio::handle_file_job_result(const std::optional<std::string>& project_identity, FileJobResult result) {
    // An edit would close the open gesture through the history, committing
    // half of a person's drag; such results wait, in order, for the first
    // pass without one.
    if (gesture_running && result_edits_song(result)) {
        held_job_results.emplace_back(project_identity, std::move(result));
        return;
    }
    // Only results that carry an identity are checked, against the project open now (an empty
    // string when none is), so a result held through a gesture is checked at release. Results
    // without one, like a saved copy, still report after a switch.
    if (project_identity) {
        const std::string open = project.open ? project.open->identity() : std::string();
        if (*project_identity != open) {
            push_problem(format("status-job-for-another-project"));
            return;
        }
    }
    using namespace job_result;
    // The lambda is generic, so a payload type without a branch compiles to no action.
    std::visit(
        [this](auto&& payload) {
            using Payload = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<Payload, ProjectOpened>) {
                file_job_results::switch_to_unpacked(*this, std::move(payload));
            } else if constexpr (std::is_same_v<Payload, CopySaved>) {
                push_status(format("status-copy-saved", {{"path", base::lossy_utf8(payload.path.native())}}));
            } else if constexpr (std::is_same_v<Payload, ProjectsListed>) {
                take_projects_lists(*this, std::move(payload));
            } else if constexpr (std::is_same_v<Payload, ProjectsChanged>) {
                // A change to the projects does not touch the lists here; it starts reading the
                // projects again.
                start_reading_projects();
            } else if constexpr (std::is_same_v<Payload, ProjectsExported>) {
                file_job_results::report_exported(*this, payload);
            } else if constexpr (std::is_same_v<Payload, AudioImported>) {
                file_job_results::place_imported_audio(*this, payload);
            } else if constexpr (std::is_same_v<Payload, ImportRead>) {
                prepare_import_choice(std::move(payload.read));
            } else if constexpr (std::is_same_v<Payload, ImportFinished>) {
                finish_import(std::move(payload));
            } else if constexpr (std::is_same_v<Payload, PluginsScanned>) {
                file_job_results::report_scanned_plugins(*this, std::move(payload));
            } else if constexpr (std::is_same_v<Payload, PluginReady>) {
                // The plug-in is added in the last place on the job's track.
                apply_edit(command::edit::AddPlugin{payload.track, command::Placement::last(), payload.plugin});
            } else if constexpr (std::is_same_v<Payload, PasteReady>) {
                apply_edit(command::EditCommand{payload.paste});
            } else if constexpr (std::is_same_v<Payload, TakeSaved>) {
                place_finished_take(payload);
            } else if constexpr (std::is_same_v<Payload, TakeRecovered>) {
                // A recovered take is placed like a saved one, so its gap is told before the
                // recovery status.
                place_finished_take(payload.take);
                push_status(format("status-take-recovered"));
            } else if constexpr (std::is_same_v<Payload, FolderOpened>) {
                file_job_results::switch_to_folder(*this, std::move(payload));
            }
            // Tidied says only that the store was tidied; a failure never
            // gets here.
        },
        result.value);
}

void Studio::place_finished_take(const job_result::TakeSaved& take) {
    // Both statuses go out before the clip edit, which is applied even when frames were lost or
    // the take is short.
    if (take.frames_lost > 0) push_status(format("status-take-gap", {{"number", take.frames_lost}}));
    if (take.short_by) push_status(format("status-take-short", {{"reason", *take.short_by}}));
    apply_edit(take.edit);
}

}  // namespace morvalet::studio
