#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <shared_mutex>

#include "platform/blake3/blake3.hpp"
#include "platform/fastcdc/fastcdc.hpp"
#include "platform/files/whole_file_writer.hpp"
#include "storage/file_reader.hpp"
#include "storage/files.hpp"
#include "storage/store.hpp"

namespace morvalet::store {

namespace fs = std::filesystem;

namespace {

static_assert(fastcdc::min_chunk_size == store_min_chunk_size);
static_assert(fastcdc::average_chunk_size == store_average_chunk_size);
static_assert(fastcdc::max_chunk_size == store_max_chunk_size);

std::atomic<std::uint64_t> temporary_writes{0};

units::ContentHash content_hash(const blake3::Digest& digest) {
    units::ContentHash h;
    h.bytes = digest;
    return h;
}

std::span<const std::uint8_t> text_bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The store's read lock and a shared hold, released in the reverse order.
struct WriterHold {
    std::shared_lock<std::shared_mutex> lock;
    StoreHold hold;
};

Result<WriterHold> take_writer_hold(const Store& store) {
    std::shared_lock lock(store.shared()->lock);
    auto hold = store.hold(false);
    if (!hold) return base::fail(std::move(hold.error()));
    return WriterHold{std::move(lock), std::move(*hold)};
}

}  // namespace

Status Store::write_through_temporary(const fs::path& path,
                                      std::span<const std::uint8_t> bytes) const {
    const fs::path temporary =
        root_ / "temporary" / fmt::format("{}-{}", ::getpid(), temporary_writes.fetch_add(1));
    const auto failed = [&](const files::FileError& error) {
        // Until the rename the failure is the temporary file's; after it the
        // file is in place but its folder may not remember it.
        using Step = files::FileError::Step;
        const fs::path& named = error.step == Step::rename        ? path
                                : error.step == Step::sync_folder ? path.parent_path()
                                                                  : temporary;
        return base::fail(
            StoreError{StoreError::Io{named, detail::io_failure_from_file_error(error)}});
    };
    auto file = files::PartialFile::create(path, temporary, {.name = files::PartialName::exclusive});
    if (!file) return failed(file.error());
    if (auto written = file->write(std::as_bytes(bytes)); !written) return failed(written.error());
    if (auto timed = detail::set_modification_time(file->fd(), clock_->now()); !timed)
        return base::fail(StoreError{StoreError::Io{temporary, timed.error()}});
    if (auto committed = file->commit(); !committed) return failed(committed.error());
    return {};
}

Status Store::write_object(const fs::path& path, std::span<const std::uint8_t> bytes) const {
    if (auto existing = detail::open_regular_for_reading(path);
        existing && existing->size == bytes.size()) {
        auto content = detail::read_to_end(existing->fd.get(), existing->size);
        if (content && content->size() == bytes.size() &&
            (bytes.empty() || std::memcmp(content->data(), bytes.data(), bytes.size()) == 0)) {
            // Already in place: only refresh its time, so garbage collection
            // sees it as young.
            UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
            if (!fd) return base::fail(io_error(path, errno));
            if (auto timed = detail::set_modification_time(fd.get(), clock_->now()); !timed)
                return base::fail(StoreError{StoreError::Io{path, timed.error()}});
            return {};
        }
    }
    const fs::path folder = path.parent_path();
    if (auto made = detail::create_folders(folder); !made)
        return base::fail(StoreError{StoreError::Io{folder, made.error()}});
    return write_through_temporary(path, bytes);
}

template <class OnSourceFailure>
Result<units::ContentHash> Store::cut_and_write(ByteSource& source,
                                                OnSourceFailure on_source_failure) const {
    // One buffer of at most the maximum chunk size: memory does not grow with
    // the file, and refilling it gives the cuts of the file held whole. It
    // starts small and grows while the source has more, so storing a small
    // file does not clear megabytes first.
    std::vector<std::uint8_t> buffer(std::size_t{1} << 16);
    std::size_t filled = 0;
    bool source_ended = false;
    ChunkList list;
    blake3::Hasher whole_file;

    for (;;) {
        while (!source_ended && filled < store_max_chunk_size) {
            if (filled == buffer.size())
                buffer.resize(std::min<std::size_t>(buffer.size() * 2, store_max_chunk_size));
            const std::size_t room = buffer.size() - filled;
            auto n = source.read(std::span(buffer).subspan(filled));
            if (n && *n > room)
                n = base::fail(io_failure(IoFailure::Kind::other,
                                          "the source gave more bytes than asked for"));
            if (!n) return base::fail(on_source_failure(std::move(n.error())));
            if (*n == 0)
                source_ended = true;
            else
                filled += *n;
        }
        if (filled == 0) break;

        const std::size_t cut = fastcdc::find_cut({buffer.data(), filled});
        const std::span<const std::uint8_t> chunk(buffer.data(), cut);
        const units::ContentHash chunk_hash = content_hash(blake3::hash(chunk));
        whole_file.update(chunk);
        MORVALET_CHECK(write_object(chunk_path(chunk_hash), chunk));
        list.chunks.push_back(ChunkEntry{chunk_hash, cut});
        list.length += cut;

        std::memmove(buffer.data(), buffer.data() + cut, filled - cut);
        filled -= cut;
    }

    list.file = content_hash(whole_file.finalize());
    // The chunk list goes last: a chunk list in the store means every one of
    // its chunks is there.
    MORVALET_CHECK(write_object(chunk_list_path(list.file), text_bytes(format_chunk_list(list))));
    return list.file;
}

Result<units::ContentHash> Store::write_file(ByteSource& source) const {
    const auto held = MORVALET_TRY(take_writer_hold(*this));
    return cut_and_write(source, [](IoFailure failure) {
        return StoreError{StoreError::Source{std::move(failure)}};
    });
}

Result<units::ContentHash> Store::write_bytes(std::span<const std::uint8_t> bytes) const {
    BufferSource source(bytes);
    return write_file(source);
}

Status Store::copy_file_from(const Store& other, const units::ContentHash& file) const {
    if (has_file(file)) return {};
    FileReader reader = MORVALET_TRY(other.open_file(file));
    const auto held = MORVALET_TRY(take_writer_hold(*this));
    // The file is cut again by this store, not copied chunk by chunk; the
    // reader checks every chunk and, before it reports the end, the whole
    // file's hash.
    MORVALET_TRY(cut_and_write(
        reader, [&](const IoFailure& failure) { return error_from_read_failure(file, failure); }));
    return {};
}

Status Store::put_chunk(const units::ContentHash& hash, std::span<const std::uint8_t> bytes) const {
    const auto refuse = [&](const char* reason) {
        return base::fail(StoreError{StoreError::RefusedChunk{hash, reason}});
    };
    if (bytes.empty()) return refuse("a chunk is never empty");
    if (bytes.size() > store_max_chunk_size)
        return refuse("it is longer than any chunk this store cuts");
    if (content_hash(blake3::hash(bytes)) != hash) return refuse("its bytes do not hash to that");
    const auto held = MORVALET_TRY(take_writer_hold(*this));
    return write_object(chunk_path(hash), bytes);
}

Status Store::put_chunk_list(const ChunkList& list) const {
    // A list whose lengths the reader would refuse is not stored: it would
    // name a file nobody can read back.
    if (auto lengths = check_chunk_lengths(list); !lengths)
        return base::fail(
            corrupted(list.file, Corruption{Corruption::UnreadableChunkList{lengths.error()}}));
    const auto held = MORVALET_TRY(take_writer_hold(*this));
    blake3::Hasher whole_file;
    for (const ChunkEntry& chunk : list.chunks) {
        const auto bytes = MORVALET_TRY(read_chunk(list.file, chunk));
        whole_file.update(bytes);
    }
    if (content_hash(whole_file.finalize()) != list.file)
        return base::fail(corrupted(list.file, Corruption{Corruption::FileChanged{}}));
    return write_object(chunk_list_path(list.file), text_bytes(format_chunk_list(list)));
}

}  // namespace morvalet::store
