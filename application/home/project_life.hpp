#pragma once
// The open project's life as the commands reach it: closing it to the start
// screen with an untitled project in its place, and opening the demo.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "application/processes/process_list.hpp"
#include "document/open_project.hpp"

namespace morvalet::studio {
class Studio;
}

namespace morvalet::application {

// An empty song for this computer, kept in the scratch folder and never
// saved; none when no song can be made.
std::optional<document::OpenProject> untitled_project(std::uint64_t replica, const std::filesystem::path& scratch,
                                                      const std::shared_ptr<processes::ProcessList>& processes);

// "project.close": nothing unless a real project is open; the project is
// left (a refusal keeps it open with "status-project-stays-open"), stays at
// the head of the recent list, and an untitled project takes its place with
// the studio on its start screen. The interface resets its own per-project
// state. True when the project was closed.
bool close_project_command(studio::Studio& studio);

// "project.open-demo": the demo song made the open project, in a new folder
// of the projects folder ("status-demo-not-built" when it cannot be made).
void open_demo(studio::Studio& studio);

}  // namespace morvalet::application
