#pragma once
// The few system calls the store makes, as results. Internal to storage/.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <vector>

#include "base/result.hpp"
#include "platform/files/file_error.hpp"
#include "storage/chunk_list.hpp"
#include "storage/clock.hpp"
#include "storage/io_failure.hpp"
#include "storage/store_hold.hpp"

namespace morvalet::store::detail {

struct OpenedFile {
    UniqueFd fd;
    std::uint64_t size = 0;
};

// Opens a regular file for reading. A folder gives EISDIR; a pipe, socket
// or device is refused without being read, so a planted one cannot hang or
// flood the reader.
base::Result<OpenedFile, IoFailure> open_regular_for_reading(const std::filesystem::path& path);

// Reads from the descriptor to its end, or to one byte past `most`, which
// the caller takes as too long.
base::Result<std::vector<std::uint8_t>, IoFailure> read_to_end(
    int fd, std::uint64_t size_hint, std::uint64_t most = std::numeric_limits<std::uint64_t>::max());

// Reads up to `length` bytes, fewer only at the end of the file; what may
// follow is not looked at.
base::Result<std::vector<std::uint8_t>, IoFailure> read_exactly(int fd, std::size_t length);
// The same into `bytes`, whose memory is used again: it ends as long as
// what was read.
base::Status<IoFailure> read_exactly_into(int fd, std::size_t length, std::vector<std::uint8_t>& bytes);

base::Result<std::vector<std::uint8_t>, IoFailure> read_whole_file(
    const std::filesystem::path& path);

bool is_not_found(const IoFailure& failure);

// The whole-file writer's failure as the store meets it.
IoFailure io_failure_from_file_error(const files::FileError& error);

// Writes every byte, repeating interrupted writes.
base::Status<IoFailure> write_all(int fd, std::span<const std::uint8_t> bytes);

// Sets the modification time, leaving the access time as it is.
base::Status<IoFailure> set_modification_time(int fd, WallTime time);

// Creates the folder and every missing one above it (0777 before the umask),
// each new one synced into its parent so that what is written inside lasts.
base::Status<IoFailure> create_folders(const std::filesystem::path& path);

// Reads the chunk `chunk` of the stored file `file` from `path` and checks
// its length and hash; damage is an `invalid_data` failure carrying
// `Corrupted` of the file.
base::Result<std::vector<std::uint8_t>, IoFailure> read_checked_chunk(
    const std::filesystem::path& path, const units::ContentHash& file, const ChunkEntry& chunk);
// The same into `bytes`, whose memory is used again; the hash is checked
// only when `check_hash` is set, the length always.
base::Status<IoFailure> read_chunk_into(const std::filesystem::path& path, const units::ContentHash& file,
                                        const ChunkEntry& chunk, bool check_hash, std::vector<std::uint8_t>& bytes);

}  // namespace morvalet::store::detail
