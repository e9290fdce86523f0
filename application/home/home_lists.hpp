#pragma once
// The home lists as the studio shows and keeps them, the settings written
// back, and the licence notices file.
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "views/view_model/start_screen.hpp"

namespace morvalet::studio {
class Studio;
}

namespace morvalet::application {

// Writes the studio's settings to settings.json; "status-settings-not-saved"
// on failure. Nothing for a studio without home folders.
void save_settings(studio::Studio& studio);

// Puts the open project at the head of the recent list and writes the list;
// a project without a folder is not remembered.
void remember_recent_project(studio::Studio& studio);

// The start screen's rows of the recent list, in its order. `person_home`
// is the folder written "~"; none writes every folder as it is.
std::vector<studio::RecentProjectRow> project_rows(const studio::Studio& studio,
                                                   const std::optional<std::filesystem::path>& person_home);

// Where the licence notices go: licences.txt in the settings folder, or
// morvalet-licences.txt in the temporary folder without home folders.
std::filesystem::path licences_path(const studio::Studio& studio);
// Writes the notices there whole; the path, or the system's text.
std::expected<std::filesystem::path, std::string> write_licences_file(const studio::Studio& studio);
// The notices' text, beginning "Open source licences".
std::string_view licences_text();

}  // namespace morvalet::application
