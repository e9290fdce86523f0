#pragma once
// Reads a stored file's bytes in order, a chunk or a piece of one at a time,
// checking each chunk's length as it is read and, as `ReadChecks` says, each
// chunk's hash as it is read and the whole file's hash at the end.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/blake3/blake3.hpp"
#include "storage/byte_source.hpp"
#include "storage/chunk_list.hpp"
#include "storage/store.hpp"
#include "storage/store_error.hpp"
#include "storage/store_hold.hpp"

namespace morvalet::store {

class FileReader final : public ByteSource {
public:
    // A chunk whose hash is not checked on its own is read and given out in
    // pieces of this size, ending at multiples of it in the file: each piece
    // is hashed while the processor's cache still holds it, and whole, so
    // that the hash takes its widest form.
    static constexpr std::size_t piece_size = std::size_t{1} << 17;

    FileReader(std::filesystem::path chunks_folder, ChunkList list,
               ReadChecks checks = ReadChecks::chunks_and_file)
        : chunks_folder_(std::move(chunks_folder)), list_(std::move(list)), checks_(checks) {}

    // Never spans two chunks. Damage is an `invalid_data` failure carrying
    // the `StoreError` (`Corrupted` of the file); a chunk file that cannot be
    // read otherwise gives the system's own failure.
    base::Result<std::size_t, IoFailure> read(std::span<std::uint8_t> buffer) override;
    // The same without the copy: the next bytes where they lie, valid until
    // the next read; empty at the end. Where each chunk is checked that is
    // the rest of the chunk, else at most `piece_size` bytes.
    base::Result<std::span<const std::uint8_t>, IoFailure> read_in_place();

    const ChunkList& list() const { return list_; }

private:
    // Loads the next bytes when the current ones are given out, or finishes
    // the file with its checks at its end; a failure is given again by every
    // later read.
    base::Status<IoFailure> make_ready();
    base::Status<IoFailure> load();
    // Opens the next listed chunk, its length checked against the list.
    base::Status<IoFailure> open_next_chunk();
    // Reads the next `length` bytes of the open chunk into the buffer at
    // `at`; a chunk that ends early has the wrong length.
    base::Status<IoFailure> read_piece(std::size_t at, std::size_t length);
    // Hashes the buffer's bytes from `file_hashed_` up to `to` for the whole
    // file.
    void hash_for_file(std::size_t to);
    // The failure of a file whose whole hash did not match.
    IoFailure whole_file_failure() const;
    IoFailure damaged(Corruption corruption) const;

    std::filesystem::path chunks_folder_;
    ChunkList list_;
    ReadChecks checks_;
    std::size_t next_ = 0;  // the next chunk to open
    // The chunk being read, and how much of it is left to read.
    UniqueFd chunk_fd_;
    std::uint64_t chunk_left_ = 0;
    // The bytes loaded, given out up to `position_`. Not cleared between
    // loads, so that a long file neither clears nor faults in fresh pages.
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t capacity_ = 0, size_ = 0, position_ = 0;
    // Where in the file the buffer starts, and how much of the buffer the
    // whole-file hash has taken.
    std::uint64_t buffer_offset_ = 0;
    std::size_t file_hashed_ = 0;
    blake3::Hasher hasher_;
    bool finished_ = false;
    std::optional<IoFailure> failed_;
};

}  // namespace morvalet::store

namespace morvalet::reader {
using store::FileReader;
}  // namespace morvalet::reader
