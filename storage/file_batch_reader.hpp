#pragma once
// Reads many small stored files at once. Opening a stored file costs two
// opens, two reads and two closes (its chunk list and its chunk), and on a
// store of a hundred thousand history objects those calls into the kernel
// are nearly all the time; here the kernel is handed the calls of a group of
// files together. Every file gets exactly what `Store::read_file` gives it.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "storage/store.hpp"

namespace morvalet::store {

class FileBatchReader {
public:
    // A file longer than `most` gives `TooLarge`, as `Store::read_file`.
    explicit FileBatchReader(Store store, std::uint64_t most = any_length);
    ~FileBatchReader();
    FileBatchReader(const FileBatchReader&) = delete;
    FileBatchReader& operator=(const FileBatchReader&) = delete;

    // Each file's bytes or error, in the order asked: the bytes and errors
    // `Store::read_file` gives, with the same checks of every chunk list and
    // chunk. Used by one thread at a time.
    std::vector<Result<std::vector<std::uint8_t>>> read(std::span<const units::ContentHash> files);

    // The same, each file handed to `take` with its place in `files`, in
    // order, without a copy of its own: the bytes last only for the call.
    using Take = std::function<void(std::size_t, Result<std::span<const std::uint8_t>>)>;
    void read_each(std::span<const units::ContentHash> files, const Take& take);

private:
    struct Kernel;
    // Hands the kernel one group's requests and takes the files whose
    // requests all came back sound; the others are read the careful way.
    // `first` is the group's place in the files asked.
    void read_group(std::span<const units::ContentHash> group, std::size_t first, const Take& take);

    Store store_;
    std::uint64_t most_;
    std::unique_ptr<Kernel> kernel_;  // none where the kernel cannot take batches
};

}  // namespace morvalet::store
