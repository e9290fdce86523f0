#pragma once
// The theme files of a folder: regular files named "<stem>.toml".
#include <filesystem>
#include <string>
#include <vector>

namespace morvalet::studio {

struct ThemeFile {
    std::string name;  // the whole file name, "dark.toml"
    std::string stem;  // the name without ".toml", "dark"
    friend bool operator==(const ThemeFile&, const ThemeFile&) = default;
};

// In the order the system lists them: entries that are regular files (links
// followed), whose name is valid UTF-8 and ends in ".toml" exactly, after a
// stem that is not empty. Entries that cannot be examined are skipped, and a
// folder that cannot be read has none.
std::vector<ThemeFile> list_folder_entries(const std::filesystem::path& folder);

}  // namespace morvalet::studio
