#pragma once
// A content store: files cut into FastCDC chunks named by their BLAKE3
// hashes, a chunk list per file, references and temporary files, in one
// folder. A `Store` is a cheap handle; copies share the clock and the
// process-wide state of the folder.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <shared_mutex>
#include <span>
#include <vector>

#include "base/result.hpp"
#include "platform/files/whole_file_writer.hpp"
#include "storage/byte_source.hpp"
#include "storage/chunk_list.hpp"
#include "storage/clock.hpp"
#include "storage/garbage.hpp"
#include "storage/reference_name.hpp"
#include "storage/store_error.hpp"
#include "storage/store_hold.hpp"
#include "units/content_hash.hpp"

namespace morvalet::store {

class FileReader;

// What a reader of a stored file hashes of the bytes it gives out.
enum class ReadChecks {
    // Each chunk as it is read, so damage shows at the chunk, and the whole
    // file at its end.
    chunks_and_file,
    // The whole file once, at its end; only a file that does not match is
    // read again chunk by chunk, to name the damage as `chunks_and_file`
    // would. Every byte is checked, but damage shows only at the end.
    file_only,
    // Nothing but the lengths: for a scratch store that this run filled, so
    // that every byte was hashed by the store on its way in, moments ago.
    lengths_only,
};

using Status = base::Status<StoreError>;
template <class T>
using Result = base::Result<T, StoreError>;

// The per-process state of one store folder: a read-write lock that guards
// no data. Writers hold it shared, garbage collection exclusively.
struct StoreShared {
    std::shared_mutex lock;
};

inline constexpr std::uint64_t store_min_chunk_size = 262144;
inline constexpr std::uint64_t store_average_chunk_size = 1048576;
inline constexpr std::uint64_t store_max_chunk_size = 4194304;

// The longest chunk list read. A list has a line of some 80 bytes per chunk,
// so this names over 200,000 chunks: a file of 50 GiB even at the smallest
// chunk size, far beyond any recording. Longer is damage, refused before it
// is read.
inline constexpr std::uint64_t max_chunk_list_bytes = std::uint64_t{16} << 20;
// No bound on a file read whole.
inline constexpr std::uint64_t any_length = std::numeric_limits<std::uint64_t>::max();

class Store {
public:
    // Creates what is missing of the store at `root` and checks its layout
    // file. Takes no hold and no lock.
    static Result<Store> open(const std::filesystem::path& root);
    // Opens a store only to read from it, writing nothing into its folder:
    // missing folders stay missing (nothing is found in them) and a missing
    // layout file is taken as this layout. For stores that must not change,
    // such as a damaged project's being recovered.
    static Result<Store> open_for_reading(const std::filesystem::path& root);
    // Opens a scratch store, one removed when the run that made it ends:
    // nothing written into it needs to outlast a power cut, so nothing is
    // synced to the disk. No other process works in it, so it takes no hold
    // between processes and leaves no hold file behind: the lock of this
    // process's threads is all it needs.
    static Result<Store> open_scratch(const std::filesystem::path& root);

    const std::filesystem::path& root() const { return root_; }
    const std::shared_ptr<const Clock>& clock() const { return clock_; }
    const std::shared_ptr<StoreShared>& shared() const { return shared_; }

    // The same store reading "now" from another clock (tests of ages).
    Store with_clock(std::shared_ptr<const Clock> clock) const {
        Store store(root_, std::move(clock), shared_);
        store.durable_ = durable_;
        store.scratch_ = scratch_;
        return store;
    }

    // Waits until the hold between processes is granted.
    Result<StoreHold> hold(bool exclusive) const;

    std::filesystem::path chunk_path(const units::ContentHash& hash) const;
    std::filesystem::path chunk_list_path(const units::ContentHash& hash) const;

    // Writing (each holds the lock and a hold, both shared).
    Result<units::ContentHash> write_file(ByteSource& source) const;
    Result<units::ContentHash> write_bytes(std::span<const std::uint8_t> bytes) const;
    Status copy_file_from(const Store& other, const units::ContentHash& file) const;
    Status put_chunk(const units::ContentHash& hash, std::span<const std::uint8_t> bytes) const;
    Status put_chunk_list(const ChunkList& list) const;
    // Stores several files held in memory together, giving their hashes in
    // order. Their syncs run together instead of one after another: every
    // new chunk and chunk list is written and synced at once, the chunks are
    // renamed into place and their folders synced, and only then the chunk
    // lists, so a chunk list in the store still means its chunks are there.
    // For the many small files of one save. Appends to `hashes` the hash of
    // each file, in order, once it is in the store: after a failure, those
    // stored before it.
    Status write_files(std::span<const std::span<const std::uint8_t>> files,
                       std::vector<units::ContentHash>& hashes) const;

    // The store's own careful write of one file inside it: a file already
    // there with these bytes only gets a new modification time.
    Status write_object(const std::filesystem::path& path,
                        std::span<const std::uint8_t> bytes) const;
    // Write to temporary/<pid>-<n>, sync, rename into place, sync the folder.
    Status write_through_temporary(const std::filesystem::path& path,
                                   std::span<const std::uint8_t> bytes) const;

    // Reading (no lock, no hold; every chunk is checked).
    Result<ChunkList> read_chunk_list(const units::ContentHash& file) const;
    Result<std::vector<std::uint8_t>> read_chunk(const units::ContentHash& file,
                                                 const ChunkEntry& chunk) const;
    bool has_chunk(const units::ContentHash& hash) const;
    bool has_file(const units::ContentHash& file) const;
    Result<FileReader> open_file(const units::ContentHash& file,
                                 ReadChecks checks = ReadChecks::chunks_and_file) const;
    // The file whole. One whose chunk list gives it more than `most` bytes
    // is refused with `TooLarge` before a chunk is read, so a file that
    // claims gigabytes costs nothing.
    Result<std::vector<std::uint8_t>> read_file(const units::ContentHash& file,
                                                std::uint64_t most = any_length) const;

    // References: what garbage collection must keep. Written whole, without
    // the lock or a hold; the files they name are written first.
    Status write_reference(const ReferenceName& name,
                           const std::set<units::ContentHash>& hashes) const;
    // Every reference file together.
    Result<std::set<units::ContentHash>> read_references() const;

    // Removes what no reference names and what is not younger than `grace`,
    // and temporary files at least an hour old. Excludes every writer.
    Result<GarbageReport> collect_garbage(Duration grace) const;

private:
    Store(std::filesystem::path root, std::shared_ptr<const Clock> clock,
          std::shared_ptr<StoreShared> shared)
        : root_(std::move(root)), clock_(std::move(clock)), shared_(std::move(shared)) {}

    Result<files::PartialFile> write_partial(const std::filesystem::path& path,
                                             std::span<const std::uint8_t> bytes) const;
    Result<bool> refresh_if_in_place(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) const;

    template <class OnSourceFailure>
    Result<units::ContentHash> cut_and_write(ByteSource& source,
                                             OnSourceFailure on_source_failure) const;

    std::filesystem::path root_;
    std::shared_ptr<const Clock> clock_;
    std::shared_ptr<StoreShared> shared_;
    bool durable_ = true;  // whether what is written is synced to the disk
    bool scratch_ = false;  // one run's own store: no holds between processes
};

// The opening's layout step: writes the layout file when it is missing,
// else checks it names these sizes and a version this program knows.
Status check_layout(const std::filesystem::path& root, std::uint64_t min_chunk_size,
                    std::uint64_t average_chunk_size, std::uint64_t max_chunk_size);

// The process-wide state of the folder `root` (by its canonical path).
std::shared_ptr<StoreShared> shared_state_for(const std::filesystem::path& root);

// folder/<first two digits>/<64 digits>.
std::filesystem::path object_path(const std::filesystem::path& folder,
                                  const units::ContentHash& hash);

}  // namespace morvalet::store
