// Making a new project and opening one from a folder, a project file, a
// shortcut or a packed project file.
#include <memory>
#include <optional>
#include <utility>

#include "application/studio/jobs/project_switch.hpp"
#include "application/studio/record/file_name_text.hpp"
#include "application/studio/record/studio.hpp"
#include "document/project/project_file.hpp"
#include "document/project/project_history.hpp"
#include "document/project/project_listing.hpp"
#include "document/home/shortcut.hpp"
#include "model/project.hpp"
#include "versioning/assemble_history.hpp"

namespace morvalet::studio {

namespace opening_projects {

// A history holding only `song`, its session's identities going on after
// the highest the replica uses in it.
std::optional<versioning::History> fresh_history(model::ProjectRecord song, std::uint64_t replica) {
    // Builds the history from one stored part owned by this replica, with every other input left
    // empty. Returns none when assembly fails.
    auto assembled = versioning::assemble_history(versioning::StoredPart{std::move(song), replica, std::nullopt, {}},
                                                  replica, {}, {}, {}, {});
    if (!assembled) return std::nullopt;
    return std::move(*assembled);
}

}  // namespace opening_projects

// close_project runs first. When it refuses, for example because saving fails, the current project
// stays open and nothing new is made.
void Studio::new_project() {
    if (!close_project(*this)) return;
    model::IdAllocator ids{replica, 1};
    auto song = model::new_project(ids);
    if (!song) return;
    auto history = opening_projects::fresh_history(std::move(*song), replica);
    if (!history) return;
    auto versioned = std::make_unique<document::VersionedHistory>(std::move(*history));
    // With home folders the project is placed in the projects folder and gets a save folder there.
    // Without them it lives in the scratch folder with no save folder, as the tests check.
    document::OpenProject made = home ? document::OpenProject::new_from_parts(std::move(versioned), projects_folder(), processes)
                                      : document::OpenProject::create(std::move(versioned), scratch_folder, processes);
    // Edited now, so that the periodic save writes its folder soon.
    made.mark_unsaved();
    // The new state records the monotonic clock reading taken at this moment.
    project = OpenProjectState{std::move(made), clocks.monotonic()};
    finish_project_switch(*this);
}

// Does nothing without home services. The job captures copies of the folder, name, list path and
// replica, plus shared ownership of the services, so it does not read the Studio while it runs.
// Without home folders the known-projects list is left out.
void Studio::open_project_folder(const std::filesystem::path& folder) {
    if (!home_services) return;
    std::string name = listed_project_name(folder);
    std::optional<std::filesystem::path> known;
    if (home) known = home->local / "known-projects.json";
    std::shared_ptr<HomeServices> services = home_services;
    start_file_job(FileJobStart{{"process-opening", {{"name", name}}}},
                   [services, folder, name, known, replica = replica](processes::Process& process) {
                       return services->open_project_folder(folder, name, known, replica, process);
                   });
}

// The path may be a shortcut, a project folder, a project file or a packed project. A newer
// shortcut, or one that is damaged but still readable, stops with a problem. A read error, or a
// read that yields no target, goes on to the folder and unpack checks below.
void Studio::open_shortcut_file(const std::filesystem::path& path) {
    auto shortcut = document::read_shortcut(path);
    if (!shortcut) {
        const document::ShortcutError& error = shortcut.error();
        if (const auto* newer = std::get_if<document::ShortcutError::Newer>(&error.value)) {
            push_problem(format("status-shortcut-newer", {{"version", newer->version.value_or("")}}));
            return;
        }
        // A file that cannot be read at all may still be a folder or a
        // packed project: it goes on below.
        if (!std::holds_alternative<document::ShortcutError::Io>(error.value)) {
            push_problem(format("status-shortcut-unreadable", {{"reason", document::describe_shortcut_error(error)}}));
            return;
        }
    } else if (*shortcut) {
        const document::ShortcutTarget& target = **shortcut;
        std::optional<std::filesystem::path> deleted;
        // Deleted projects are searched only to pick the message shown when no kept project has
        // this identity.
        if (home) deleted = document::find_project_by_identity(home->deleted_projects, target.identity);
        // A kept project wins even when a deleted project shares its identity.
        if (auto kept = document::find_project_by_identity(projects_folder(), target.identity)) {
            open_project_folder(*kept);
            return;
        }
        push_status(format(deleted ? "status-shortcut-to-deleted-project" : "status-shortcut-without-project",
                           {{"name", target.name}}));
        return;
    }

    // A folder and the project file inside it both come back as the project folder, so both open
    // the same way.
    if (auto folder = document::classify_location(path)) {
        open_project_folder(*folder);
        return;
    }
    if (!home_services) return;
    std::shared_ptr<HomeServices> services = home_services;
    // The wall time is read here, before the job starts, and passed into the unpack job along with
    // the projects folder as it is now.
    const std::uint64_t now_ms = clocks.wall_milliseconds();
    start_file_job(FileJobStart{{"process-opening", {{"name", application::file_name_text(path)}}}},
                   [services, path, projects = projects_folder(), now_ms](processes::Process& process) {
                       return services->unpack_project_file(path, projects, now_ms, process);
                   });
}

}  // namespace morvalet::studio
