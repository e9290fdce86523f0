#pragma once
// Holds between processes: an advisory flock on an empty hold file in the
// runtime folder, one file per store (and per project, for its lock).
#include <filesystem>
#include <string_view>

#include "base/result.hpp"
#include "base/unique_fd.hpp"
#include "storage/io_failure.hpp"

namespace morvalet::store {

using base::UniqueFd;

// An open hold file on which a shared or exclusive flock is held; dropping
// it releases the hold.
class StoreHold {
public:
    explicit StoreHold(UniqueFd file) : file_(std::move(file)) {}
    int fd() const { return file_.get(); }

private:
    UniqueFd file_;
};

// The runtime folder of the system's programs: <XDG_RUNTIME_DIR>/<identifier>
// when XDG_RUNTIME_DIR is set and absolute, else a folder of this user's own
// (mode 0700, checked to be owned by the user and not a link) in the
// temporary folder, or, when another user has taken that name, in the user's
// cache folder. Creates the per-user folder when it is used.
base::Result<std::filesystem::path, IoFailure> runtime_folder();

// <runtime folder>/holds/<prefix>-<BLAKE3 of the canonical path, in hex>.
base::Result<std::filesystem::path, IoFailure> holds_file_path(const std::filesystem::path& path,
                                                               std::string_view prefix);

// Creates the hold file's folders and opens it for writing, creating it when
// absent, never truncating and never following a symbolic link.
base::Result<UniqueFd, IoFailure> open_hold_file(const std::filesystem::path& path);

}  // namespace morvalet::store
