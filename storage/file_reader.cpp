#include "storage/file_reader.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "storage/files.hpp"
#include "storage/store.hpp"
#include "storage/store_error.hpp"

namespace morvalet::store {

base::Result<std::size_t, IoFailure> FileReader::read(std::span<std::uint8_t> buffer) {
    if (buffer.empty()) return std::size_t{0};
    MORVALET_CHECK(make_ready());
    const std::size_t n = std::min(buffer.size(), size_ - position_);
    if (n != 0) std::memcpy(buffer.data(), buffer_.get() + position_, n);
    position_ += n;
    return n;
}

base::Result<std::span<const std::uint8_t>, IoFailure> FileReader::read_in_place() {
    MORVALET_CHECK(make_ready());
    const std::span<const std::uint8_t> rest(buffer_.get() + position_, size_ - position_);
    position_ = size_;
    return rest;
}

IoFailure FileReader::damaged(Corruption corruption) const {
    return io_failure_from_store_error(corrupted(list_.file, std::move(corruption)));
}

base::Status<IoFailure> FileReader::open_next_chunk() {
    const ChunkEntry& chunk = list_.chunks[next_];
    auto opened = detail::open_regular_for_reading(object_path(chunks_folder_, chunk.hash));
    if (!opened) {
        if (detail::is_not_found(opened.error()))
            return base::fail(damaged(Corruption{Corruption::ChunkMissing{chunk.hash}}));
        return base::fail(std::move(opened.error()));
    }
    // A chunk file of another length than listed is refused before it is
    // read, so a planted huge file is never loaded; no chunk of this store
    // is longer than the maximum chunk size.
    if (opened->size != chunk.length || chunk.length > store_max_chunk_size)
        return base::fail(damaged(Corruption{Corruption::ChunkLength{chunk.hash}}));
    chunk_fd_ = std::move(opened->fd);
    chunk_left_ = chunk.length;
    ++next_;
    return {};
}

base::Status<IoFailure> FileReader::read_piece(std::size_t at, std::size_t length) {
    std::size_t filled = 0;
    while (filled < length) {
        const ssize_t n = ::read(chunk_fd_.get(), buffer_.get() + at + filled, length - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            return base::fail(io_failure_from_errno(errno));
        }
        // The length was checked against the list, so a chunk that ends
        // early changed while it was read.
        if (n == 0)
            return base::fail(
                damaged(Corruption{Corruption::ChunkLength{list_.chunks[next_ - 1].hash}}));
        filled += static_cast<std::size_t>(n);
    }
    chunk_left_ -= length;
    if (chunk_left_ == 0) chunk_fd_.reset();
    return {};
}

void FileReader::hash_for_file(std::size_t to) {
    if (checks_ == ReadChecks::lengths_only || to <= file_hashed_) return;
    hasher_.update(buffer_.get() + file_hashed_, to - file_hashed_);
    file_hashed_ = to;
}

base::Status<IoFailure> FileReader::make_ready() {
    // The hashes have taken part of what failed: reading on would hash it
    // twice, so the failure stands.
    if (failed_) return base::fail(*failed_);
    auto ready = load();
    if (!ready) {
        size_ = position_ = 0;
        failed_ = ready.error();
    }
    return ready;
}

base::Status<IoFailure> FileReader::load() {
    while (position_ == size_) {
        buffer_offset_ += size_;
        size_ = position_ = file_hashed_ = 0;
        if (chunk_left_ == 0) {
            if (next_ == list_.chunks.size()) {
                if (!finished_) {
                    finished_ = true;
                    buffer_.reset();
                    capacity_ = 0;
                    if (checks_ != ReadChecks::lengths_only) {
                        units::ContentHash whole;
                        whole.bytes = hasher_.finalize();
                        if (whole != list_.file) return base::fail(whole_file_failure());
                    }
                }
                return {};
            }
            MORVALET_CHECK(open_next_chunk());
        }
        const bool check_chunk = checks_ == ReadChecks::chunks_and_file;
        // A checked chunk is held whole: none of it is given out before all
        // of it matched its hash.
        const std::size_t wanted = check_chunk ? static_cast<std::size_t>(chunk_left_) : piece_size;
        if (capacity_ < wanted) {
            buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(wanted);
            capacity_ = wanted;
        }
        if (!check_chunk) {
            const std::size_t to_boundary =
                piece_size - static_cast<std::size_t>(buffer_offset_ % piece_size);
            const std::size_t length =
                static_cast<std::size_t>(std::min<std::uint64_t>(chunk_left_, to_boundary));
            MORVALET_CHECK(read_piece(0, length));
            size_ = length;
            hash_for_file(length);
            continue;
        }
        // Both hashes take each piece as it arrives; the whole file's only up
        // to where its pieces end at multiples of the piece size in the file.
        blake3::Hasher chunk_hasher;
        const std::size_t length = static_cast<std::size_t>(chunk_left_);
        for (std::size_t at = 0; at < length;) {
            const std::size_t n = std::min(piece_size, length - at);
            MORVALET_CHECK(read_piece(at, n));
            chunk_hasher.update(buffer_.get() + at, n);
            at += n;
            hash_for_file(static_cast<std::size_t>((buffer_offset_ + at) / piece_size * piece_size -
                                                   buffer_offset_));
        }
        hash_for_file(length);
        const ChunkEntry& chunk = list_.chunks[next_ - 1];
        units::ContentHash actual;
        actual.bytes = chunk_hasher.finalize();
        if (actual != chunk.hash)
            return base::fail(damaged(Corruption{Corruption::ChunkChanged{chunk.hash}}));
        size_ = length;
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
            if (auto read = detail::read_chunk_into(object_path(chunks_folder_, chunk.hash),
                                                    list_.file, chunk, true, bytes);
                !read)
                return std::move(read.error());
    }
    return io_failure_from_store_error(
        corrupted(list_.file, Corruption{Corruption::FileChanged{}}));
}

}  // namespace morvalet::store
