#include "storage/file_reader.hpp"

#include <algorithm>
#include <cstring>

#include "storage/files.hpp"
#include "storage/store.hpp"
#include "storage/store_error.hpp"

namespace morvalet::store {

base::Result<std::size_t, IoFailure> FileReader::read(std::span<std::uint8_t> buffer) {
    if (buffer.empty()) return std::size_t{0};
    for (;;) {
        if (position_ < current_.size()) {
            const std::size_t n = std::min(buffer.size(), current_.size() - position_);
            std::memcpy(buffer.data(), current_.data() + position_, n);
            position_ += n;
            return n;
        }
        if (next_ == list_.chunks.size()) {
            if (!finished_) {
                finished_ = true;
                current_ = {};
                units::ContentHash whole;
                whole.bytes = hasher_.finalize();
                if (whole != list_.file)
                    return base::fail(io_failure_from_store_error(
                        corrupted(list_.file, Corruption{Corruption::FileChanged{}})));
            }
            return std::size_t{0};
        }
        const ChunkEntry& chunk = list_.chunks[next_];
        current_ = MORVALET_TRY(
            detail::read_checked_chunk(object_path(chunks_folder_, chunk.hash), list_.file, chunk));
        hasher_.update(current_);
        position_ = 0;
        ++next_;
    }
}

}  // namespace morvalet::store
