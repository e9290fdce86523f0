#pragma once
// Acting on listed projects by their folder, and the job that renames a
// project that is not open.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "processes/process_list.hpp"
#include "views/view_model/file_job.hpp"

namespace morvalet::studio {

// True when `folder` is a folder directly inside `parent`, compared
// component by component with no ".." or "." in it, and its last component
// is no symbolic link. Only such folders are deleted, restored or exported by
// folder: a command's argument must not reach anything else.
bool directly_inside(const std::filesystem::path& folder, const std::filesystem::path& parent);

}  // namespace morvalet::studio

namespace morvalet::studio::file_jobs {

// The body of "process-renaming-project": opens the project (with its lock,
// recording it among the known projects, when `known_projects` is given;
// else read without the lock), renames its song to `name` stamped with
// `now_ms()`, saves and waits for the save. ProjectsChanged, or the failing
// step's text.
FileJobResult rename_project(const std::filesystem::path& folder, const std::string& name,
                             const std::optional<std::filesystem::path>& known_projects, std::uint64_t replica,
                             const std::shared_ptr<processes::ProcessList>& processes,
                             const std::function<std::uint64_t()>& now_ms);

}  // namespace morvalet::studio::file_jobs
