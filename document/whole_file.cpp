/*
 * Reads small files whole under a byte cap and writes files whole through a sibling that is
 * renamed over the target, turning the platform writer's errors into the project folder's I/O
 * errors. Both read functions share one template that opens without blocking, checks the file type
 * and size before reading anything, and checks the cap again as bytes arrive.
 * write_file_atomically always streams into the fixed ".partial" sibling, while
 * write_contended_file names its partial by process id and a per-process counter. set_aside_file
 * renames an unusable file to its ".damaged" sibling and reports the outcome as text rather than
 * as an error.
 */
#include "document/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/files/whole_file_writer.hpp"
#include "platform/paths/path.hpp"

namespace morvalet::document {
namespace {

// Owns one descriptor and closes it when the scope ends, so every early return in read_whole_into
// releases it; a negative descriptor from a failed open is never closed. Copying is deleted so no
// two owners close the same descriptor.
class ClosingFd {
public:
    explicit ClosingFd(int fd) : fd_(fd) {}
    ~ClosingFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    ClosingFd(const ClosingFd&) = delete;
    ClosingFd& operator=(const ClosingFd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

// OS errors keep their errno; a write that made no progress becomes WriteZero with the writer's
// own description; the NUL case falls out of the switch to the shared NUL-in-path error.
IoError io_error_from_file_error(const files::FileError& error) {
    switch (error.kind) {
        case files::FileError::Kind::os: return io_error_from_errno(error.code);
        case files::FileError::Kind::write_zero: return io_error(IoKind::WriteZero, files::describe(error));
        case files::FileError::Kind::nul_in_path: break;
    }
    return nul_in_path_error();
}

std::filesystem::path partial_path(const std::filesystem::path& target) { return files::partial_path(target); }

std::filesystem::path damaged_path(const std::filesystem::path& target) {
    return paths::sibling_with_suffix(target.native(), ".damaged");
}

namespace whole_file {

// Read into a text or into bytes, so a large file is held once.
template <class Bytes>
base::Result<Bytes, IoError> read_whole_into(const std::filesystem::path& path, std::size_t max_bytes) {
    // Checked before open because c_str stops at the first NUL and would open a shorter, different
    // path.
    if (paths::holds_nul(path.native())) return base::fail(nul_in_path_error());
    // O_NONBLOCK keeps the open of a FIFO planted in a folder from elsewhere
    // from waiting for a writer; only a regular file is read at all.
    const ClosingFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) return base::fail(io_error_from_errno(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return base::fail(io_error_from_errno(errno));
    // A folder is reported as EISDIR, which callers can test by code, instead of the generic
    // not-regular message below.
    if (S_ISDIR(st.st_mode)) return base::fail(io_error_from_errno(EISDIR));
    if (!S_ISREG(st.st_mode)) return base::fail(io_error(IoKind::InvalidInput, "it is not a regular file"));
    const auto too_large = [&] {
        return base::fail(io_error(IoKind::InvalidInput, fmt::format("it is larger than {} bytes", max_bytes)));
    };
    // Decided from the size alone, before any read. The comparison is strict: a file of exactly
    // max_bytes passes.
    if (static_cast<std::uint64_t>(st.st_size) > max_bytes) return too_large();

    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        // The file may grow while it is read: the cap holds all the same.
        const std::size_t room = std::min(sizeof buffer, max_bytes - bytes.size() + 1);
        const ssize_t got = ::read(fd.get(), buffer, room);
        if (got < 0) {
            // A read interrupted by a signal is retried rather than reported.
            if (errno == EINTR) continue;
            return base::fail(io_error_from_errno(errno));
        }
        if (got == 0) break;
        // Keeps bytes.size() at or below max_bytes, so the subtraction computing room never wraps.
        if (bytes.size() + static_cast<std::size_t>(got) > max_bytes) return too_large();
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

}  // namespace whole_file

base::Result<std::string, IoError> read_whole_file(const std::filesystem::path& path, std::size_t max_bytes) {
    return whole_file::read_whole_into<std::string>(path, max_bytes);
}

base::Result<std::vector<std::uint8_t>, IoError> read_whole_file_bytes(const std::filesystem::path& path,
                                                                       std::size_t max_bytes) {
    return whole_file::read_whole_into<std::vector<std::uint8_t>>(path, max_bytes);
}

base::Status<IoError> write_file_atomically(const std::filesystem::path& target, std::string_view bytes) {
    if (auto written = files::write_file_whole(target, partial_path(target), bytes, {.create_folders = true});
        !written)
        return base::fail(io_error_from_file_error(written.error()));
    return {};
}

base::Result<bool, IoError> write_contended_file(const std::filesystem::path& target, std::string_view bytes,
                                                 ContendedWrite how) {
    // Shared by all threads of the process and atomic, so each call gets its own number; pid
    // 4242's third call for "a.json" uses "a.json.4242-2.partial".
    static std::atomic<std::uint64_t> writes{0};
    const std::filesystem::path partial =
        paths::sibling_with_suffix(target.native(), fmt::format(".{}-{}.partial", ::getpid(), writes.fetch_add(1)));
    const auto failed = [](const files::FileError& error) { return base::fail(io_error_from_file_error(error)); };
    auto file = files::PartialFile::create(target, partial, {.name = files::PartialName::exclusive,
                                                             .create_folders = true});
    if (!file) return failed(file.error());
    if (auto written = file->write(bytes); !written) return failed(written.error());
    // Replace puts the file over whatever stands at the target and always reports true.
    if (how == ContendedWrite::replace) {
        if (auto committed = file->commit(); !committed) return failed(committed.error());
        return true;
    }
    auto placed = file->commit_unless_present();
    if (!placed) return failed(placed.error());
    return *placed;
}

base::Status<IoError> rename_into_place(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (auto moved = files::rename_into_place(from, to); !moved)
        return base::fail(io_error_from_file_error(moved.error()));
    return {};
}
// Always returns text beginning with the reason; failures become part of the notice instead of an
// error result.
std::string set_aside_file(std::string_view reason, const std::filesystem::path& path) {
    const std::filesystem::path aside = damaged_path(path);
    std::string notice(reason);
    if (paths::holds_nul(path.native())) {
        return notice + "; the old file could not be set aside: " + nul_in_path_error().text;
    }
    // rename replaces an existing ".damaged" file, so only the latest set-aside copy is kept.
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        return notice + "; the old file could not be set aside: " + io_error_from_errno(errno).text;
    }
    return notice + "; the old file is kept as " + aside.native();
}

}  // namespace morvalet::document
