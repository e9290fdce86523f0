#pragma once
// Reads many small stored files at once. Opening a stored file costs two
// opens, two reads and two closes (its chunk list and its chunk), and on a
// store of a hundred thousand history objects those calls into the kernel
// are nearly all the time; here the kernel is handed the calls of a group of
// files together. Every file gets exactly what `Store::read_file` gives it.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "storage/store.hpp"

namespace morvalet::store {

class FileBatchReader {
public:
    explicit FileBatchReader(Store store);
    ~FileBatchReader();
    FileBatchReader(const FileBatchReader&) = delete;
    FileBatchReader& operator=(const FileBatchReader&) = delete;

    // Each file's bytes or error, in the order asked: the bytes and errors
    // `Store::read_file` gives, with the same checks of every chunk list and
    // chunk. Used by one thread at a time.
    std::vector<Result<std::vector<std::uint8_t>>> read(std::span<const units::ContentHash> files);

private:
    struct Kernel;
    // Hands the kernel one group's requests and takes the files whose
    // requests all came back sound; the others are read the careful way.
    void read_group(std::span<const units::ContentHash> group,
                    std::vector<Result<std::vector<std::uint8_t>>>& out);

    Store store_;
    std::unique_ptr<Kernel> kernel_;  // none where the kernel cannot take batches
};

}  // namespace morvalet::store
