#pragma once
// Sizing, emptying and trimming folders of kept data. Symbolic links are
// never followed: only real directories are entered and only regular files
// are trimmed away.
#include <cstdint>
#include <filesystem>

#include "base/result.hpp"
#include "diagnostics/file_error.hpp"

namespace morvalet::diagnostics {

// Everything under `folder` at any depth; 0 when it cannot be listed.
std::uint64_t folder_size(const std::filesystem::path& folder);

// The regular files directly in `folder`.
std::uint64_t files_size(const std::filesystem::path& folder);

// Removes everything inside `folder`, which itself stays.
void clear_folder(const std::filesystem::path& folder);

// Deletes the oldest files of the sub-folders of `folder` until the rest fits
// `budget` bytes. Fails only when `folder` itself cannot be listed.
base::Status<FileError> trim_to_size(const std::filesystem::path& folder, std::uint64_t budget);

}  // namespace morvalet::diagnostics
