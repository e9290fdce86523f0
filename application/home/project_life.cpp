/*
 * Carries out the commands that close the open project or open the demo. Closing goes through the
 * studio first, which may refuse, then leaves the project and notes it in the recent list, and
 * then through the interface, which clears what it held of that project.
 */
#include "application/home/project_life.hpp"

#include <utility>

#include "application/home/home_lists.hpp"
#include "application/home/studio_home.hpp"
#include "application/studio/jobs/project_switch.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "document/project/project_history.hpp"
#include "model/project.hpp"
#include "versioning/assemble_history.hpp"

namespace morvalet::application {

std::optional<document::OpenProject> untitled_project(std::uint64_t replica, const std::filesystem::path& scratch,
                                                      const std::shared_ptr<processes::ProcessList>& processes) {
    model::IdAllocator ids{replica, 1};
    auto song = model::new_project(ids);
    if (!song) return std::nullopt;
    // The history is assembled from the new song alone, with no other parts.
    auto history = versioning::assemble_history(versioning::StoredPart{std::move(*song), replica, std::nullopt, {}},
                                                replica, {}, {}, {}, {});
    if (!history) return std::nullopt;
    return document::OpenProject::create(std::make_unique<document::VersionedHistory>(std::move(*history)), scratch,
                                         processes);
}

bool close_project_command(studio::Studio& studio) {
    if (!studio.project_open) return false;
    if (!studio::close_project(studio)) return false;
    // Noted before studio.project is reset below, since remember_recent_project reads the open
    // project's folder from it.
    remember_recent_project(studio);
    // The start screen holds no project: the studio's operations all take
    // an empty project slot as "nothing open".
    studio.project = studio::OpenProjectState{};
    studio.sync.reset();
    studio.project_open = false;
    studio.armed_track.reset();
    studio.played_notes.clear();
    studio.redo_available = false;
    studio.cursor = units::Rational{};
    studio.refresh_armed_input();
    studio::after_edit(studio);
    return true;
}

bool close_project_command(studio::StudioUi& ui) {
    if (!close_project_command(*ui.studio)) return false;
    // Taken from the studio after it has closed its project.
    ui.place = studio::initial_place(*ui.studio);
    ui.places_history = studio::PlacesHistory{};
    ui.pointer_drag.reset();
    ui.sample_preview.reset();
    ui.menu.reset();
    ui.refresh_overlay();
    return true;
}

void open_demo(studio::Studio& studio) {
    // Only a StudioHome can make the demo; any other home services leave a problem for the person.
    if (auto* home = dynamic_cast<home::StudioHome*>(studio.home_services.get())) {
        home->open_demo(studio);
        return;
    }
    studio.push_problem(studio.format("status-demo-not-built", {{"reason", "the demo song is not part of this build"}}));
}

}  // namespace morvalet::application
