#pragma once
// Reads a stored file's bytes in order, one chunk at a time, checking each
// chunk's length as it is read and, as `ReadChecks` says, each chunk's hash
// as it is read and the whole file's hash at the end.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/blake3/blake3.hpp"
#include "storage/byte_source.hpp"
#include "storage/chunk_list.hpp"
#include "storage/store.hpp"

namespace morvalet::store {

class FileReader final : public ByteSource {
public:
    FileReader(std::filesystem::path chunks_folder, ChunkList list, ReadChecks checks = ReadChecks::chunks_and_file)
        : chunks_folder_(std::move(chunks_folder)), list_(std::move(list)), checks_(checks) {}

    // Never spans two chunks. Damage is an `invalid_data` failure carrying
    // the `StoreError` (`Corrupted` of the file); a chunk file that cannot be
    // read otherwise gives the system's own failure.
    base::Result<std::size_t, IoFailure> read(std::span<std::uint8_t> buffer) override;
    // The same without the copy: the rest of the current chunk where it
    // lies, valid until the next read; empty at the end.
    base::Result<std::span<const std::uint8_t>, IoFailure> read_in_place();

    const ChunkList& list() const { return list_; }

private:
    // Loads the next chunk when the current one is given out, or finishes
    // the file with its checks at its end.
    base::Status<IoFailure> make_ready();
    // The failure of a file whose whole hash did not match.
    IoFailure whole_file_failure() const;

    std::filesystem::path chunks_folder_;
    ChunkList list_;
    ReadChecks checks_;
    std::size_t next_ = 0;
    std::vector<std::uint8_t> current_;
    std::size_t position_ = 0;
    blake3::Hasher hasher_;
    bool finished_ = false;
};

}  // namespace morvalet::store

namespace morvalet::reader {
using store::FileReader;
}  // namespace morvalet::reader
