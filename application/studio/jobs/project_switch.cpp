#include "application/studio/jobs/project_switch.hpp"

#include <optional>
#include <string>
#include <utility>

#include "application/studio/record/studio.hpp"

namespace morvalet::studio {

bool close_project(Studio& studio) {
    const std::optional<std::string> failure =
        studio.home_services ? studio.home_services->leave_project(studio) : std::nullopt;
    if (!failure) return true;
    studio.push_status(studio.format("status-project-stays-open", {{"reason", *failure}}));
    return false;
}

void finish_project_switch(Studio& studio) {
    studio.project_open = studio.project.open.has_value();
    studio.project_just_opened = studio.project_open;
    studio.armed_track.reset();
    studio.played_notes.clear();
    studio.refresh_armed_input();
    studio.redo_available = false;
    studio.cursor = units::Rational{};
    // A play from here on waits for the engine to hold the new song.
    if (studio.output) ++studio.output->song_number;
    if (studio.home_services) studio.home_services->on_project_opened(studio);
    after_edit(studio);
}

bool switch_to_open_project(Studio& studio, document::OpenProject project) {
    if (!close_project(studio)) return false;
    studio.project = OpenProjectState{std::move(project), std::nullopt};
    finish_project_switch(studio);
    return true;
}

bool switch_to_opened_project(Studio& studio, document::OpenedProject opened, const std::filesystem::path& folder) {
    // Left first: the opened project keeps its lock only once it is certain
    // to become the open one.
    if (!close_project(studio)) return false;
    studio.project = OpenProjectState{
        document::OpenProject::from_opened(std::move(opened), folder, studio.processes), std::nullopt};
    finish_project_switch(studio);
    return true;
}

}  // namespace morvalet::studio
