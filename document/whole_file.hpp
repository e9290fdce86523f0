#pragma once
// Whole-file replacement: new contents go to a ".partial" sibling, are synced,
// and one rename puts them over the target; then the folder is synced. A
// reader sees the whole old file or the whole new one, never a mix.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "document/io_error.hpp"
#include "platform/files/file_error.hpp"

namespace morvalet::document {

// The sibling a writer streams into before the rename.
std::filesystem::path partial_path(const std::filesystem::path& target);

// Where an unusable file is set aside.
std::filesystem::path damaged_path(const std::filesystem::path& target);

// The largest small file of the program's own that is read whole: the
// project file, the home lists, settings and the like.
inline constexpr std::size_t max_small_file_bytes = std::size_t{16} << 20;

// The whole contents of a regular file of at most `max_bytes` bytes. A FIFO,
// device or socket is refused without waiting on it, and a larger file
// without reading it.
base::Result<std::string, IoError> read_whole_file(const std::filesystem::path& path,
                                                   std::size_t max_bytes = max_small_file_bytes);
// The same as bytes, for files that are data rather than text.
base::Result<std::vector<std::uint8_t>, IoError> read_whole_file_bytes(const std::filesystem::path& path,
                                                                       std::size_t max_bytes = max_small_file_bytes);

// The whole-file writer's failure as a project folder's I/O error.
IoError io_error_from_file_error(const files::FileError& error);

// Writes `bytes` to `target` whole, creating missing parent folders.
base::Status<IoError> write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

// How a file that several programs may write at the same moment is put in
// place: over what is there, or only where nothing is there yet.
enum class ContendedWrite { replace, keep_first };

// Writes `bytes` to `target` whole through a partial file of this process's
// own ("<name>.<pid>-<n>.partial"), so that writers in other programs never
// meet on one partial file. With `keep_first` a file already at the target
// is left as it is and the result is false: the caller reads what won.
base::Result<bool, IoError> write_contended_file(const std::filesystem::path& target, std::string_view bytes,
                                                 ContendedWrite how);

// Renames a finished file over `to` and syncs the folder of `to`.
base::Status<IoError> rename_into_place(const std::filesystem::path& from, const std::filesystem::path& to);

// Moves an unusable file to its ".damaged" sibling; the notice says where it
// went, or why it could not be moved.
std::string set_aside_file(std::string_view reason, const std::filesystem::path& path);

}  // namespace morvalet::document
