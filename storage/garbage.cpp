/*
 * Removes store objects that nothing keeps, all under the store's lock and a hold. A chunk list is
 * kept if it is referenced or younger than the grace period, and every chunk named by a kept list
 * is live. A chunk is removed when it is neither live nor young. Every decision is made before the
 * first removal, so a failure while scanning removes nothing. Lists go first, then chunks, then
 * temporaries past their lifetime. A failure during removal stops the work with some objects
 * already gone.
 */
#include "storage/garbage.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "base/utf8.hpp"
#include "storage/store.hpp"

namespace morvalet::store {

namespace fs = std::filesystem;

namespace {

using ObjectList = std::vector<std::pair<units::ContentHash, fs::path>>;

bool is_folder(const fs::path& path) {
    struct stat st {};
    // `stat` follows symbolic links, so a link to a folder counts as one.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Each entry of `folder` in listing order; a failure to list names the folder.
template <class OnEntry>
Status for_each_entry(const fs::path& folder, OnEntry on_entry) {
    std::error_code ec;
    fs::directory_iterator entries(folder, ec);
    if (ec) return base::fail(io_error(folder, ec.value()));
    // The error code from each `increment` is checked at the top of the next turn, and once more
    // after the loop for the final step.
    for (const fs::directory_iterator end; entries != end; entries.increment(ec)) {
        if (ec) return base::fail(io_error(folder, ec.value()));
        MORVALET_CHECK(on_entry(entries->path()));
    }
    if (ec) return base::fail(io_error(folder, ec.value()));
    return {};
}

Result<std::uint64_t> size_of_file(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return base::fail(io_error(path, errno));
    return static_cast<std::uint64_t>(st.st_size);
}

Status remove_file(const fs::path& path) {
    if (::unlink(path.c_str()) != 0) return base::fail(io_error(path, errno));
    return {};
}

// The comparison is strict, so a grace of zero treats nothing as young.
bool younger_than(const Duration& age, const Duration& grace) { return age < grace; }

}  // namespace

base::Result<ObjectList, StoreError> list_objects(const fs::path& folder) {
    ObjectList objects;
    MORVALET_CHECK(for_each_entry(folder, [&](const fs::path& sub) -> Status {
        // Objects sit two levels deep: only subfolders of `folder` are searched, and other entries
        // at the top are passed over.
        if (!is_folder(sub)) return {};
        return for_each_entry(sub, [&](const fs::path& path) -> Status {
            const std::string name = path.filename().native();
            // Names that are not UTF-8, or that do not parse as a hash, are skipped rather than
            // failing the listing.
            if (!base::is_valid_utf8(name)) return {};
            if (const auto hash = units::content_hash_from_hex(name))
                objects.emplace_back(*hash, path);
            return {};
        });
    }));
    return objects;
}

base::Result<Duration, StoreError> file_age(const fs::path& path, WallTime now) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return base::fail(io_error(path, errno));
    // Differences of 64-bit second counts are taken in 128 bits, so no
    // planted time can overflow them.
    const __int128 now_ns = static_cast<__int128>(now.seconds) * 1000000000 + now.nanoseconds;
    const __int128 then_ns =
        static_cast<__int128>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // A modification time at or after `now` gives an age of zero, so such a file stays young for
    // any grace above zero.
    if (then_ns >= now_ns) return Duration{};
    const __int128 age = now_ns - then_ns;
    // For example, now at 100.5 s and a file at 99.8 s gives 700,000,000 ns, which becomes
    // Duration{0, 700000000}.
    return Duration{static_cast<std::uint64_t>(age / 1000000000),
                    static_cast<std::uint32_t>(age % 1000000000)};
}

Result<GarbageReport> Store::collect_garbage(Duration grace) const {
    // Lock first, hold second; they are released in the reverse order of
    // their declaration.
    std::unique_lock lock(shared_->lock);
    const StoreHold hold = MORVALET_TRY(this->hold(true));

    const WallTime now = clock_->now();
    const auto referenced = MORVALET_TRY(read_references());

    std::set<units::ContentHash> live;
    std::vector<fs::path> doomed_lists;
    const ObjectList lists = MORVALET_TRY(list_objects(root_ / "chunk-lists"));
    for (const auto& [hash, path] : lists) {
        const bool kept =
            referenced.contains(hash) || younger_than(MORVALET_TRY(file_age(path, now)), grace);
        if (!kept) {
            doomed_lists.push_back(path);
            continue;
        }
        // A kept list that cannot be read stops the collection before anything is removed, because
        // its chunks could not be marked live.
        const ChunkList list = MORVALET_TRY(read_chunk_list(hash));
        for (const auto& chunk : list.chunks) live.insert(chunk.hash);
    }

    std::vector<fs::path> doomed_chunks;
    const ObjectList chunks = MORVALET_TRY(list_objects(root_ / "chunks"));
    for (const auto& [hash, path] : chunks) {
        if (live.contains(hash) || younger_than(MORVALET_TRY(file_age(path, now)), grace)) continue;
        doomed_chunks.push_back(path);
    }

    GarbageReport report;
    for (const auto& path : doomed_lists) {
        MORVALET_CHECK(remove_file(path));
        ++report.removed_chunk_lists;
    }
    for (const auto& path : doomed_chunks) {
        // The size is taken before the unlink so that `freed_bytes` counts what the removal freed.
        const std::uint64_t size = MORVALET_TRY(size_of_file(path));
        MORVALET_CHECK(remove_file(path));
        report.freed_bytes += size;
        ++report.removed_chunks;
    }
    MORVALET_CHECK(for_each_entry(root_ / "temporary", [&](const fs::path& path) -> Status {
        const Duration age = MORVALET_TRY(file_age(path, now));
        // Only whole seconds of age are compared against the lifetime; the nanoseconds are
        // ignored.
        if (age.seconds < temporary_file_lifetime_seconds) return {};
        MORVALET_CHECK(remove_file(path));
        ++report.removed_temporaries;
        return {};
    }));
    return report;
}

}  // namespace morvalet::store
