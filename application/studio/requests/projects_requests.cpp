/*
 * Handles the projects list's requests on one project folder: showing it in the file manager,
 * deleting, restoring, renaming, exporting and making a shortcut. Delete, restore and export first
 * check the folder with directly_inside against the folder they work in, and return silently when
 * it fails. Delete and rename treat the open project's own save folder apart. Results are reported
 * with push_status or push_problem. Delete, restore and the open project's rename then call
 * start_reading_projects so the lists are read again. Renaming a project that is not open runs
 * file_jobs::rename_project on a job, which opens, edits and saves that project by itself.
 */
#include "application/studio/requests/projects_requests.hpp"

#include <sys/stat.h>

#include <system_error>

#include "application/studio/record/studio.hpp"
#include "document/home/deleted_projects.hpp"
#include "document/errors.hpp"
#include "document/project/open_project.hpp"
#include "document/project/opened_project.hpp"
#include "document/project/project_file.hpp"
#include "document/project/project_history.hpp"
#include "model/names.hpp"
#include "model/project.hpp"
#include "platform/paths/path.hpp"
#include "versioning/debug_text.hpp"
#include "versioning/line_of_work.hpp"

namespace morvalet::studio {

namespace projects_requests {

namespace fs = std::filesystem;

// Paths are compared through paths::same_path on their native strings, not as raw strings.
bool same_place(const fs::path& a, const fs::path& b) { return paths::same_path(a.native(), b.native()); }

// The open project's kept place when it equals `folder`.
bool is_open_kept_place(const Studio& studio, const fs::path& folder) {
    // With no project open, or an open project without a save folder, no folder counts as its kept
    // place.
    if (!studio.project.open) return false;
    const auto& kept = studio.project.open->save_folder();
    return kept && same_place(*kept, folder);
}

}  // namespace projects_requests

bool directly_inside(const std::filesystem::path& folder, const std::filesystem::path& parent) {
    const auto inner = paths::components(folder.native());
    const auto outer = paths::components(parent.native());
    // Exactly one component deeper: with parent /home/projects, /home/projects/A passes and
    // /home/projects/A/objects does not.
    if (inner.size() != outer.size() + 1) return false;
    // A "." or ".." anywhere is refused, even where the component count fits.
    for (const auto& component : inner)
        if (component.kind == paths::ComponentKind::ParentDir || component.kind == paths::ComponentKind::CurrentDir)
            return false;
    if (inner.back().kind != paths::ComponentKind::Normal) return false;
    // Every component of the parent must match in place.
    for (std::size_t n = 0; n < outer.size(); ++n)
        if (inner[n] != outer[n]) return false;
    struct stat status {};
    // A folder not made yet is no link; what acts on it says what is missing.
    return ::lstat(folder.c_str(), &status) != 0 || !S_ISLNK(status.st_mode);
}

void Studio::show_project_on_disk(const std::filesystem::path& folder) {
    if (!window_services) return;
    // The file manager call returns failure text only when showing fails, and that text is
    // reported as a problem.
    if (const auto failure = window_services->show_in_file_manager(folder.string()))
        push_problem(format("status-cannot-show-on-disk", {{"reason", *failure}}));
}

void Studio::show_projects_folder() {
    const std::filesystem::path folder = projects_folder();
    // Made with every missing parent so there is always something to show;
    // a failure shows when the desktop is asked.
    std::error_code ignored;
    // A failure here is ignored; if the folder is still missing, the file manager's answer reports
    // it.
    std::filesystem::create_directories(folder, ignored);
    show_project_on_disk(folder);
}

void Studio::delete_listed_project(const std::filesystem::path& folder) {
    // A folder outside the home's projects folder, or any folder when there is no home, is dropped
    // without a message.
    if (!home || !directly_inside(folder, home->projects)) return;
    if (projects_requests::is_open_kept_place(*this, folder)) {
        push_problem(format("status-open-project-not-deleted"));
        return;
    }
    // The lists' name, taken while the folder is still where they saw it.
    const std::string name = listed_project_name(folder);
    // The deletion is recorded in the deleted projects folder with the wall clock in milliseconds;
    // the tests show a clock before 1970 recorded as 0.
    const auto deleted = document::delete_project(folder, home->deleted_projects, clocks.wall_milliseconds());
    if (deleted)
        push_status(format("status-project-deleted", {{"name", name}}));
    else
        push_problem(format("status-project-not-deleted", {{"name", name}, {"reason", deleted.error()}}));
    // The lists are read again after a failure too.
    start_reading_projects();
}

void Studio::rename_listed_project(const std::filesystem::path& folder, std::string_view new_name) {
    const auto name = model::trim_name(new_name);
    // A name that is blank after trimming, such as " \t ", changes nothing.
    if (!name) {
        push_status(format("status-project-name-empty"));
        return;
    }
    if (projects_requests::is_open_kept_place(*this, folder)) {
        // The open project is renamed by an edit on its own history, so undo restores the old name
        // and no job starts.
        apply_edit(command::edit::RenameProject{*name});
        start_reading_projects();
        return;
    }
    std::optional<std::filesystem::path> known_projects;
    // Without a home, the job reads the project instead of opening it with its lock.
    if (home) known_projects = home->local / "known-projects.json";
    // The label shows the name the lists use now, and the lambda captures only copies, so the job
    // keeps nothing that points back into the Studio.
    start_file_job(awaited_job({"process-renaming-project", {{"name", listed_project_name(folder)}}}),
                   [folder, name = *name, known_projects, replica = replica, processes = processes,
                    wall = clocks.wall](processes::Process&) {
                       return file_jobs::rename_project(folder, name, known_projects, replica, processes,
                                                        [wall] { return wall_clock_milliseconds(wall()); });
                   });
}

void Studio::restore_listed_project(const std::filesystem::path& folder) {
    if (!home || !directly_inside(folder, home->deleted_projects)) return;
    const std::string name = listed_project_name(folder);
    // A restored folder goes back into projects_folder().
    const auto restored = document::restore_project(folder, projects_folder());
    if (restored)
        push_status(format("status-project-restored", {{"name", name}}));
    else
        push_problem(format("status-project-not-restored", {{"name", name}, {"reason", restored.error()}}));
    start_reading_projects();
}

void Studio::export_listed_project(const std::filesystem::path& folder) {
    if (!directly_inside(folder, projects_folder())) return;
    // Exporting the open project's own folder saves it first, and a failed save ends the request
    // before any dialog.
    if (projects_requests::is_open_kept_place(*this, folder) && !save_first()) return;
    ask_for_file(FileDialogKind::ExportListedProject, FilePurpose{FilePurpose::ExportListedProject{folder}});
}

void Studio::create_project_shortcut() {
    const std::optional<std::filesystem::path> kept =
        project.open ? project.open->save_folder() : std::optional<std::filesystem::path>{};
    // A shortcut needs a home and an open project saved directly inside the home's projects
    // folder.
    if (!home || !kept || !directly_inside(*kept, home->projects)) {
        push_status(format("status-shortcut-needs-a-kept-project"));
        return;
    }
    // A project never saved yet is written by the save below, so that the
    // shortcut has a project file to open.
    if (!document::folder_holds_project(*kept)) project.open->mark_unsaved();
    if (!save_first()) return;
    ask_for_file(FileDialogKind::CreateShortcut, FilePurpose{FilePurpose::CreateShortcut{}});
}

bool Studio::save_first() {
    // With no project open there is nothing to save, so callers go on.
    if (!project.open) return true;
    // save_and_wait returns failure text only when the save fails.
    if (const auto failure = project.open->save_and_wait()) {
        push_problem(format("status-project-not-saved-first", {{"reason", *failure}}));
        return false;
    }
    return true;
}

}  // namespace morvalet::studio

namespace morvalet::studio::file_jobs {

FileJobResult rename_project(const std::filesystem::path& folder, const std::string& name,
                             const std::optional<std::filesystem::path>& known_projects, std::uint64_t replica,
                             const std::shared_ptr<processes::ProcessList>& processes,
                             const std::function<std::uint64_t()>& now_ms) {
    // With known_projects, the project is opened with its lock and recorded there; otherwise it is
    // only read.
    auto opened = known_projects
                      ? document::open_project(folder, replica, *known_projects, document::load_project_history)
                      : document::read_project(folder, replica, document::load_project_history);
    if (!opened) return FileJobResult::failure(document::describe_error(opened.error()));
    auto project = document::OpenProject::from_opened(std::move(*opened), folder, processes);
    // The rename can only be performed on a VersionedHistory; any other history ends the job as
    // not saved.
    auto* versioned = dynamic_cast<document::VersionedHistory*>(&project.history());
    if (!versioned) return FileJobResult::failure(document::could_not_be_saved_text);
    const auto performed =
        versioning::perform_command(versioned->history(), command::edit::RenameProject{name}, now_ms());
    if (!performed) return FileJobResult::failure(versioning::debug_text(performed.error()));
    // The project is marked unsaved so that save_and_wait writes the rename.
    project.mark_unsaved();
    if (const auto failure = project.save_and_wait()) return FileJobResult::failure(*failure);
    // Success reports that the projects changed.
    return {job_result::ProjectsChanged{}};
}

}  // namespace morvalet::studio::file_jobs
