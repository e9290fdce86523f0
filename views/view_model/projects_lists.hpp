#pragma once
// The rows of the projects lists as the Projects dialog and the storage
// page show them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace morvalet::studio {

// One row, fields in the order the view reads them.
struct ProjectRow {
    std::optional<std::uint64_t> size;  // bytes; none for an unreadable folder
    std::optional<double> length;       // seconds; none for an unreadable folder
    std::string name;
    std::filesystem::path folder;
    std::string when;  // the age; empty for an unreadable listed folder
    std::optional<std::string> problem;
    bool with_recordings = false;
    bool deleted = false;
    bool open_now = false;
    friend bool operator==(const ProjectRow&, const ProjectRow&) = default;
};

// A project file's name as a project's name: without its last extension (a
// name whose only dot leads it is kept whole, as is ".."), not-UTF-8 bytes
// replaced by U+FFFD.
std::string project_name_from_file(const std::filesystem::path& file);

}  // namespace morvalet::studio
