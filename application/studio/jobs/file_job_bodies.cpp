/*
 * Carries out the studio's file jobs: packing copies, writing MIDI, exporting every kept project,
 * importing audio, opening or unpacking projects and probing a plug-in. Each job is a free
 * function that turns document, store or bridge results into one FileJobResult, either a success
 * variant or a failure's text. HomeServices forwards each of its members to these functions; only
 * the export of all projects uses the Process, for progress and for stopping. Opening a folder is
 * the one body with a fallback: with a known-projects file and a damaged history, it recovers into
 * a new folder instead of failing.
 */
#include "application/studio/jobs/file_job_bodies.hpp"

#include "diagnostics/journal.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <span>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "application/studio/record/studio_services.hpp"
#include "base/utf8.hpp"
#include "document/errors.hpp"
#include "document/io_error.hpp"
#include "document/project/opened_project.hpp"
#include "document/packed/pack_project.hpp"
#include "document/project/project_history.hpp"
#include "document/project/project_listing.hpp"
#include "document/project/project_name.hpp"
#include "document/project/recover_project.hpp"
#include "document/recordings/stored_recording.hpp"
#include "document/packed/unpack_project.hpp"
#include "document/whole_file.hpp"
#include "formats/midi/write_error.hpp"
#include "localization/localizer.hpp"
#include "model/project.hpp"
#include "platform/paths/path.hpp"
#include "playback/plan/midi_export.hpp"
#include "plugins/bridge.hpp"
#include "storage/store.hpp"
#include "views/view_model/project_import.hpp"
#include "storage/store_error.hpp"
#include "versioning/history.hpp"
#include "versioning/history_error.hpp"

namespace morvalet::studio::file_jobs {

namespace file_job_bodies {

// Paths become UTF-8 text for messages, with bytes that are not text replaced rather than
// rejected. A path that is not valid text can therefore still appear in a failure message.
std::string path_text(const std::filesystem::path& path) { return base::lossy_utf8(path.native()); }

// Both packing bodies end here. A failed status becomes its error text as the failure. A success
// reports the target the caller chose, not anything carried by the status.
FileJobResult copy_saved_or_failure(const base::Status<std::string>& packed, const std::filesystem::path& target) {
    if (!packed) return FileJobResult::failure(packed.error());
    return FileJobResult{job_result::CopySaved{target}};
}

}  // namespace file_job_bodies

// Only a history that is there and damaged is worth recovering. A read
// that failed (a permission, a full table of open files, a folder on a
// network gone for a moment) or a newer program's history would otherwise
// fork an intact project into a partial copy at every opening.
bool history_is_damaged(const document::DocumentError& error) {
    // Only the History alternative can count as damage; NotAProject and the other document errors
    // return false straight away.
    const auto* history = std::get_if<document::DocumentError::History>(&error.value);
    if (!history) return false;
    const auto& value = history->error.value;
    // Malformed and Inconsistent mean the history was read but does not make sense, so both count
    // as damage.
    if (std::holds_alternative<versioning::HistoryError::Malformed>(value) ||
        std::holds_alternative<versioning::HistoryError::Inconsistent>(value))
        return true;
    // Among store failures only missing, corrupted or damaged-reference objects count. An I/O
    // error such as a denied read returns false, as does every other store kind, NewerFormat and
    // any other history error.
    const auto* stored = std::get_if<versioning::HistoryError::Store>(&value);
    if (!stored) return false;
    const auto& kind = stored->error.kind;
    return std::holds_alternative<store::StoreError::Missing>(kind) ||
           std::holds_alternative<store::StoreError::Corrupted>(kind) ||
           std::holds_alternative<store::StoreError::DamagedReferences>(kind);
}

FileJobResult save_copy_of_open_project(const versioning::History& history,
                                        const std::filesystem::path& store_folder,
                                        const std::filesystem::path& target) {
    // The store folder is passed along with the history. The packing status goes through
    // copy_saved_or_failure, so a success reports `target`.
    return file_job_bodies::copy_saved_or_failure(document::pack_open_project(history, store_folder, target),
                                                  target);
}

FileJobResult write_midi_file(const model::ProjectRecord& song, const std::filesystem::path& target) {
    // export_midi can fail on the song itself, before anything touches the disk. Its description
    // is prefixed so that the message blames the notes, not the file.
    auto bytes = plan::export_midi(song);
    if (!bytes)
        return FileJobResult::failure("the notes cannot be written as MIDI: " +
                                      std::string(midi_file::describe(bytes.error())));
    // The MIDI bytes are viewed as chars without copying, because write_file_atomically takes
    // text. Its I/O error, if any, becomes the failure.
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (auto written = document::write_file_atomically(target, text); !written)
        return FileJobResult::failure(document::describe_io_error(written.error()));
    return FileJobResult{job_result::CopySaved{target}};
}

FileJobResult save_copy_of_listed_project(const std::filesystem::path& folder, const std::filesystem::path& target) {
    return file_job_bodies::copy_saved_or_failure(document::pack_project_folder(folder, target), target);
}

FileJobResult export_all_projects(const std::filesystem::path& projects, const std::filesystem::path& destination,
                                  processes::Process& process) {
    // The destination is created first, parents included. If that fails, the whole job fails with
    // the path and the system's message before any project is read, and before any stop request is
    // checked.
    std::error_code made;
    std::filesystem::create_directories(destination, made);
    if (made)
        return FileJobResult::failure(
            fmt::format("{}: {}", file_job_bodies::path_text(destination), made.message()));

    std::vector<std::filesystem::path> entries = document::list_folder(projects);
    // Sorting with compare_paths fixes the order of exports. That order decides which of two
    // projects with the same name gets the plain file name: in folders a and c, both holding an
    // Alpha, a's becomes Alpha.morvalet and c's becomes Alpha 2.morvalet.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return paths::compare_paths(a.native(), b.native()) < 0;
    });
    job_result::ProjectsExported exported;
    // Progress is set before each project as done divided by total, so it runs from 0 up to
    // (n-1)/n and never reaches 1 here. With four entries it reads 0, 0.25, 0.5 and 0.75. An empty
    // listing skips the loop, so there is no division by zero.
    for (std::size_t done = 0; done < entries.size(); ++done) {
        process.set_progress(static_cast<float>(static_cast<double>(done) / static_cast<double>(entries.size())));
        // The stop check comes after the progress is set and before any work. A stop already
        // requested therefore returns an empty ProjectsExported rather than a failure. A later
        // stop keeps what was already written or failed.
        if (process.asked_to_stop()) break;
        const std::filesystem::path& folder = entries[done];
        auto summary = document::read_project_summary(folder);
        // A folder whose summary cannot be read is noted with its error and skipped; the remaining
        // folders are still exported.
        if (!summary) {
            exported.failures.emplace_back(folder, document::describe_error(summary.error()));
            continue;
        }
        // The file name comes from the project's name, not from its folder.
        // unused_project_file_path picks a free name in the destination, so projects named alike
        // do not overwrite each other.
        const std::filesystem::path target =
            document::unused_project_file_path(destination, document::file_name_from_project_name(summary->name));
        // A packing failure is recorded against the source folder, the same as a read failure, so
        // failures name folders while written names files.
        if (auto packed = document::pack_project_folder(folder, target); !packed)
            exported.failures.emplace_back(folder, packed.error());
        else
            exported.written.push_back(target);
    }
    return FileJobResult{std::move(exported)};
}

FileJobResult import_audio_files(const AudioImportJob& job) {
    // The store is opened once for all the files; if it cannot be opened, no file is tried.
    auto store = store::Store::open(job.store_folder);
    if (!store) return FileJobResult::failure(store::describe(store.error()));
    job_result::AudioImported imported;
    imported.track = job.track;
    imported.position = job.position;
    // Each path is tried on its own, in the given order, so one bad file does not stop the rest.
    // The failures keep that order, and the joined text below follows it.
    for (const std::filesystem::path& path : job.paths) {
        auto entry = document::audio_files_to_tracks(*store, path);
        if (entry)
            imported.entries.push_back(std::move(*entry));
        else
            imported.failures.push_back(std::move(entry.error()));
    }
    // The job fails only when nothing was stored, with every failure joined by "; " and no
    // separator before the first. With at least one entry it succeeds and still carries the
    // failures. An empty path list also ends here, as a failure with empty text.
    if (imported.entries.empty()) {
        std::string joined;
        for (const std::string& failure : imported.failures) joined += (joined.empty() ? "" : "; ") + failure;
        return FileJobResult::failure(std::move(joined));
    }
    return FileJobResult{std::move(imported)};
}

FileJobResult open_project_folder(const std::filesystem::path& folder, const std::string& name,
                                  const std::optional<std::filesystem::path>& known_projects,
                                  std::uint64_t replica) {
    // With a known-projects file the folder is opened for use, which the tests show takes its
    // lock. Without one it is only read. Both branches load the history with the same loader and
    // replica.
    auto opened = known_projects
                      ? document::open_project(folder, replica, *known_projects, document::load_project_history)
                      : document::read_project(folder, replica, document::load_project_history);
    if (!opened) {
        // A damaged history: what can still be read opens as a new project
        // beside it, and the damaged folder stays as it is. Only at home,
        // where the studio keeps projects; otherwise nothing is written.
        if (known_projects && history_is_damaged(opened.error()))
            if (auto recovered = document::recover_project(folder)) {
                // A recovered result names the new folder, not `folder`, and counts the edits and
                // recordings that did not make it; was_copy keeps its default.
                job_result::FolderOpened result;
                result.recovered = true;
                result.edits_lost = recovered->edits_left_out;
                result.recordings_lost = recovered->files_not_copied;
                result.opened = std::make_shared<document::OpenedProject>(std::move(recovered->opened));
                result.folder = std::move(recovered->folder);
                return FileJobResult{std::move(result)};
            }
        // The failure text is the caller's display name and then the reason, for example "Draft: "
        // followed by the description.
        return FileJobResult::failure(name + ": " + document::describe_error(opened.error()));
    }
    job_result::FolderOpened result;
    // copied comes from opening; the folder reported is the one that was asked for.
    result.was_copy = opened->copied;
    result.opened = std::make_shared<document::OpenedProject>(std::move(*opened));
    result.folder = folder;
    return FileJobResult{std::move(result)};
}

FileJobResult unpack_project_file(const std::filesystem::path& file, const std::filesystem::path& projects,
                                  std::uint64_t now_ms) {
    auto unpacked = document::unpack_project_file(file, projects, now_ms);
    // The unpacking failure's text is passed on as it stands.
    if (!unpacked) return FileJobResult::failure(std::move(unpacked.error()));
    job_result::ProjectOpened result;
    result.opened = std::make_shared<document::OpenedProject>(std::move(unpacked->opened));
    result.folder = std::move(unpacked->folder);
    // What a web studio's file lost on the way in goes to the journal here
    // and to the import report when the project opens.
    static const localization::Localizer english = localization::bundles_for_language("en");
    // Each remark is written to the journal before it is moved, because remark_line reads it. The
    // result then gets the same remarks in the same order.
    for (document::ImportRemark& remark : unpacked->remarks) {
        journal::write_line(journal::Level::Warning, "import", project_import::remark_line(english, remark));
        result.remarks.push_back(std::move(remark));
    }
    result.file = file;
    return FileJobResult{std::move(result)};
}

FileJobResult load_plugin(const PluginLoadJob& job) {
    // Everything the bridge needs is copied from the job: the paths as strings, the id, format,
    // rate, block size, and the load limit in whole seconds.
    bridge::BridgeLaunch launch;
    launch.host_program = job.host_program.string();
    launch.plugin_path = job.plugin_file.string();
    launch.plugin_id = job.id;
    launch.format = job.format;
    launch.rate = job.sample_rate;
    launch.block = job.block_frames;
    launch.load_limit = std::chrono::seconds(job.patience_seconds);
    auto started = bridge::Bridge::start(launch);
    // A bridge that does not start gives its own error text as the failure.
    if (!started) return FileJobResult::failure(std::move(started.error().text));
    std::shared_ptr<bridge::Bridge> plugin = std::move(*started);

    // The job's identity is kept, but its knobs are replaced entirely by the plug-in's, so stale
    // knobs do not survive a new load.
    model::PluginIdentity identity = job.identity;
    identity.knobs.clear();
    // Hidden parameters are the plug-in's own business, not knobs to turn.
    for (const protocol::PluginParameter& parameter : plugin->loaded().parameters)
        if (!parameter.hidden)
            identity.knobs.push_back(model::PluginKnob{parameter.name, parameter.minimum, parameter.maximum,
                                                       parameter.default_value, parameter.stepped, parameter.id,
                                                       parameter.steps});
    // The bridge only served to read the parameters and is shut down before the result is made.
    plugin->shut_down();
    return FileJobResult{job_result::PluginReady{job.track, std::move(identity)}};
}

}  // namespace morvalet::studio::file_jobs

namespace morvalet::studio {

// Each HomeServices member forwards to its body. Only export_all_projects passes the Process on;
// the others leave it unnamed.
FileJobResult HomeServices::load_plugin(const PluginLoadJob& job, processes::Process&) {
    return file_jobs::load_plugin(job);
}

// The running program's bodies; tests replace them with fakes that note
// their inputs.
FileJobResult HomeServices::save_copy_of_open_project(const versioning::History& history,
                                                      const std::filesystem::path& store_folder,
                                                      const std::filesystem::path& target, processes::Process&) {
    return file_jobs::save_copy_of_open_project(history, store_folder, target);
}

FileJobResult HomeServices::write_midi_file(const model::ProjectRecord& song, const std::filesystem::path& target,
                                            processes::Process&) {
    return file_jobs::write_midi_file(song, target);
}

FileJobResult HomeServices::save_copy_of_listed_project(const std::filesystem::path& folder,
                                                        const std::filesystem::path& target, processes::Process&) {
    return file_jobs::save_copy_of_listed_project(folder, target);
}

FileJobResult HomeServices::export_all_projects(const std::filesystem::path& projects,
                                                const std::filesystem::path& destination,
                                                processes::Process& process) {
    return file_jobs::export_all_projects(projects, destination, process);
}

FileJobResult HomeServices::import_audio_files(const AudioImportJob& job, processes::Process&) {
    return file_jobs::import_audio_files(job);
}

FileJobResult HomeServices::open_project_folder(const std::filesystem::path& folder, const std::string& name,
                                                const std::optional<std::filesystem::path>& known_projects,
                                                std::uint64_t replica, processes::Process&) {
    return file_jobs::open_project_folder(folder, name, known_projects, replica);
}

FileJobResult HomeServices::unpack_project_file(const std::filesystem::path& file,
                                                const std::filesystem::path& projects, std::uint64_t now_ms,
                                                processes::Process&) {
    return file_jobs::unpack_project_file(file, projects, now_ms);
}

}  // namespace morvalet::studio
