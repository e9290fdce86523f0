#include "document/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/paths/path.hpp"

namespace morvalet::document {
namespace {

int fsync_retrying(int fd) {
    int rc;
    do {
        rc = fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

std::optional<std::string> non_empty_parent(const std::filesystem::path& path) {
    auto parent = paths::parent(path.native());
    if (!parent || parent->empty()) return std::nullopt;
    return parent;
}

base::Status<IoError> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return base::fail(io_error_from_errno(errno));
        }
        if (written == 0) return base::fail(io_error(IoKind::WriteZero, "failed to write whole buffer"));
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

}  // namespace

std::filesystem::path partial_path(const std::filesystem::path& target) {
    return paths::sibling_with_suffix(target.native(), ".partial");
}

std::filesystem::path damaged_path(const std::filesystem::path& target) {
    return paths::sibling_with_suffix(target.native(), ".damaged");
}

base::Result<std::string, IoError> read_whole_file(const std::filesystem::path& path) {
    if (paths::holds_nul(path.native())) return base::fail(nul_in_path_error());
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return base::fail(io_error_from_errno(errno));
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            const IoError error = io_error_from_errno(errno);
            ::close(fd);
            return base::fail(error);
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

base::Status<IoError> write_file_atomically(const std::filesystem::path& target, std::string_view bytes) {
    if (paths::holds_nul(target.native())) return base::fail(nul_in_path_error());
    if (auto parent = non_empty_parent(target)) {
        std::error_code ec;
        std::filesystem::create_directories(*parent, ec);
        if (ec) return base::fail(io_error_from_errno(ec.value()));
    }
    const std::filesystem::path partial = partial_path(target);
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return base::fail(io_error_from_errno(errno));

    auto failed = [&](IoError error) -> base::Status<IoError> {
        ::close(fd);
        ::unlink(partial.c_str());
        return base::fail(std::move(error));
    };
    if (auto written = write_all(fd, bytes); !written) return failed(written.error());
    if (fsync_retrying(fd) != 0) return failed(io_error_from_errno(errno));
    if (::close(fd) != 0) {
        // The descriptor is gone either way; the data may not be.
        const IoError error = io_error_from_errno(errno);
        ::unlink(partial.c_str());
        return base::fail(error);
    }
    return rename_into_place(partial, target);
}

base::Status<IoError> rename_into_place(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (paths::holds_nul(from.native()) || paths::holds_nul(to.native())) return base::fail(nul_in_path_error());
    if (::rename(from.c_str(), to.c_str()) != 0) return base::fail(io_error_from_errno(errno));
    if (auto parent = non_empty_parent(to)) {
        const int fd = ::open(parent->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return base::fail(io_error_from_errno(errno));
        const int rc = fsync_retrying(fd);
        const int saved = errno;
        ::close(fd);
        if (rc != 0) return base::fail(io_error_from_errno(saved));
    }
    return {};
}

std::string set_aside_file(std::string_view reason, const std::filesystem::path& path) {
    const std::filesystem::path aside = damaged_path(path);
    std::string notice(reason);
    if (paths::holds_nul(path.native())) {
        return notice + "; the old file could not be set aside: " + nul_in_path_error().text;
    }
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        return notice + "; the old file could not be set aside: " + io_error_from_errno(errno).text;
    }
    return notice + "; the old file is kept as " + aside.native();
}

}  // namespace morvalet::document
