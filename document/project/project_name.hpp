#pragma once
// File names made from project names.
#include <filesystem>
#include <string>
#include <string_view>

namespace morvalet::document {

inline constexpr std::string_view project_extension = "morvalet";

// Letters, digits and spaces stay, everything else becomes "-"; trimmed, at
// most 80 characters, "Untitled" when empty, and " song" added to names that
// some systems keep for devices (CON, COM1 and the like).
std::string file_name_from_project_name(std::string_view name);

// `folder` joined with the safe name and ".morvalet".
std::filesystem::path project_file_path(const std::filesystem::path& folder, std::string_view name);

}  // namespace morvalet::document
