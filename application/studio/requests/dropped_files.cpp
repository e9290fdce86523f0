// Files and folders dropped on the window: instrument bundles installed and
// played, the first project opened or else the first other program's project
// imported, audio imported into the open project, the rest reported.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "application/studio/requests/file_drop.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "base/utf8.hpp"
#include "commands/edit_command.hpp"
#include "model/device.hpp"
#include "model/names.hpp"
#include "model/project.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::studio {

namespace dropped_files {

namespace fs = std::filesystem;

// Installs the bundle and plays its instrument: on the one selected track
// when that track has an instrument, else on a new track named after it.
void install_dropped_bundle(Studio& studio, const fs::path& bundle, const Selection& selection) {
    if (!studio.instruments) return;
    auto installed = studio.instruments->install(bundle);
    if (!installed) {
        studio.push_status(installed.error());
        return;
    }
    const std::uint32_t number = *installed;
    const model::InstrumentSettings instrument{model::InstrumentSettings::Sampled{number}};
    const versioning::History* history = studio.history();
    if (!history) return;
    const model::ProjectRecord& song = versioning::current_project(*history);
    if (selection.tracks.size() == 1) {
        const model::ObjectId track = *selection.tracks.begin();
        if (model::find_track(song, track) && model::track_instrument(song, track)) {
            studio.apply_edit(command::edit::ChangeInstrument{track, instrument});
            return;
        }
    }
    auto name = model::trim_name(studio.instrument_name(number));
    if (!name) return;
    studio.apply_edit(command::edit::AddTrack{std::nullopt, command::Placement::last(), std::move(*name), instrument});
}

}  // namespace dropped_files

void Studio::handle_file_drop(StudioUi& ui, const std::vector<std::filesystem::path>& paths) {
    Studio& studio = *ui.studio;
    std::vector<std::filesystem::path> kept;
    if (ui.start_screen) {
        // Without an open project only what opens or makes one is of use.
        bool taken_out = false;
        for (const auto& path : paths) {
            if (file_drop::is_project_file(path) || file_drop::is_other_program_project(path))
                kept.push_back(path);
            else
                taken_out = true;
        }
        if (taken_out) studio.push_status(studio.format("start-drop-needs-project"));
    } else {
        kept = paths;
    }
    const Selection selection = ui.place;
    studio.open_dropped_paths(kept, selection);
    ui.refresh_overlay();
}

void Studio::open_dropped_paths(const std::vector<std::filesystem::path>& paths, const Selection& selection) {
    std::vector<std::filesystem::path> projects;
    std::vector<std::filesystem::path> importable;
    std::vector<std::filesystem::path> audio;
    std::vector<std::filesystem::path> other;
    for (const auto& path : paths)
        if (file_drop::is_instrument_bundle(path)) dropped_files::install_dropped_bundle(*this, path, selection);
    for (const auto& path : paths) {
        if (file_drop::is_instrument_bundle(path)) continue;
        if (file_drop::is_project_file(path))
            projects.push_back(path);
        else if (file_drop::is_other_program_project(path))
            importable.push_back(path);
        else if (file_drop::is_audio_file(path))
            audio.push_back(path);
        else
            other.push_back(path);
    }
    for (const auto& path : other)
        push_problem(format("status-file-not-supported", {{"path", base::lossy_utf8(path.string())}}));
    // Only the first of the projects and other programs' projects: the
    // others are left without a word.
    if (!projects.empty())
        open_shortcut_file(projects.front());
    else if (!importable.empty())
        start_import(importable.front());
    // Started after the opening's job, so it still belongs to the project
    // open at the drop.
    import_audio_files(audio, selection);
}

}  // namespace morvalet::studio
