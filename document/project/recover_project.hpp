#pragma once
// Rescuing what can still be read of a project whose history is damaged: a
// new project folder beside it gets the edits that could be read and the
// stored files they need that could be copied. The damaged folder is only
// read.
#include <cstddef>
#include <filesystem>
#include <string>

#include "base/result.hpp"
#include "document/project/opened_project.hpp"

namespace morvalet::document {

struct RecoveredProject {
    OpenedProject opened;  // locked at `folder`
    std::filesystem::path folder;
    std::size_t edits_left_out = 0;    // transactions that could not be read
    std::size_t files_not_copied = 0;  // stored files the history names that could not be copied
};

// Fails with one line of text and then leaves nothing beside the damaged
// folder.
base::Result<RecoveredProject, std::string> recover_project(const std::filesystem::path& damaged_folder);

}  // namespace morvalet::document
