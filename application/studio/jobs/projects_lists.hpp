#pragma once
// Taking the answers of the background reading of the projects folder.
#include <filesystem>
#include <optional>

#include "views/view_model/file_job.hpp"
#include "views/view_model/projects_lists.hpp"

namespace morvalet::studio {

class Studio;
// Replaces the studio's lists with an answer newer than the last one taken
// (an older answer is dropped) and names its unreadable folders once.
void take_projects_lists(Studio& studio, job_result::ProjectsListed lists);

}  // namespace morvalet::studio

namespace morvalet::studio::file_jobs {

// Lists `projects` and reads a summary of each project folder; a folder that
// cannot be read keeps its folder and the reason. Then the same for every
// deleted project of `deleted`, when given.
FileJobResult read_projects(const std::filesystem::path& projects,
                            const std::optional<std::filesystem::path>& deleted);

}  // namespace morvalet::studio::file_jobs
