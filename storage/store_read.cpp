#include <sys/stat.h>

#include <algorithm>

#include "base/utf8.hpp"
#include "platform/blake3/blake3.hpp"
#include "storage/file_reader.hpp"
#include "storage/files.hpp"
#include "storage/store.hpp"

namespace morvalet::store {

namespace fs = std::filesystem;

namespace {

bool names_regular_file(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

StoreError unreadable_list(const units::ContentHash& file, std::string reason) {
    return corrupted(file, Corruption{Corruption::UnreadableChunkList{std::move(reason)}});
}

}  // namespace

namespace detail {

// Reads one listed chunk whole and checks it. A chunk file of another length
// than listed is refused before it is read, so a planted huge file is never
// loaded; no chunk of this store is longer than the maximum chunk size.
base::Result<std::vector<std::uint8_t>, IoFailure> read_checked_chunk(
    const fs::path& path, const units::ContentHash& file, const ChunkEntry& chunk) {
    std::vector<std::uint8_t> bytes;
    MORVALET_CHECK(read_chunk_into(path, file, chunk, true, bytes));
    return bytes;
}

base::Status<IoFailure> read_chunk_into(const fs::path& path, const units::ContentHash& file,
                                        const ChunkEntry& chunk, bool check_hash, std::vector<std::uint8_t>& bytes) {
    const auto damaged = [&](Corruption corruption) {
        return base::fail(io_failure_from_store_error(corrupted(file, std::move(corruption))));
    };
    auto opened = open_regular_for_reading(path);
    if (!opened) {
        if (is_not_found(opened.error()))
            return damaged(Corruption{Corruption::ChunkMissing{chunk.hash}});
        return base::fail(std::move(opened.error()));
    }
    if (opened->size != chunk.length || chunk.length > store_max_chunk_size)
        return damaged(Corruption{Corruption::ChunkLength{chunk.hash}});
    // The length was checked against the list and the hash checks every
    // byte, so nothing past the listed length needs reading.
    MORVALET_CHECK(read_exactly_into(opened->fd.get(), static_cast<std::size_t>(chunk.length), bytes));
    if (bytes.size() != chunk.length)
        return damaged(Corruption{Corruption::ChunkLength{chunk.hash}});
    if (!check_hash) return {};
    units::ContentHash actual;
    actual.bytes = blake3::hash(bytes.data(), bytes.size());
    if (actual != chunk.hash) return damaged(Corruption{Corruption::ChunkChanged{chunk.hash}});
    return {};
}

}  // namespace detail

Result<ChunkList> Store::read_chunk_list(const units::ContentHash& file) const {
    const fs::path path = chunk_list_path(file);
    auto opened = detail::open_regular_for_reading(path);
    if (!opened) {
        if (detail::is_not_found(opened.error()))
            return base::fail(StoreError{StoreError::Missing{file}});
        return base::fail(StoreError{StoreError::Io{path, opened.error()}});
    }
    // Bounded before it is read, and while it is read, should it grow.
    if (opened->size > max_chunk_list_bytes)
        return base::fail(unreadable_list(file, "it is longer than any chunk list this store writes"));
    auto bytes = detail::read_to_end(opened->fd.get(), opened->size, max_chunk_list_bytes);
    if (!bytes) return base::fail(StoreError{StoreError::Io{path, bytes.error()}});
    if (bytes->size() > max_chunk_list_bytes)
        return base::fail(unreadable_list(file, "it is longer than any chunk list this store writes"));
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!base::is_valid_utf8(text)) return base::fail(unreadable_list(file, "it is not text"));
    auto list = parse_chunk_list(text);
    if (!list) return base::fail(unreadable_list(file, std::move(list.error())));
    if (list->file != file) return base::fail(unreadable_list(file, "it describes another file"));
    return std::move(*list);
}

Result<std::vector<std::uint8_t>> Store::read_chunk(const units::ContentHash& file,
                                                    const ChunkEntry& chunk) const {
    const fs::path path = chunk_path(chunk.hash);
    auto bytes = detail::read_checked_chunk(path, file, chunk);
    if (!bytes) {
        if (bytes.error().inner) return base::fail(*bytes.error().inner);
        return base::fail(StoreError{StoreError::Io{path, std::move(bytes.error())}});
    }
    return std::move(*bytes);
}

bool Store::has_chunk(const units::ContentHash& hash) const {
    return names_regular_file(chunk_path(hash));
}

bool Store::has_file(const units::ContentHash& file) const {
    return names_regular_file(chunk_list_path(file));
}

Result<FileReader> Store::open_file(const units::ContentHash& file, ReadChecks checks) const {
    ChunkList list = MORVALET_TRY(read_chunk_list(file));
    return FileReader(root_ / "chunks", std::move(list), checks);
}

Result<std::vector<std::uint8_t>> Store::read_file(const units::ContentHash& file, std::uint64_t most) const {
    const ChunkList list = MORVALET_TRY(read_chunk_list(file));
    // The parsed list's lengths add up to its length, so no chunk read below
    // can take the file past it.
    if (list.length > most) return base::fail(StoreError{StoreError::TooLarge{file, list.length, most}});
    const fs::path chunks = root_ / "chunks";
    // Most stored files (history objects, small states) are one chunk: its
    // checked bytes are the file, and a chunk whose hash is the file's needs
    // no second hash over the same bytes.
    if (list.chunks.size() == 1 && list.chunks.front().hash == file) {
        const ChunkEntry& chunk = list.chunks.front();
        auto bytes = detail::read_checked_chunk(object_path(chunks, chunk.hash), file, chunk);
        if (!bytes) return base::fail(error_from_read_failure(file, bytes.error()));
        return std::move(*bytes);
    }
    std::vector<std::uint8_t> bytes;
    // The listed length is only a hint until every chunk has been read.
    bytes.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(list.length, std::uint64_t{1} << 28)));
    blake3::Hasher whole;
    for (const ChunkEntry& chunk : list.chunks) {
        auto piece = detail::read_checked_chunk(object_path(chunks, chunk.hash), file, chunk);
        if (!piece) return base::fail(error_from_read_failure(file, piece.error()));
        whole.update(*piece);
        bytes.insert(bytes.end(), piece->begin(), piece->end());
    }
    units::ContentHash actual;
    actual.bytes = whole.finalize();
    if (actual != file) return base::fail(corrupted(file, Corruption{Corruption::FileChanged{}}));
    return bytes;
}

}  // namespace morvalet::store
