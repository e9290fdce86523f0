#include "storage/file_batch_reader.hpp"

#include <fcntl.h>
#include <liburing.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/panic.hpp"
#include "platform/blake3/blake3.hpp"

namespace morvalet::store {

namespace file_batch_reading {

// Files handed to the kernel together; each takes six requests.
constexpr unsigned group_files = 32;
enum Request : unsigned { open_list, read_list, close_list, open_chunk, read_chunk, close_chunk, request_count };
// A one-chunk file's list is three header lines and one chunk line, under
// 250 bytes; a list that fills this room is read the careful way.
constexpr std::size_t list_room = 1024;
// Room for the one chunk of a small file and at least a byte more, so a read
// that comes back short shows where the chunk file ends. Larger files are
// read the careful way; a history segment of 256 hashes (some 17 KB) is
// one, and twice the room measured no faster with eight readers.
constexpr std::size_t chunk_room = 16384;
constexpr int not_back = INT_MIN;

// The list the store writes for a file of one chunk, `digits` being the
// file's hash, which is also its chunk's; made in `text`, whose room is kept.
std::string_view one_chunk_list(std::string_view digits, std::size_t length, std::string& text) {
    char number[24];
    const auto end = std::to_chars(number, number + sizeof number, length).ptr;
    const std::string_view decimal(number, static_cast<std::size_t>(end - number));
    text.assign(chunk_list_header).append("\nfile ").append(digits).append("\nlength ").append(decimal);
    text.append("\nchunk ").append(digits).append(" ").append(decimal).append("\n");
    return text;
}

}  // namespace file_batch_reading

struct FileBatchReader::Kernel {
    io_uring ring{};
    bool ring_made = false;
    base::UniqueFd list_folder, chunk_folder;
    std::unique_ptr<std::uint8_t[]> lists, chunks;
    std::array<std::string, file_batch_reading::group_files> names;  // "xx/<64 digits>"
    std::string expected_list;
    std::array<std::array<int, file_batch_reading::request_count>, file_batch_reading::group_files> results{};

    ~Kernel() {
        if (ring_made) io_uring_queue_exit(&ring);
    }
};

FileBatchReader::FileBatchReader(Store store, std::uint64_t most) : store_(std::move(store)), most_(most) {
    using namespace file_batch_reading;
    auto kernel = std::make_unique<Kernel>();
    // The fan-out folders are named relative to these, so the kernel walks
    // two names per file instead of the whole path from the root.
    kernel->list_folder.reset(::open((store_.root() / "chunk-lists").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    kernel->chunk_folder.reset(::open((store_.root() / "chunks").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!kernel->list_folder || !kernel->chunk_folder) return;
    // Where the kernel has no such rings (or refuses them to this process),
    // every file is read the careful way, one call at a time.
    io_uring_params params{};
    params.flags = IORING_SETUP_SUBMIT_ALL;
    if (io_uring_queue_init_params(group_files * request_count, &kernel->ring, &params) < 0) {
        params = {};
        if (io_uring_queue_init_params(group_files * request_count, &kernel->ring, &params) < 0) return;
    }
    kernel->ring_made = true;
    // Opened files go into the ring's own table, two places per file.
    if (io_uring_register_files_sparse(&kernel->ring, 2 * group_files) < 0) return;
    kernel->lists.reset(new std::uint8_t[group_files * list_room]);
    kernel->chunks.reset(new std::uint8_t[group_files * chunk_room]);
    kernel_ = std::move(kernel);
}

FileBatchReader::~FileBatchReader() = default;

namespace {

// Hands `take` what the careful read of one file gave.
void take_read(const FileBatchReader::Take& take, std::size_t at, const Result<std::vector<std::uint8_t>>& read) {
    if (read) {
        take(at, std::span<const std::uint8_t>(*read));
    } else {
        take(at, base::fail(read.error()));
    }
}

}  // namespace

std::vector<Result<std::vector<std::uint8_t>>> FileBatchReader::read(std::span<const units::ContentHash> files) {
    std::vector<Result<std::vector<std::uint8_t>>> out;
    out.reserve(files.size());
    read_each(files, [&](std::size_t, Result<std::span<const std::uint8_t>> bytes) {
        if (bytes) {
            out.emplace_back(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
        } else {
            out.emplace_back(base::fail(std::move(bytes).error()));
        }
    });
    return out;
}

void FileBatchReader::read_each(std::span<const units::ContentHash> files, const Take& take) {
    using file_batch_reading::group_files;
    for (std::size_t start = 0; start < files.size(); start += group_files) {
        const auto group = files.subspan(start, std::min<std::size_t>(group_files, files.size() - start));
        if (kernel_) {
            read_group(group, start, take);
        } else {
            for (std::size_t i = 0; i < group.size(); ++i) take_read(take, start + i, store_.read_file(group[i], most_));
        }
    }
}

void FileBatchReader::read_group(std::span<const units::ContentHash> group, std::size_t first, const Take& take) {
    using namespace file_batch_reading;
    Kernel& k = *kernel_;
    const auto files = static_cast<unsigned>(group.size());
    unsigned prepared = 0;
    // Each file: open its chunk list, read it, close it; open the chunk named
    // like the file (a one-chunk file's only chunk is the whole file), read
    // it, close it. A read is linked to its open, and each close runs after
    // its read whatever the read gave, so no place of the table stays taken.
    const auto add = [&](unsigned file, Request request) {
        io_uring_sqe* sqe = io_uring_get_sqe(&k.ring);
        if (!sqe) base::panic("the file ring has no room for one group");
        io_uring_sqe_set_data64(sqe, file * request_count + request);
        ++prepared;
        return sqe;
    };
    for (unsigned i = 0; i < files; ++i) {
        k.results[i].fill(not_back);
        const std::string digits = units::content_hash_to_hex(group[i]);
        k.names[i].assign(digits, 0, 2).append("/").append(digits);
        const auto read_one = [&](int folder, unsigned slot, std::uint8_t* room, std::size_t size, Request first) {
            // Opened without blocking, so a planted pipe cannot hold the
            // read up; what it gives is checked like any chunk list or chunk.
            io_uring_sqe* sqe = add(i, first);
            io_uring_prep_openat_direct(sqe, folder, k.names[i].c_str(), O_RDONLY | O_NONBLOCK, 0, slot);
            sqe->flags |= IOSQE_IO_LINK;
            sqe = add(i, static_cast<Request>(first + 1));
            io_uring_prep_read(sqe, static_cast<int>(slot), room, static_cast<unsigned>(size), 0);
            sqe->flags |= IOSQE_FIXED_FILE | IOSQE_IO_HARDLINK;
            io_uring_prep_close_direct(add(i, static_cast<Request>(first + 2)), slot);
        };
        read_one(k.list_folder.get(), 2 * i, k.lists.get() + i * list_room, list_room, open_list);
        read_one(k.chunk_folder.get(), 2 * i + 1, k.chunks.get() + i * chunk_room, chunk_room, open_chunk);
    }

    unsigned submitted = 0;
    while (submitted < prepared) {
        const int n = io_uring_submit(&k.ring);
        if (n > 0) {
            submitted += static_cast<unsigned>(n);
        } else if (n != -EINTR) {
            break;
        }
    }
    for (unsigned seen = 0; seen < submitted;) {
        io_uring_cqe* cqe = nullptr;
        const int waited = io_uring_wait_cqe(&k.ring, &cqe);
        if (waited == -EINTR || waited == -EAGAIN) continue;
        // Requests in flight write into this reader's rooms: it cannot go on
        // without them, nor let them go.
        if (waited < 0) base::panic("the file ring stopped with requests in flight");
        const std::uint64_t tag = io_uring_cqe_get_data64(cqe);
        if (tag < std::uint64_t{files} * request_count) k.results[tag / request_count][tag % request_count] = cqe->res;
        io_uring_cqe_seen(&k.ring, cqe);
        ++seen;
    }
    for (unsigned i = 0; i < files; ++i) {
        const units::ContentHash& file = group[i];
        const auto& r = k.results[i];
        const auto taken = [&]() -> std::optional<std::span<const std::uint8_t>> {
            if (r[open_list] < 0 || r[read_list] <= 0 || static_cast<std::size_t>(r[read_list]) >= list_room ||
                r[open_chunk] < 0 || r[read_chunk] <= 0)
                return std::nullopt;
            // A read short of the room ended at the chunk file's end, so the
            // chunk is exactly this long.
            const auto length = static_cast<std::size_t>(r[read_chunk]);
            if (length >= chunk_room || length > most_) return std::nullopt;
            const std::string_view text(reinterpret_cast<const char*>(k.lists.get() + i * list_room),
                                        static_cast<std::size_t>(r[read_list]));
            // The store writes a one-chunk file's list in one form only, so
            // that form, made for this file and this length, is compared
            // whole: equal, it says what parsing it would (one chunk, named
            // like the file, as long as the chunk file). Any other text,
            // sound or not, is read the careful way.
            if (text != one_chunk_list(std::string_view(k.names[i]).substr(3), length, k.expected_list))
                return std::nullopt;
            const std::uint8_t* bytes = k.chunks.get() + i * chunk_room;
            units::ContentHash actual;
            actual.bytes = blake3::hash(bytes, length);
            if (actual != file) return std::nullopt;
            return std::span<const std::uint8_t>(bytes, length);
        }();
        // Anything unusual, damage included, is read again the careful way,
        // which gives the error the store gives for it.
        if (taken) {
            take(first + i, *taken);
        } else {
            take_read(take, first + i, store_.read_file(file, most_));
        }
    }
    // What the kernel did not take stays queued in the ring, and a later
    // group would hand it in; nothing is in flight now, so the ring goes and
    // later files are read the careful way.
    if (submitted < prepared) kernel_.reset();
}

}  // namespace morvalet::store
