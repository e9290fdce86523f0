/*
 * Builds the rows of the projects list from a background reading of the projects folder and of the
 * deleted-projects record. start_reading_projects numbers each reading and runs it on a file job.
 * take_projects_lists keeps an answer only when it is not older than the last one applied,
 * replaces both lists whole, and names each unreadable folder once. projects_view_data then turns
 * the kept lists into rows without reading the disk: listed projects newest first, then deleted
 * ones with their deletion age. A folder's name comes from the first rule that knows it: the
 * listed projects, the deleted ones, the recent ones, the project file on disk, then the folder's
 * own name.
 */
#include "application/studio/jobs/projects_lists.hpp"

#include <algorithm>
#include <chrono>
#include <tuple>
#include <utility>
#include <vector>

#include "application/studio/record/age_text.hpp"
#include "application/studio/record/file_name_text.hpp"
#include "application/studio/record/studio.hpp"
#include "base/utf8.hpp"
#include "document/home/deleted_projects.hpp"
#include "document/errors.hpp"
#include "document/project/project_file.hpp"
#include "model/project.hpp"
#include "platform/paths/path.hpp"

namespace morvalet::studio {

namespace projects_lists {

// Compares the native path strings through paths::same_path, so differently spelled paths can
// match: the tests find "/p//listed/" and "/p/listed" to be one place.
bool same_place(const std::filesystem::path& a, const std::filesystem::path& b) {
    return paths::same_path(a.native(), b.native());
}

// An unreadable folder keeps its folder and the error as text. Its name starts empty and is filled
// in by take_projects_lists.
ProjectReading read_one_project(const std::filesystem::path& folder) {
    auto summary = document::read_project_summary(folder);
    if (summary) return std::move(*summary);
    return UnreadableProject{folder, document::describe_error(summary.error()), {}};
}

// Adds the file time's seconds and nanoseconds to WallTime's epoch. duration_cast truncates
// whatever WallTime's duration cannot hold.
WallTime wall_time_of(const document::FileTime& time) {
    return WallTime{} + std::chrono::duration_cast<WallTime::duration>(std::chrono::seconds(time.seconds) +
                                                                      std::chrono::nanoseconds(time.nanoseconds));
}

// Splits milliseconds into whole seconds and the remaining nanoseconds: 1234 ms gives 1 s and
// 234,000,000 ns. The remainder is at most 999,000,000, which fits in 32 bits.
WallTime wall_time_of_milliseconds(std::uint64_t milliseconds) {
    const auto seconds = static_cast<std::int64_t>(milliseconds / 1000);
    const auto nanoseconds = static_cast<std::uint32_t>(milliseconds % 1000 * 1'000'000);
    return wall_time_of(document::FileTime{seconds, nanoseconds});
}

// Rules one to three: the names the lists and the recent projects know.
std::optional<std::string> known_name(const Studio& studio, const std::filesystem::path& folder) {
    // The first match wins, in this order: listed projects, then deleted ones, then recent ones.
    // The listed projects are absent until the first answer arrives.
    if (studio.known_projects)
        for (const ListedProject& listed : *studio.known_projects)
            if (const auto* summary = listed.summary(); summary && same_place(summary->folder, folder))
                return summary->name;
    for (const DeletedProject& deleted : studio.deleted_projects)
        if (const auto* summary = deleted.summary(); summary && same_place(summary->folder, folder))
            return summary->name;
    for (const RecentProject& recent : studio.recent_projects)
        if (same_place(recent.folder, folder)) return recent.name;
    return std::nullopt;
}

// Rules four and five; the only ones that read the disk.
std::string name_from_disk(const std::filesystem::path& folder) {
    // Rule four is the name the project file in the folder gives. Rule five is the folder's own
    // file name, so "/" is named "/".
    if (auto file = document::find_project_file(folder)) return project_name_from_file(*file);
    return application::file_name_text(folder);
}

// Uses no disk: the name stored when the lists arrived, then the known names, then the folder's
// file name. This is why rows can be shown again after a folder is gone.
std::string name_of_unreadable(const Studio& studio, const UnreadableProject& unreadable) {
    if (!unreadable.name.empty()) return unreadable.name;
    if (auto known = known_name(studio, unreadable.folder)) return *known;
    return application::file_name_text(unreadable.folder);
}

// A readable project gets its size, length, name, recordings flag and age. An unreadable one gets
// only a name and its problem, so its size and `when` stay empty.
ProjectRow row_of(const Studio& studio, const ProjectReading& read, const std::filesystem::path& folder) {
    ProjectRow row;
    row.folder = folder;
    if (const auto* summary = std::get_if<document::ProjectSummary>(&read)) {
        row.size = summary->size;
        row.length = summary->seconds;
        row.name = summary->name;
        row.with_recordings = summary->has_audio;
        row.when = application::age_text(studio.localizer, wall_time_of(summary->modified), studio.clocks.wall());
    } else {
        const auto& unreadable = std::get<UnreadableProject>(read);
        row.name = name_of_unreadable(studio, unreadable);
        row.problem = unreadable.problem;
    }
    return row;
}

// The order of the listed rows: newest first; unreadable folders count as
// time zero.
std::tuple<std::int64_t, std::uint32_t> modified_of(const ListedProject& listed) {
    // Compared as a tuple, so nanoseconds break ties within the same second. {0, 0} sorts an
    // unreadable folder after every readable one with a later time.
    if (const auto* summary = listed.summary()) return {summary->modified.seconds, summary->modified.nanoseconds};
    return {0, 0};
}

}  // namespace projects_lists

std::filesystem::path Studio::projects_folder() const {
    // Without a home, projects live in the scratch folder.
    if (home) return home->projects;
    return scratch_folder / "projects";
}

void Studio::start_reading_projects() {
    // The number is taken before the job starts and stamped on its answer, so take_projects_lists
    // can drop an answer that arrives after a newer one. Deleted projects are read only when there
    // is a home.
    const std::uint64_t reading = ++projects_readings.started;
    std::optional<std::filesystem::path> deleted;
    if (home) deleted = home->deleted_projects;
    // The job holds its own reference to the home services. Without home services, the plain
    // reading below does the work.
    std::shared_ptr<HomeServices> services = home_services;
    start_file_job(FileJobStart{{"process-reading-projects", {}}},
                   [services, projects = projects_folder(), deleted, reading](processes::Process& process) {
                       FileJobResult result = services ? services->read_projects(projects, deleted, process)
                                                       : file_jobs::read_projects(projects, deleted);
                       // Only a list answer is stamped; a failure passes through as it is.
                       if (auto* lists = std::get_if<job_result::ProjectsListed>(&result.value))
                           lists->reading = reading;
                       return result;
                   });
}

std::optional<std::vector<ProjectRow>> Studio::projects_view_data() const {
    using projects_lists::modified_of;
    // nullopt means no answer yet, which differs from an empty list after an empty answer.
    if (!known_projects) return std::nullopt;
    // A project with no save folder can match no row.
    const std::optional<std::filesystem::path>& kept_place =
        project.open ? project.open->save_folder() : std::optional<std::filesystem::path>{};
    const model::ProjectRecord* open_song = song();

    std::vector<const ListedProject*> order;
    order.reserve(known_projects->size());
    for (const ListedProject& listed : *known_projects) order.push_back(&listed);
    // A stable sort on pointers, newest first. Equal times keep the order in which the folder was
    // listed.
    std::stable_sort(order.begin(), order.end(), [](const ListedProject* a, const ListedProject* b) {
        return modified_of(*a) > modified_of(*b);
    });

    std::vector<ProjectRow> rows;
    rows.reserve(order.size() + deleted_projects.size());
    for (const ListedProject* listed : order) {
        ProjectRow row = projects_lists::row_of(*this, listed->read, listed->folder());
        // Only a readable row can be the open project. Its name is taken from the song in memory.
        if (listed->summary() && kept_place && projects_lists::same_place(*kept_place, listed->folder())) {
            row.open_now = true;
            // A rename not saved yet shows already.
            if (open_song) row.name = open_song->name;
        }
        rows.push_back(std::move(row));
    }
    // Deleted rows come after all listed ones, in the record's order. Their `when` is the deletion
    // age, e.g. "Deleted · 1 h ago" for one deleted 3,600,000 ms before now.
    for (const DeletedProject& deleted : deleted_projects) {
        ProjectRow row = projects_lists::row_of(*this, deleted.read, deleted.folder);
        const std::string age = application::age_text(
            localizer, projects_lists::wall_time_of_milliseconds(deleted.deleted), clocks.wall());
        row.when = format("open-project-deleted", {{"age", age}});
        row.deleted = true;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string Studio::listed_project_name(const std::filesystem::path& folder) const {
    // Rules one to three first, then the names stored for unreadable folders, and only then the
    // disk.
    if (auto known = projects_lists::known_name(*this, folder)) return *known;
    // An unreadable listed folder was named when the lists arrived.
    const auto named = [&](const ProjectReading& read) -> const std::string* {
        const auto* unreadable = std::get_if<UnreadableProject>(&read);
        if (!unreadable || unreadable->name.empty() || !projects_lists::same_place(unreadable->folder, folder))
            return nullptr;
        return &unreadable->name;
    };
    if (known_projects)
        for (const ListedProject& listed : *known_projects)
            if (const std::string* name = named(listed.read)) return *name;
    for (const DeletedProject& deleted : deleted_projects)
        if (const std::string* name = named(deleted.read)) return *name;
    return projects_lists::name_from_disk(folder);
}

std::string Studio::describe_version_time(std::uint64_t milliseconds, bool made_here) const {
    const std::string age =
        application::age_text(localizer, projects_lists::wall_time_of_milliseconds(milliseconds), clocks.wall());
    return format(made_here ? "history-when-here" : "history-when-elsewhere", {{"age", age}});
}

// Called when the lists arrive: the lists are replaced whole, and every
// unreadable folder gets its name now, the one time its folder is read for
// it.
void take_projects_lists(Studio& studio, job_result::ProjectsListed lists) {
    // A reading of 0 is unstamped and is always taken. A stamped answer no newer than the last
    // applied one is dropped: with 2 applied, answer 1 is ignored and answer 3 is taken.
    if (lists.reading != 0 && lists.reading <= studio.projects_readings.applied) return;
    if (lists.reading != 0) studio.projects_readings.applied = lists.reading;
    studio.known_projects = std::move(lists.listed);
    studio.deleted_projects = std::move(lists.deleted);
    const auto name_it = [&studio](ProjectReading& read) {
        auto* unreadable = std::get_if<UnreadableProject>(&read);
        if (!unreadable) return;
        // Cleared first, so the lookup below skips this entry's own stored name and uses the rules
        // instead.
        unreadable->name.clear();
        unreadable->name = studio.listed_project_name(unreadable->folder);
    };
    for (ListedProject& listed : *studio.known_projects) name_it(listed.read);
    for (DeletedProject& deleted : studio.deleted_projects) name_it(deleted.read);
}

}  // namespace morvalet::studio

namespace morvalet::studio::file_jobs {

// Runs inside the file job, so it is the part that reads the disk. There is one ListedProject per
// entry that list_folder returns. Deleted entries keep their recorded folder and deletion time
// next to their reading.
FileJobResult read_projects(const std::filesystem::path& projects,
                            const std::optional<std::filesystem::path>& deleted) {
    job_result::ProjectsListed lists;
    for (const std::filesystem::path& folder : document::list_folder(projects))
        lists.listed.push_back(ListedProject{projects_lists::read_one_project(folder)});
    if (deleted)
        for (const document::DeletedProject& gone : document::read_deleted_projects(*deleted))
            lists.deleted.push_back(DeletedProject{gone.folder, gone.deleted, projects_lists::read_one_project(gone.folder)});
    return FileJobResult{std::move(lists)};
}

}  // namespace morvalet::studio::file_jobs

namespace morvalet::studio {

// The plain behaviour of the home services ignores the process and does the same reading.
FileJobResult HomeServices::read_projects(const std::filesystem::path& projects,
                                          const std::optional<std::filesystem::path>& deleted,
                                          processes::Process&) {
    return file_jobs::read_projects(projects, deleted);
}

}  // namespace morvalet::studio
