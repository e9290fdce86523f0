#pragma once
// The six home folders and the studio's private scratch folders.
#include <filesystem>
#include <optional>

#include "base/result.hpp"
#include "document/io_error.hpp"

namespace morvalet::document {

struct HomeFolders {
    std::filesystem::path projects;
    std::filesystem::path deleted_projects;
    std::filesystem::path settings;
    std::filesystem::path local;
    std::filesystem::path cache;
    std::filesystem::path journal;
};

// The usual places after the XDG base folders; none when no home directory
// can be found. Reads the environment and the password database only.
std::optional<HomeFolders> default_home_folders();

// A new scratch folder "morvalet-scratch-<pid>-<n>" in the temporary folder,
// private to this user (0700). A stale one of the same name is used again
// only when it is this user's own private folder; otherwise a name with a
// random ending is made instead, so another user cannot slip a folder of
// theirs in under a predictable name. The first call of a process removes
// the scratch folders there that this user's runs left when they ended
// before they could remove them (the process id in the name is gone).
base::Result<std::filesystem::path, IoError> new_scratch_path();

}  // namespace morvalet::document
