#pragma once
// Ages of the store's files and what one garbage collection removed.
#include <compare>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "storage/clock.hpp"
#include "storage/store_error.hpp"
#include "units/content_hash.hpp"

namespace morvalet::store {

// A length of time; compared as (seconds, nanoseconds).
struct Duration {
    std::uint64_t seconds = 0;
    std::uint32_t nanoseconds = 0;  // below 1000000000
    friend auto operator<=>(const Duration&, const Duration&) = default;
};

struct GarbageReport {
    std::uint64_t removed_chunk_lists = 0;
    std::uint64_t removed_chunks = 0;
    std::uint64_t freed_bytes = 0;  // chunk files only
    std::uint64_t removed_temporaries = 0;
    friend bool operator==(const GarbageReport&, const GarbageReport&) = default;
};

// Temporary files at least this many whole seconds old are left-overs of
// writes that never finished.
inline constexpr std::uint64_t temporary_file_lifetime_seconds = 3600;

// The files of the store's "chunks" or "chunk-lists" folder whose names are
// hashes, in the order the system lists them. Anything else is skipped.
base::Result<std::vector<std::pair<units::ContentHash, std::filesystem::path>>, StoreError>
list_objects(const std::filesystem::path& folder);

// now minus the file's modification time (links followed); 0 for a time
// after now.
base::Result<Duration, StoreError> file_age(const std::filesystem::path& path, WallTime now);

}  // namespace morvalet::store
