#pragma once
// The open project's life as the commands reach it: closing it to the start
// screen, and opening the demo.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "document/project/open_project.hpp"
#include "processes/process_list.hpp"

namespace morvalet::studio {
class Studio;
class StudioUi;
}

namespace morvalet::application {

// An empty song for this computer, kept in the scratch folder and never
// saved (the snapshot studio's song without a demo); none when no song can
// be made.
std::optional<document::OpenProject> untitled_project(std::uint64_t replica, const std::filesystem::path& scratch,
                                                      const std::shared_ptr<processes::ProcessList>& processes);

// "project.close": nothing unless a real project is open; the project is
// left (a refusal keeps it open with "status-project-stays-open"), stays at
// the head of the recent list, and the studio goes to its start screen with
// no project open. The interface resets its own per-project
// state. True when the project was closed.
bool close_project_command(studio::Studio& studio);
// The same from the interface, which then drops what it kept of the project
// (its place and the history of places, a drag, a carried sample, an open
// menu) and brings up the start screen.
bool close_project_command(studio::StudioUi& ui);

// "project.open-demo": the demo song made the open project, in a new folder
// of the projects folder ("status-demo-not-built" when it cannot be made).
void open_demo(studio::Studio& studio);

}  // namespace morvalet::application
