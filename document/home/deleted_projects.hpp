#pragma once
// Deleted projects: a deleted project folder waits in the deleted-projects
// folder beside a small record of when it was deleted, until it is restored
// or, 30 days on, purged for good.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace morvalet::document {

// Kept projects deleted longer than this are purged.
inline constexpr std::uint64_t deleted_projects_kept_ms = 2592000000;  // 30 days

struct DeletedProject {
    std::filesystem::path folder;
    std::uint64_t deleted = 0;  // milliseconds since the Unix epoch; 0 without a readable record
    bool has_record = false;    // whether `deleted` was read from the record

    friend bool operator==(const DeletedProject&, const DeletedProject&) = default;
};

// Where a deleted folder's record lives: beside it, named like it with the
// extension replaced by "json" (added when it has none); none for a path
// without a file name.
std::optional<std::filesystem::path> deleted_record_path(const std::filesystem::path& folder);

// The record's text: {"deleted": <time>} on three lines.
std::string deleted_record_text(std::uint64_t deleted);

// The time a record names; none when it is missing or unreadable.
std::optional<std::uint64_t> read_deleted_record(const std::filesystem::path& record);

// Moves the project folder into `deleted_projects` with its record; gives
// the new path, or one line saying why nothing was changed. The project
// lock is held until the folder has moved, so no studio opens it meanwhile.
base::Result<std::filesystem::path, std::string> delete_project(
    const std::filesystem::path& folder, const std::filesystem::path& deleted_projects,
    std::uint64_t now_ms);

// The deleted projects, most recently deleted first.
std::vector<DeletedProject> read_deleted_projects(const std::filesystem::path& deleted_projects);

// Moves a deleted folder back into `projects`, under a free name when its
// own is taken there, and removes its record; gives the new path.
base::Result<std::filesystem::path, std::string> restore_project(
    const std::filesystem::path& deleted, const std::filesystem::path& projects);

// Removes the projects deleted more than 30 days before `now_ms`; gives how
// many went. A project whose record is missing or unreadable gets a fresh
// record saying `now_ms` and is kept.
std::size_t purge_deleted_projects(const std::filesystem::path& deleted_projects,
                                   std::uint64_t now_ms);

}  // namespace morvalet::document
