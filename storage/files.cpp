/*
 * Wraps the few system calls the store makes so that each gives a result instead of setting
 * `errno`. Failures from the OS, and from the platform's file writer, are turned into
 * `IoFailure`s. Reading runs through two steps. `open_regular_for_reading` hands back a descriptor
 * and its size taken at open. `read_to_end` or `read_exactly_into` then fill a vector through the
 * shared `fill` loop. `read_whole_file` chains the two, using the size taken at open only as a
 * first guess.
 */
#include "storage/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <system_error>

#include "platform/files/whole_file_writer.hpp"

namespace morvalet::store::detail {

base::Result<OpenedFile, IoFailure> open_regular_for_reading(const std::filesystem::path& path) {
    // O_NONBLOCK keeps the open of a planted FIFO from waiting for a writer.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) return base::fail(io_failure_from_errno(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return base::fail(io_failure_from_errno(errno));
    // A folder is told apart by its own errno, so callers see EISDIR rather than the generic
    // refusal below.
    if (S_ISDIR(st.st_mode)) return base::fail(io_failure_from_errno(EISDIR));
    if (!S_ISREG(st.st_mode))
        return base::fail(io_failure(IoFailure::Kind::other, "not a regular file"));
    // The size is as `fstat` saw it at open; a file that changes afterwards can hold more or fewer
    // bytes than this.
    return OpenedFile{std::move(fd), static_cast<std::uint64_t>(st.st_size)};
}

namespace {

// Reads into `bytes` from `filled` on until it is full or the file ends;
// gives how far it is filled.
base::Result<std::size_t, IoFailure> fill(int fd, std::vector<std::uint8_t>& bytes, std::size_t filled) {
    // A short read is not an error here: it just leaves `filled` below the vector's size, which is
    // how callers see the end of the file.
    while (filled < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            return base::fail(io_failure_from_errno(errno));
        }
        // A read of zero bytes is the end of the file; the bytes past `filled` keep whatever the
        // vector held.
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    return filled;
}

}  // namespace

base::Result<std::vector<std::uint8_t>, IoFailure> read_to_end(int fd, std::uint64_t size_hint, std::uint64_t most) {
    std::vector<std::uint8_t> bytes;
    // Never room for more than one byte past `most`: that byte tells a file
    // that is too long.
    const std::uint64_t room = most == std::numeric_limits<std::uint64_t>::max() ? most : most + 1;
    // One byte of room past the hint shows the end without a second pass.
    bytes.resize(static_cast<std::size_t>(std::min(size_hint, room - 1) + 1));
    std::size_t filled = 0;
    for (;;) {
        filled = MORVALET_TRY(fill(fd, bytes, filled));
        // The loop stops once the file ended short of the buffer, or once the buffer has reached
        // `room`; otherwise it doubles the buffer, capped at `room`.
        if (filled < bytes.size() || bytes.size() >= room) break;
        bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size() * 2, room)));
    }
    bytes.resize(filled);
    return bytes;
}

base::Result<std::vector<std::uint8_t>, IoFailure> read_exactly(int fd, std::size_t length) {
    std::vector<std::uint8_t> bytes;
    MORVALET_CHECK(read_exactly_into(fd, length, bytes));
    return bytes;
}

base::Status<IoFailure> read_exactly_into(int fd, std::size_t length, std::vector<std::uint8_t>& bytes) {
    bytes.resize(length);
    // Sized first to `length` so that `fill` reads no more than that, then cut back to what the
    // file actually held.
    bytes.resize(MORVALET_TRY(fill(fd, bytes, 0)));
    return {};
}

base::Result<std::vector<std::uint8_t>, IoFailure> read_whole_file(
    const std::filesystem::path& path) {
    auto file = MORVALET_TRY(open_regular_for_reading(path));
    return read_to_end(file.fd.get(), file.size);
}

bool is_not_found(const IoFailure& failure) {
    // Only an OS failure with ENOENT counts; "not a regular file" and other failures do not.
    return failure.kind == IoFailure::Kind::os && failure.code == ENOENT;
}

IoFailure io_failure_from_file_error(const files::FileError& error) {
    switch (error.kind) {
        case files::FileError::Kind::os: return io_failure_from_errno(error.code);
        case files::FileError::Kind::write_zero:
            return io_failure(IoFailure::Kind::write_zero, files::describe(error));
        // A NUL in the path has no errno, so it falls through to an `other` failure that carries
        // its description.
        case files::FileError::Kind::nul_in_path: break;
    }
    return io_failure(IoFailure::Kind::other, files::describe(error));
}

base::Status<IoFailure> write_all(int fd, std::span<const std::uint8_t> bytes) {
    if (auto written = files::write_all(fd, std::as_bytes(bytes)); !written)
        return base::fail(io_failure_from_file_error(written.error()));
    return {};
}

base::Status<IoFailure> set_modification_time(int fd, WallTime time) {
    const timespec times[2] = {
        {0, UTIME_OMIT},
        {static_cast<time_t>(time.seconds), static_cast<long>(time.nanoseconds)},
    };
    if (::futimens(fd, times) != 0) return base::fail(io_failure_from_errno(errno));
    return {};
}

base::Status<IoFailure> create_folders(const std::filesystem::path& path) {
    if (auto made = files::create_folders(path); !made)
        return base::fail(io_failure_from_file_error(made.error()));
    return {};
}

}  // namespace morvalet::store::detail
