#include "storage/file_reader.hpp"

#include <algorithm>
#include <cstring>

#include "storage/files.hpp"
#include "storage/store.hpp"
#include "storage/store_error.hpp"

namespace morvalet::store {

base::Result<std::size_t, IoFailure> FileReader::read(std::span<std::uint8_t> buffer) {
    if (buffer.empty()) return std::size_t{0};
    MORVALET_CHECK(make_ready());
    const std::size_t n = std::min(buffer.size(), current_.size() - position_);
    if (n != 0) std::memcpy(buffer.data(), current_.data() + position_, n);
    position_ += n;
    return n;
}

base::Result<std::span<const std::uint8_t>, IoFailure> FileReader::read_in_place() {
    MORVALET_CHECK(make_ready());
    const std::span<const std::uint8_t> rest = std::span<const std::uint8_t>(current_).subspan(position_);
    position_ = current_.size();
    return rest;
}

base::Status<IoFailure> FileReader::make_ready() {
    while (position_ == current_.size()) {
        if (next_ == list_.chunks.size()) {
            if (!finished_) {
                finished_ = true;
                current_ = {};
                position_ = 0;
                if (checks_ != ReadChecks::lengths_only) {
                    units::ContentHash whole;
                    whole.bytes = hasher_.finalize();
                    if (whole != list_.file) return base::fail(whole_file_failure());
                }
            }
            return {};
        }
        const ChunkEntry& chunk = list_.chunks[next_];
        // The chunk's memory is used again, so that a long file does not
        // fault in fresh pages for every chunk. A failed read leaves nothing
        // of it to give out.
        current_.clear();
        position_ = 0;
        MORVALET_CHECK(detail::read_chunk_into(object_path(chunks_folder_, chunk.hash), list_.file, chunk,
                                               checks_ == ReadChecks::chunks_and_file, current_));
        if (checks_ != ReadChecks::lengths_only) hasher_.update(current_);
        ++next_;
    }
    return {};
}

IoFailure FileReader::whole_file_failure() const {
    // Chunks that were not hashed on the way are read again to find the one
    // that is damaged; when every chunk is sound, the list does not make the
    // file.
    if (checks_ == ReadChecks::file_only) {
        std::vector<std::uint8_t> bytes;
        for (const ChunkEntry& chunk : list_.chunks)
            if (auto read = detail::read_chunk_into(object_path(chunks_folder_, chunk.hash), list_.file, chunk, true,
                                                    bytes);
                !read)
                return std::move(read.error());
    }
    return io_failure_from_store_error(corrupted(list_.file, Corruption{Corruption::FileChanged{}}));
}

}  // namespace morvalet::store
