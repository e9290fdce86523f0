#include "storage/store_hold.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/blake3/blake3.hpp"
#include "platform/paths/application.hpp"
#include "storage/files.hpp"
#include "units/content_hash.hpp"

namespace morvalet::store {

namespace fs = std::filesystem;

namespace {

const char* non_empty_env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Makes `path` a folder of this user's alone, or says why it cannot be one.
// An existing folder is used only when it is a real folder (not a link) owned
// by this user; its mode is then narrowed to 0700.
base::Status<IoFailure> claim_private_folder(const fs::path& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return base::fail(io_failure_from_errno(errno));
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return base::fail(io_failure_from_errno(errno == ELOOP ? EACCES : errno));
    UniqueFd folder(fd);
    struct stat st {};
    if (::fstat(folder.get(), &st) != 0) return base::fail(io_failure_from_errno(errno));
    if (st.st_uid != ::geteuid()) return base::fail(io_failure_from_errno(EACCES));
    if ((st.st_mode & 077) != 0 && ::fchmod(folder.get(), 0700) != 0)
        return base::fail(io_failure_from_errno(errno));
    return {};
}

fs::path temporary_folder() {
    if (const char* tmp = non_empty_env("TMPDIR")) return tmp;
    return "/tmp";
}

// The user's cache folder, from XDG_CACHE_HOME, HOME or the password entry.
std::optional<fs::path> cache_folder() {
    if (const char* cache = non_empty_env("XDG_CACHE_HOME"); cache && cache[0] == '/')
        return fs::path(cache);
    if (const char* home = non_empty_env("HOME"); home && home[0] == '/')
        return fs::path(home) / ".cache";
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return fs::path(found->pw_dir) / ".cache";
    return std::nullopt;
}

}  // namespace

base::Result<fs::path, IoFailure> runtime_folder() {
    const std::string identifier(paths::application_identifier);
    if (const char* runtime = non_empty_env("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        return fs::path(runtime) / identifier;

    // Without a runtime folder, a folder in the shared temporary folder is
    // used only when it is this user's own; a name taken by another user
    // sends the holds to the user's cache folder instead, so nobody else can
    // redirect or block them.
    const fs::path in_temporary =
        temporary_folder() / (identifier + "-" + std::to_string(::geteuid()));
    const auto claimed = claim_private_folder(in_temporary);
    if (claimed) return in_temporary;
    const auto cache = cache_folder();
    if (!cache) return base::fail(claimed.error());
    MORVALET_CHECK(detail::create_folders(*cache));
    const fs::path in_cache = *cache / identifier;
    if (::mkdir(in_cache.c_str(), 0700) != 0 && errno != EEXIST)
        return base::fail(io_failure_from_errno(errno));
    const fs::path runtime = in_cache / "runtime";
    MORVALET_CHECK(claim_private_folder(runtime));
    return runtime;
}

base::Result<fs::path, IoFailure> holds_file_path(const fs::path& path, std::string_view prefix) {
    std::error_code ec;
    const fs::path canonical = fs::canonical(path, ec);
    if (ec) return base::fail(io_failure_from_errno(ec.value()));
    const blake3::Digest digest = blake3::hash(canonical.native());
    units::ContentHash hash;
    hash.bytes = digest;
    const fs::path base = MORVALET_TRY(runtime_folder());
    return base / "holds" / (std::string(prefix) + "-" + units::content_hash_to_hex(hash));
}

base::Result<UniqueFd, IoFailure> open_hold_file(const fs::path& path) {
    if (path.has_parent_path()) MORVALET_CHECK(detail::create_folders(path.parent_path()));
    // O_NOFOLLOW: a link planted in place of the hold file is refused, not
    // followed to some other file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return base::fail(io_failure_from_errno(errno));
    return UniqueFd(fd);
}

}  // namespace morvalet::store
