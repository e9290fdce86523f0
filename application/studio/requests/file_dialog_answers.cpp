/*
 * Turns a file dialog's answer into work, choosing by the FilePurpose variant: opening, copying,
 * exporting, writing MIDI, importing or writing a shortcut. Most branches start a background file
 * job that captures a shared HomeServices and, where the song is read, its own copy of it, so
 * editing can go on. An answer meant for the open project is refused with a problem message when
 * its identity no longer matches; folder-wide purposes skip that check. Exports first check every
 * instrument the song plays: a loading one stops the export, and a missing one is reported and
 * listed as silent before the mix goes to the output feeder.
 */
#include "application/studio/requests/file_dialog_answers.hpp"

#include <utility>
#include <variant>

#include "application/studio/imports/imported_audio.hpp"
#include "application/studio/record/file_name_text.hpp"
#include "application/studio/record/studio.hpp"
#include "base/utf8.hpp"
#include "document/project/open_project.hpp"
#include "document/home/shortcut.hpp"
#include "model/project.hpp"
#include "platform/paths/path.hpp"
#include "playback/plan/instrument_numbers.hpp"
#include "versioning/history.hpp"
#include "views/view_model/instrument_choices.hpp"

namespace morvalet::studio {

namespace file_dialog_answers {

// Text for messages, made with lossy_utf8 so that a path of any bytes still gives text.
std::string text_of(const std::filesystem::path& path) { return base::lossy_utf8(path.native()); }

enum class InstrumentReadiness { missing, loading, ready };

// Missing when there is no library, no loading entry for the number, or a failed entry; loading
// until done reaches a nonzero total. So 3 of 5 is loading, 5 of 5 is ready, and 0 of 0 is
// loading.
InstrumentReadiness readiness_of(const Studio& studio, std::uint32_t number) {
    if (!studio.instruments) return InstrumentReadiness::missing;
    const auto& states = studio.instruments->loading_states();
    const auto found = states.find(number);
    if (found == states.end() || found->second.failed) return InstrumentReadiness::missing;
    // A fresh entry, with nothing counted yet, is still loading.
    const instruments::LoadingState& state = found->second;
    if (state.total == 0 || state.done < state.total) return InstrumentReadiness::loading;
    return InstrumentReadiness::ready;
}

// The message that says why the export leaves the instrument silent.
std::string_view silence_reason(const Studio& studio, std::uint32_t number) {
    using Code = InstrumentState::Code;
    // Without a library the instrument counts as not installed.
    const Code code = studio.instruments ? instrument_state(*studio.instruments, number).code : Code::not_installed;
    // Installing is treated like not installed; every code other than those and unreachable gives
    // the general failure message.
    switch (code) {
        case Code::not_installed:
        case Code::installing: return "export-silent-not-installed";
        case Code::unreachable: return "export-silent-unreachable";
        default: return "export-silent-failed";
    }
}

}  // namespace file_dialog_answers

// "/out/Mix.wav" gives "Mix"; "/out/", a path with no file name, "." or "..", and a stem that is
// not valid UTF-8 all give the song name.
std::string export_name(const std::filesystem::path& path, std::string_view song_name) {
    // A path ending in a separator names a folder, not a file to name it by.
    const std::string& text = path.native();
    if (text.empty() || text.back() == '/') return std::string(song_name);
    const auto name = paths::file_name(text);
    if (!name || *name == "." || *name == "..") return std::string(song_name);
    const std::string_view stem = paths::split_name(*name).stem;
    if (!base::is_valid_utf8(stem)) return std::string(song_name);
    return std::string(stem);
}

// Each of the four low bytes of choices is one flag, on when nonzero: 0x00000101 turns on the
// first two options only.
feeder::ExportOptions export_options(std::uint32_t choices) {
    const auto on = [choices](unsigned byte) { return ((choices >> (8 * byte)) & 0xffu) != 0; };
    return feeder::ExportOptions{on(0), on(1), on(2), on(3)};
}

ExportEntry start_export_process(std::vector<ExportEntry>& exports,
                                 const std::shared_ptr<processes::ProcessList>& processes, std::string_view name,
                                 const std::filesystem::path& path) {
    // Kept after it succeeds: the export list takes it out two seconds later.
    auto started = processes::ProcessList::start(
        processes,
        {"process-exporting", {{"name", std::string(name)}, {"path", file_dialog_answers::text_of(path)}}},
        {true, true, true, true});
    // Returns a copy of the entry just pushed; changes must go through exports.back(), as
    // start_export does.
    exports.push_back(ExportEntry{started.id, started.process, std::nullopt, {}, false});
    return exports.back();
}

void Studio::handle_file_dialog_answer(const FilePurpose& purpose, const std::string& identity,
                                       const std::vector<std::filesystem::path>& paths) {
    using file_dialog_answers::text_of;
    // An empty answer means nothing was chosen; only the first path is used, except that audio
    // imports take them all.
    if (paths.empty()) return;
    const std::filesystem::path& chosen = paths.front();
    const auto* listed = std::get_if<FilePurpose::ExportListedProject>(&purpose.value);
    // Saving a listed project and exporting all projects work on folders, not on the open project,
    // so they skip the identity check.
    const bool folder_work = listed || std::holds_alternative<FilePurpose::ExportAllProjects>(purpose.value);
    // Opening a file needs no open project, so it comes before the identity check.
    if (std::holds_alternative<FilePurpose::OpenFile>(purpose.value)) {
        open_shortcut_file(chosen);
        return;
    }
    if (!folder_work) {
        const std::string open = project.open ? project.open->identity() : std::string();
        // An answer whose identity is not the open project's is refused, e.g. when the dialog's
        // project has since been switched.
        if (identity != open) {
            push_problem(format("dialog-answer-for-another-project"));
            return;
        }
    }
    // A shared pointer captured by each job, which keeps the services alive while the job runs.
    std::shared_ptr<HomeServices> services = home_services;
    if (!services) return;

    if (listed) {
        start_file_job(awaited_job({"process-saving-copy", {{"name", listed_project_name(listed->folder)}}}),
                       [services, folder = listed->folder, chosen](processes::Process& process) {
                           return services->save_copy_of_listed_project(folder, chosen, process);
                       });
    } else if (std::holds_alternative<FilePurpose::ExportAllProjects>(purpose.value)) {
        start_file_job(awaited_job({"process-exporting-projects", {}}),
                       [services, projects = projects_folder(), chosen](processes::Process& process) {
                           return services->export_all_projects(projects, chosen, process);
                       });
    } else if (std::holds_alternative<FilePurpose::SaveCopy>(purpose.value)) {
        const versioning::History* open = history();
        if (!open) return;
        // The job works on its own copy, so that editing goes on meanwhile.
        auto copy = std::make_shared<const versioning::History>(*open);
        start_file_job(awaited_job({"process-saving-copy", {{"name", song()->name}}}),
                       [services, copy, store = project.open->folder() / "objects", chosen](processes::Process& process) {
                           return services->save_copy_of_open_project(*copy, store, chosen, process);
                       });
    } else if (const auto* export_mix = std::get_if<FilePurpose::Export>(&purpose.value)) {
        start_export(chosen, export_mix->choices);
    } else if (std::holds_alternative<FilePurpose::ExportMidi>(purpose.value)) {
        const model::ProjectRecord* now = song();
        if (!now) return;
        // The label shows only the file name, or empty text when the path has none.
        const auto name = paths::file_name(chosen.native());
        // The job gets its own copy of the song, so it reads a fixed song while editing goes on.
        auto copy = std::make_shared<const model::ProjectRecord>(*now);
        start_file_job(awaited_job({"process-writing", {{"name", base::lossy_utf8(name.value_or(""))}}}),
                       [services, copy, chosen](processes::Process& process) {
                           return services->write_midi_file(*copy, chosen, process);
                       });
    } else if (const auto* audio = std::get_if<FilePurpose::ImportAudio>(&purpose.value)) {
        // Every chosen path is imported, placed by the selection the dialog recorded.
        import_audio_files(paths, audio->place);
    } else if (std::holds_alternative<FilePurpose::Import>(purpose.value)) {
        start_import(chosen);
    } else if (std::holds_alternative<FilePurpose::CreateShortcut>(purpose.value)) {
        // Needed because the shortcut records the open project's identity and name.
        if (!project.open) return;
        const auto written = document::write_shortcut(chosen, project.open->identity(), song()->name);
        if (written)
            push_status(format("status-shortcut-created", {{"path", text_of(chosen)}}));
        else
            push_problem(format("status-shortcut-not-created", {{"reason", document::describe_shortcut_error(written.error())}}));
    }
}

void Studio::import_audio_files(const std::vector<std::filesystem::path>& paths, const Selection& selection) {
    // Without paths, an open project or services nothing happens, and no message is given.
    if (paths.empty() || !project.open || !home_services) return;
    AudioImportJob job;
    // Audio goes only on an audio track; else the result makes a new one.
    const model::ProjectRecord* now = song();
    // The first audio track found in the selection is used; with none, job.track stays unset and
    // the result makes a new track.
    for (const model::ObjectId id : selection.tracks)
        if (now && is_audio_track(*now, id)) {
            job.track = id;
            break;
        }
    job.store_folder = project.open->folder() / "objects";
    job.paths = paths;
    // The audio starts at the cursor as it stands when the job is set up.
    job.position = cursor;
    // One file "a.wav" gives "process-importing a.wav"; two files give "process-importing-files
    // 2".
    processes::ProcessLabel label =
        paths.size() == 1 ? processes::ProcessLabel{"process-importing", {{"name", application::file_name_text(paths.front())}}}
                          : processes::ProcessLabel{"process-importing-files", {{"count", std::to_string(paths.size())}}};
    std::shared_ptr<HomeServices> services = home_services;
    // The job carries the open project's identity, which ties its result to the project open at
    // the start.
    start_file_job(FileJobStart{std::move(label), {true, true, false, true}, project.open->identity()},
                   [services, job = std::move(job)](processes::Process& process) {
                       return services->import_audio_files(job, process);
                   });
}

void Studio::start_export(const std::filesystem::path& path, std::uint32_t choices) {
    const model::ProjectRecord* now = song();
    if (!now) return;
    // The copy is taken first, so the song exported is the one at this moment even while editing
    // goes on.
    auto copy = std::make_unique<model::ProjectRecord>(*now);
    std::vector<SilentPart> silent;
    // All instruments are checked before any process starts, so a loading one returns with nothing
    // started, though the problems already found for missing ones stay pushed.
    for (const std::uint32_t number : plan::instrument_numbers(*copy)) {
        // Named by the tracks that play it: a catalogue number, or a name
        // the catalogue may not even give while it cannot be reached, means
        // nothing to the person who made the song.
        const std::string name = instrument_in_song(number);
        switch (file_dialog_answers::readiness_of(*this, number)) {
            case file_dialog_answers::InstrumentReadiness::missing:
                push_problem(format("status-export-instrument-missing", {{"instrument", name}}));
                silent.push_back({std::string(file_dialog_answers::silence_reason(*this, number)), {{"instrument", name}}});
                break;
            case file_dialog_answers::InstrumentReadiness::loading:
                push_problem(format("status-export-instrument-loading", {{"instrument", name}}));
                return;
            case file_dialog_answers::InstrumentReadiness::ready:
                break;
        }
    }
    // Named after the chosen file, or else after the song.
    const ExportEntry entry = start_export_process(exports, processes, export_name(path, copy->name), path);
    // Set through exports.back(), because entry is only a copy.
    exports.back().silent = std::move(silent);
    if (!output) {
        // No feeder runs to render it: the process would otherwise show as
        // running for ever.
        entry.process->finish(std::string(document::stopped_unexpectedly_text));
        return;
    }
    // The feeder is handed the path, the song copy, the process to report on and the options
    // decoded from choices.
    output->feeder.send(feeder::message::Export{path, std::move(copy), entry.process, export_options(choices)});
}

}  // namespace morvalet::studio
