#pragma once
// Collecting the file jobs that finished, without waiting for any.
#include <optional>
#include <string>
#include <vector>

#include "views/view_model/file_job.hpp"

namespace morvalet::studio::file_jobs {

struct FinishedJob {
    std::optional<std::string> project_identity;  // the job's, copied
    FileJobResult result;
};

// Looks at every entry once, in order: one asked to stop is removed and
// whatever it sent is ignored; one whose result arrived is removed, and the
// result is handed back unless it is a failure (the failure's text is its
// process's outcome already); one whose thread ended without a word is
// removed. The rest stay.
std::vector<FinishedJob> drop_finished_jobs(std::vector<FileJob>& jobs);

}  // namespace morvalet::studio::file_jobs

namespace morvalet::studio {

// Whether handling a result of this kind edits the song, so that it waits
// while a gesture is open.
bool result_edits_song(const FileJobResult& result);

}  // namespace morvalet::studio
