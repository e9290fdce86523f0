#pragma once
// recent-projects.json: the projects opened lately, most recent first, at
// most twelve. Reading never fails; a damaged file is set aside.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "document/io_error.hpp"

namespace morvalet::document {

struct RecentEntry {
    std::filesystem::path folder;
    std::string name;          // as the list shows it; may be empty
    std::uint64_t opened = 0;  // milliseconds since the Unix epoch

    friend bool operator==(const RecentEntry&, const RecentEntry&) = default;
};

using RecentList = std::vector<RecentEntry>;

inline constexpr std::size_t recent_projects_limit = 12;

inline constexpr const char* newer_recent_projects_notice =
    "the list of recent projects was made with a newer Morvalet; this one leaves it as it is and "
    "starts with an empty list";

std::pair<RecentList, std::optional<std::string>> read_recent_projects(
    const std::filesystem::path& path);

base::Status<IoError> write_recent_projects(const RecentList& list,
                                            const std::filesystem::path& path);

// Puts the folder at the front, dropping its older entries and any beyond
// the twelfth. Folders are compared component by component.
void note_recent_project(RecentList& list, const std::filesystem::path& folder, std::string name,
                         std::uint64_t opened);

// Removes every entry of the folder; true when one was removed.
bool forget_recent_project(RecentList& list, const std::filesystem::path& folder);

}  // namespace morvalet::document
