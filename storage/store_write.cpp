#include <fcntl.h>
#include <liburing.h>
#include <sys/stat.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "base/thread_name.hpp"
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

StoreError partial_file_failure(const fs::path& path, const fs::path& temporary, const files::FileError& error) {
    // Until the rename the failure is the temporary file's; after it the
    // file is in place but its folder may not remember it.
    using Step = files::FileError::Step;
    const fs::path& named = error.step == Step::rename        ? path
                            : error.step == Step::sync_folder ? path.parent_path()
                                                              : temporary;
    return StoreError{StoreError::Io{named, detail::io_failure_from_file_error(error)}};
}

// Syncs every descriptor of `opened` at once through a submission ring, so
// that the file system commits them together rather than one after another;
// where the kernel has no such rings, one by one. Fails with the first
// failure's path.
Status sync_together(const std::vector<std::pair<fs::path, int>>& opened) {
    constexpr std::size_t depth = 64;
    std::size_t next = 0;
    io_uring ring{};
    if (opened.size() > 1 && io_uring_queue_init(depth, &ring, 0) == 0) {
        const struct Exit {
            io_uring& ring;
            ~Exit() { io_uring_queue_exit(&ring); }
        } exit{ring};
        while (next < opened.size()) {
            const std::size_t end = std::min(opened.size(), next + depth);
            std::size_t prepared = next;
            for (; prepared < end; ++prepared) {
                io_uring_sqe* sqe = io_uring_get_sqe(&ring);
                if (sqe == nullptr) break;
                io_uring_prep_fsync(sqe, opened[prepared].second, 0);
                io_uring_sqe_set_data64(sqe, prepared);
            }
            const int submitted = io_uring_submit(&ring);
            // What the ring did not take is synced below, one by one, and
            // the ring is given up.
            if (submitted <= 0) break;
            const bool took_all = static_cast<std::size_t>(submitted) == prepared - next;
            std::optional<StoreError> failure;
            for (int done = 0; done < submitted; ++done) {
                io_uring_cqe* cqe = nullptr;
                int waited;
                do {
                    waited = io_uring_wait_cqe(&ring, &cqe);
                } while (waited == -EINTR);
                if (waited < 0) return base::fail(io_error(opened[next].first, -waited));
                const std::uint64_t which = io_uring_cqe_get_data64(cqe);
                if (cqe->res < 0 && !failure && which < opened.size())
                    failure = io_error(opened[which].first, -cqe->res);
                io_uring_cqe_seen(&ring, cqe);
            }
            if (failure) return base::fail(std::move(*failure));
            next += static_cast<std::size_t>(submitted);
            if (!took_all) break;
        }
    }
    for (; next < opened.size(); ++next) {
        int rc;
        do {
            rc = ::fsync(opened[next].second);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) return base::fail(io_error(opened[next].first, errno));
    }
    return {};
}

// Opens every folder of `folders` and syncs them together.
Status sync_folders_together(const std::set<fs::path>& folders) {
    std::vector<UniqueFd> held;
    std::vector<std::pair<fs::path, int>> opened;
    held.reserve(folders.size());
    for (const fs::path& folder : folders) {
        UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!fd) return base::fail(io_error(folder, errno));
        opened.emplace_back(folder, fd.get());
        held.push_back(std::move(fd));
    }
    return sync_together(opened);
}

}  // namespace

// The partial file of `path` in the store's temporary folder, written.
Result<files::PartialFile> Store::write_partial(const fs::path& path, std::span<const std::uint8_t> bytes) const {
    const fs::path temporary =
        root_ / "temporary" / fmt::format("{}-{}", ::getpid(), temporary_writes.fetch_add(1));
    auto file = files::PartialFile::create(path, temporary, {.name = files::PartialName::exclusive});
    if (!file) return base::fail(partial_file_failure(path, temporary, file.error()));
    if (auto written = file->write(std::as_bytes(bytes)); !written)
        return base::fail(partial_file_failure(path, temporary, written.error()));
    if (auto timed = detail::set_modification_time(file->fd(), clock_->now()); !timed)
        return base::fail(StoreError{StoreError::Io{temporary, timed.error()}});
    return std::move(*file);
}

Status Store::write_through_temporary(const fs::path& path,
                                      std::span<const std::uint8_t> bytes) const {
    auto file = MORVALET_TRY(write_partial(path, bytes));
    if (auto committed = durable_ ? file.commit() : file.commit_unsynced(); !committed)
        return base::fail(partial_file_failure(path, file.partial(), committed.error()));
    return {};
}

// An object already in place with these bytes gets a new modification time,
// so garbage collection sees it as young, and true; false when it is not.
//
// The time is set through the descriptor opened for reading: its owner may
// set it whatever the file's mode, so a read-only copy of one's own project
// is refreshed as any other. An object whose time cannot be set at all
// (another user's, or on a disk mounted read-only) is kept as it is, since
// its bytes are the right ones and nothing needs writing: its age then goes
// on counting from its own time, and once the save's reference names the
// file it belongs to, that reference keeps it whatever its age.
Result<bool> Store::refresh_if_in_place(const fs::path& path, std::span<const std::uint8_t> bytes) const {
    auto existing = detail::open_regular_for_reading(path);
    if (!existing || existing->size != bytes.size()) return false;
    auto content = detail::read_to_end(existing->fd.get(), existing->size);
    if (!content || content->size() != bytes.size() ||
        (!bytes.empty() && std::memcmp(content->data(), bytes.data(), bytes.size()) != 0))
        return false;
    if (auto timed = detail::set_modification_time(existing->fd.get(), clock_->now()); !timed) {
        const IoFailure& failure = timed.error();
        const bool not_ours = failure.kind == IoFailure::Kind::os &&
                              (failure.code == EPERM || failure.code == EACCES || failure.code == EROFS);
        if (!not_ours) return base::fail(StoreError{StoreError::Io{path, failure}});
    }
    return true;
}

Status Store::write_object(const fs::path& path, std::span<const std::uint8_t> bytes) const {
    if (MORVALET_TRY(refresh_if_in_place(path, bytes))) return {};
    const fs::path folder = path.parent_path();
    if (!durable_) {
        std::error_code failed;
        fs::create_directories(folder, failed);
        if (failed) return base::fail(io_error(folder, failed.value()));
    } else if (auto made = detail::create_folders(folder); !made) {
        return base::fail(StoreError{StoreError::Io{folder, made.error()}});
    }
    return write_through_temporary(path, bytes);
}

namespace {

// The chunks of one file on their way into the store. Each is written to its
// partial file and its sync handed to the kernel at once (from a file's
// second chunk on), through a submission ring, so that the syncs of many
// chunks run together (the file system commits them as one) while cutting
// and hashing go on. A chunk is renamed into place only once its sync is
// done, when `in_flight` later chunks are on their way or at the end: a chunk
// under its own name is always on the disk, as with any object. The folders
// the chunks went into, and the one the new fan-out folders went into, are
// synced together once, before the chunk list is written. Where the kernel
// has no such rings each chunk is synced as it is renamed.
class ChunkWrites {
public:
    static constexpr unsigned in_flight = 32;

    // A store that is not durable syncs nothing (Store::open_scratch).
    explicit ChunkWrites(bool durable) : durable_(durable) {}
    ~ChunkWrites() {
        if (ring_made_) io_uring_queue_exit(&ring_);
    }
    ChunkWrites(const ChunkWrites&) = delete;
    ChunkWrites& operator=(const ChunkWrites&) = delete;

    // The fan-out folder of `path`, made if missing.
    Status make_folder(const fs::path& path) {
        const fs::path folder = path.parent_path();
        if (::mkdir(folder.c_str(), 0777) == 0) {
            folders_.insert(folder.parent_path());
            return {};
        }
        if (errno == EEXIST) return {};
        if (auto made = detail::create_folders(folder); !made)
            return base::fail(StoreError{StoreError::Io{folder, made.error()}});
        return {};
    }

    Status add(files::PartialFile file, fs::path path) {
        if (!durable_) {
            if (auto committed = file.commit_unsynced(); !committed)
                return base::fail(partial_file_failure(path, file.partial(), committed.error()));
            return {};
        }
        pending_.push_back({std::move(file), std::move(path), next_++});
        // A file of one chunk gains nothing from a ring: it is made with the
        // second chunk, which then hands over the first one's sync too. A
        // sync the ring does not take is done by the rename's commit.
        if (!ring_tried_ && pending_.size() >= 2) {
            ring_tried_ = true;
            ring_made_ = io_uring_queue_init(2 * in_flight, &ring_, 0) == 0;
        }
        if (ring_made_)
            for (Pending& p : pending_) {
                if (p.offered) continue;
                p.offered = true;
                io_uring_sqe* sqe = io_uring_get_sqe(&ring_);
                if (sqe == nullptr) continue;
                io_uring_prep_fsync(sqe, p.file.fd(), 0);
                io_uring_sqe_set_data64(sqe, p.number);
                if (io_uring_submit(&ring_) == 1) p.waiting = true;
            }
        if (pending_.size() > in_flight) return commit_oldest();
        return {};
    }

    // Every chunk in place and every folder they went into synced.
    Status finish() {
        while (!pending_.empty()) MORVALET_CHECK(commit_oldest());
        if (!durable_) return {};
        return sync_folders_together(folders_);
    }

private:
    struct Pending {
        files::PartialFile file;
        fs::path path;
        std::uint64_t number;
        bool offered = false;  // handed to the ring, or tried
        bool waiting = false;  // its sync is in the ring and not yet done
        bool synced = false;   // the ring synced it, and nothing was written since
        int result = 0;
    };

    Result<std::pair<std::uint64_t, int>> next_completion() {
        io_uring_cqe* cqe = nullptr;
        int waited;
        do {
            waited = io_uring_wait_cqe(&ring_, &cqe);
        } while (waited == -EINTR);
        if (waited < 0) return base::fail(io_error(fs::path(), -waited));
        const std::pair<std::uint64_t, int> done{io_uring_cqe_get_data64(cqe), cqe->res};
        io_uring_cqe_seen(&ring_, cqe);
        return done;
    }

    Status commit_oldest() {
        while (pending_.front().waiting) {
            const auto [number, result] = MORVALET_TRY(next_completion());
            for (Pending& p : pending_)
                if (p.number == number) {
                    p.waiting = false;
                    p.synced = result >= 0;
                    p.result = result;
                }
        }
        Pending oldest = std::move(pending_.front());
        pending_.pop_front();
        if (oldest.result < 0) return base::fail(io_error(oldest.file.partial(), -oldest.result));
        // Where the ring synced it, nothing was written to it since, and a
        // second sync would only make the disk flush its cache once more,
        // here, while nothing else goes on.
        if (auto committed = oldest.synced ? oldest.file.commit_unsynced() : oldest.file.commit_leaving_folder();
            !committed)
            return base::fail(partial_file_failure(oldest.path, oldest.file.partial(), committed.error()));
        folders_.insert(oldest.path.parent_path());
        return {};
    }

    bool durable_;
    io_uring ring_{};
    bool ring_tried_ = false, ring_made_ = false;
    std::uint64_t next_ = 0;
    std::deque<Pending> pending_;
    std::set<fs::path> folders_;
};

// Work on the cut chunks done in the order they were cut, on a thread of its
// own once started, so that the steps of storing a file (cutting, hashing
// each chunk, writing it, hashing the whole file) go on together, each on a
// processor of its own where one is free. The chunks' bytes stay where the
// cutting thread put them until `wait` says the work on them is done. Before
// `start`, or when no thread can be had, the work is done at once.
template <class Item>
class InOrder {
public:
    using Work = std::function<Status(const Item&)>;

    InOrder(const char* name, Work work) : name_(name), work_(std::move(work)) {}
    ~InOrder() {
        if (!thread_.joinable()) return;
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    InOrder(const InOrder&) = delete;
    InOrder& operator=(const InOrder&) = delete;

    // Tried once: the threads that hand work over read whether it runs.
    void start() {
        if (std::exchange(tried_, true) || failed()) return;
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            // The work goes on at once, on the thread that hands it over.
        }
    }

    // Hands over one item; false once the work on some item has failed.
    bool add(const Item& item) {
        if (!thread_.joinable()) {
            if (failed()) return false;
            auto done = work_(item);
            const std::lock_guard lock(mutex_);
            if (!done && !failure_) failure_ = std::move(done.error());
            return !failure_;
        }
        const std::lock_guard lock(mutex_);
        if (failure_) return false;
        queue_.push_back(item);
        wake_.notify_one();
        return true;
    }

    bool failed() {
        const std::lock_guard lock(mutex_);
        return failure_.has_value();
    }

    // Waits until the work on every item handed over is done; the first
    // failure, if any.
    Status wait() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
        if (failure_) return base::fail(*failure_);
        return {};
    }

private:
    void run() {
        base::name_this_thread(name_);
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            const Item item = queue_.front();
            queue_.pop_front();
            if (!failure_) {
                busy_ = true;
                lock.unlock();
                auto done = work_(item);
                lock.lock();
                busy_ = false;
                if (!done) failure_ = std::move(done.error());
            }
            if (queue_.empty()) idle_.notify_all();
        }
    }

    const char* name_;
    Work work_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Item> queue_;
    bool tried_ = false, busy_ = false, stopping_ = false;
    std::optional<StoreError> failure_;
    std::thread thread_;
};

struct HashedChunk {
    std::span<const std::uint8_t> bytes;
    std::size_t number = 0;   // its place among the file's chunks
    units::ContentHash hash;  // once hashed
};

}  // namespace

template <class OnSourceFailure>
Result<units::ContentHash> Store::cut_and_write(ByteSource& source,
                                                OnSourceFailure on_source_failure) const {
    // One buffer of at most four times the maximum chunk size: memory does
    // not grow with the file, and refilling it gives the cuts of the file
    // held whole. The cut chunks are read where they lie, and what is left is
    // moved to the front only when less than a whole window fits behind it,
    // so each byte moves at most about once. The threads must be done with
    // the chunks before the bytes move, and so they wait for each other only
    // once every few chunks. The buffer is never cleared, and starts small:
    // a source with more than that gets the largest buffer at once, so its
    // bytes are copied to grow it only once, and only the pages the source
    // fills are touched.
    constexpr std::size_t largest_buffer = 4 * store_max_chunk_size;
    constexpr std::size_t first_buffer = std::size_t{1} << 16;
    std::unique_ptr<std::uint8_t[]> held_buffer = std::make_unique_for_overwrite<std::uint8_t[]>(first_buffer);
    std::span<std::uint8_t> buffer(held_buffer.get(), first_buffer);
    std::size_t begin = 0, filled = 0;
    bool source_ended = false;
    ChunkList list;
    std::size_t chunks_cut = 0;
    blake3::Hasher whole_file;
    // Copying a chunk into the page cache is the slowest step, so two
    // writers take the chunks in turn: chunk n goes to writer n % 2, and is
    // the (n / 2)th it puts in place.
    ChunkWrites writes[2]{ChunkWrites(durable_), ChunkWrites(durable_)};
    std::vector<ChunkEntry> written[2];
    const auto write_chunk = [&](std::size_t writer, const HashedChunk& chunk) -> Status {
        const fs::path path = chunk_path(chunk.hash);
        if (!MORVALET_TRY(refresh_if_in_place(path, chunk.bytes))) {
            MORVALET_CHECK(writes[writer].make_folder(path));
            MORVALET_CHECK(writes[writer].add(MORVALET_TRY(write_partial(path, chunk.bytes)), path));
        }
        written[writer].push_back(ChunkEntry{chunk.hash, chunk.bytes.size()});
        return {};
    };
    // Declared after what they work on, so that their threads end first;
    // each hands on to the ones before it.
    InOrder<HashedChunk> chunk_writers[2]{
        InOrder<HashedChunk>("store writing", [&](const HashedChunk& chunk) { return write_chunk(0, chunk); }),
        InOrder<HashedChunk>("store writing", [&](const HashedChunk& chunk) { return write_chunk(1, chunk); })};
    InOrder<HashedChunk> chunk_hasher("store hashing", [&](HashedChunk chunk) {
        chunk.hash = content_hash(blake3::hash(chunk.bytes));
        (void)chunk_writers[chunk.number % 2].add(chunk);
        return Status{};
    });
    InOrder<std::span<const std::uint8_t>> file_hasher("store file hash", [&](std::span<const std::uint8_t> chunk) {
        whole_file.update(chunk);
        return Status{};
    });
    const auto all_done = [&]() -> Status {
        (void)chunk_hasher.wait();
        (void)file_hasher.wait();
        const Status first = chunk_writers[0].wait();
        const Status second = chunk_writers[1].wait();
        return first ? second : first;
    };
    const auto finish_writes = [&]() -> Status {
        const Status first = writes[0].finish();
        const Status second = writes[1].finish();
        return first ? second : first;
    };

    for (;;) {
        while (!source_ended && filled - begin < store_max_chunk_size) {
            if (filled == buffer.size()) {
                MORVALET_CHECK(all_done());
                if (buffer.size() < largest_buffer) {
                    auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(largest_buffer);
                    std::memcpy(larger.get(), buffer.data() + begin, filled - begin);
                    held_buffer = std::move(larger);
                    buffer = std::span<std::uint8_t>(held_buffer.get(), largest_buffer);
                } else {
                    std::memmove(buffer.data(), buffer.data() + begin, filled - begin);
                }
                filled -= begin;
                begin = 0;
            }
            const std::size_t room = buffer.size() - filled;
            auto n = source.read(buffer.subspan(filled));
            if (n && *n > room)
                n = base::fail(io_failure(IoFailure::Kind::other,
                                          "the source gave more bytes than asked for"));
            if (!n) {
                // The chunks cut before the failure stay, so that trying
                // again finds them in place.
                if (all_done()) (void)finish_writes();
                return base::fail(on_source_failure(std::move(n.error())));
            }
            if (*n == 0)
                source_ended = true;
            else
                filled += *n;
        }
        if (filled == begin) break;
        // A file longer than one window is worth the threads.
        if (!source_ended) {
            for (auto& writer : chunk_writers) writer.start();
            chunk_hasher.start();
            file_hasher.start();
        }

        const std::span<const std::uint8_t> window(buffer.data() + begin, filled - begin);
        const std::size_t cut = fastcdc::find_cut(window);
        const std::span<const std::uint8_t> chunk = window.first(cut);
        if (chunk_writers[0].failed() || chunk_writers[1].failed()) break;
        (void)chunk_hasher.add(HashedChunk{chunk, chunks_cut++, {}});
        (void)file_hasher.add(chunk);
        list.length += cut;
        begin += cut;
    }
    MORVALET_CHECK(all_done());
    MORVALET_CHECK(finish_writes());
    for (std::size_t n = 0; n < chunks_cut; ++n) list.chunks.push_back(written[n % 2][n / 2]);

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

Status Store::write_files(std::span<const std::span<const std::uint8_t>> files,
                          std::vector<units::ContentHash>& hashes) const {
    if (!durable_) {
        for (const auto bytes : files) hashes.push_back(MORVALET_TRY(write_bytes(bytes)));
        return {};
    }
    const auto held = MORVALET_TRY(take_writer_hold(*this));
    // A bounded number of files at a time, so that the open partial files
    // stay well below the descriptor limit.
    constexpr std::size_t files_at_once = 64;
    struct Placed {
        files::PartialFile file;
        fs::path path;
    };
    // The fan-out folder of `path`, made when missing; a new one's parent
    // must be synced with the others.
    const auto make_folder = [](const fs::path& path, std::set<fs::path>& to_sync) -> Status {
        const fs::path folder = path.parent_path();
        to_sync.insert(folder);
        if (::mkdir(folder.c_str(), 0777) == 0) {
            to_sync.insert(folder.parent_path());
            return {};
        }
        if (errno == EEXIST) return {};
        if (auto made = detail::create_folders(folder); !made)
            return base::fail(StoreError{StoreError::Io{folder, made.error()}});
        return {};
    };
    const auto put_in_place = [](std::vector<Placed>& placed, const std::set<fs::path>& folders) -> Status {
        for (Placed& p : placed)
            if (auto committed = p.file.commit_unsynced(); !committed)
                return base::fail(partial_file_failure(p.path, p.file.partial(), committed.error()));
        return sync_folders_together(folders);
    };
    for (std::size_t first = 0; first < files.size(); first += files_at_once) {
        std::vector<Placed> chunks, lists;
        std::set<fs::path> chunk_folders, list_folders;
        std::vector<units::ContentHash> round;
        for (const auto bytes : files.subspan(first, std::min(files_at_once, files.size() - first))) {
            ChunkList list;
            list.file = content_hash(blake3::hash(bytes));
            list.length = bytes.size();
            for (std::span<const std::uint8_t> rest = bytes; !rest.empty();) {
                const std::span<const std::uint8_t> chunk = rest.first(fastcdc::find_cut(rest));
                rest = rest.subspan(chunk.size());
                const units::ContentHash hash = content_hash(blake3::hash(chunk));
                list.chunks.push_back(ChunkEntry{hash, chunk.size()});
                const fs::path path = chunk_path(hash);
                if (MORVALET_TRY(refresh_if_in_place(path, chunk))) continue;
                MORVALET_CHECK(make_folder(path, chunk_folders));
                chunks.push_back({MORVALET_TRY(write_partial(path, chunk)), path});
            }
            const std::string text = format_chunk_list(list);
            const fs::path path = chunk_list_path(list.file);
            round.push_back(list.file);
            if (MORVALET_TRY(refresh_if_in_place(path, text_bytes(text)))) continue;
            MORVALET_CHECK(make_folder(path, list_folders));
            lists.push_back({MORVALET_TRY(write_partial(path, text_bytes(text))), path});
        }
        std::vector<std::pair<fs::path, int>> written;
        for (const auto* placed : {&chunks, &lists})
            for (const Placed& p : *placed) written.emplace_back(p.file.partial(), p.file.fd());
        MORVALET_CHECK(sync_together(written));
        MORVALET_CHECK(put_in_place(chunks, chunk_folders));
        MORVALET_CHECK(put_in_place(lists, list_folders));
        hashes.insert(hashes.end(), round.begin(), round.end());
    }
    return {};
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
