#pragma once
// Switching the open project. Every switch takes the same steps in the same
// order: the open project is left first (a project that cannot be saved
// stays open), the new one takes its place, and what belonged to the old
// one (the armed track, the notes played lately, the redo mark, the cursor)
// starts afresh before the home records the new project and the song's
// upkeep runs.
#include <filesystem>

#include "document/project/open_project.hpp"
#include "document/project/opened_project.hpp"

namespace morvalet::studio {

class Studio;

// Leaves the open project through the home: true when it was left; false
// after "status-project-stays-open" when it could not be saved.
bool close_project(Studio& studio);

// The steps after the new project took its place: no armed track, no played
// notes, the armed input refreshed, no redo, the cursor at beat 0, then the
// home's opening upkeep and the song's.
void finish_project_switch(Studio& studio);

// The whole switch to a project an opening job delivered, which lives in
// `folder`. When leaving is refused the opened project is dropped here,
// which releases its lock, and nothing else changes; false then.
bool switch_to_opened_project(Studio& studio, document::OpenedProject opened, const std::filesystem::path& folder);

// The same for a project already made into an open one (a made import).
bool switch_to_open_project(Studio& studio, document::OpenProject project);

}  // namespace morvalet::studio
