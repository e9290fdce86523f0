/*
 * Measures, empties and trims folders by walking them through directory file descriptors, with
 * openat and fstatat working relative to an already open parent. list_names takes a snapshot of a
 * directory's entries. tree_size and remove_contents recurse over that snapshot. trim_to_size
 * gathers the regular files one level of sub-folders down, sorts them oldest first and deletes
 * them until the total fits. Entries are examined with AT_SYMLINK_NOFOLLOW and sub-directories are
 * opened with O_NOFOLLOW, so a link is measured or removed as itself and never entered.
 */
#include "diagnostics/folders.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/unique_fd.hpp"

namespace morvalet::diagnostics {
namespace fs = std::filesystem;

namespace {

// Opens `name` under `parent` as a directory, refusing a symbolic link.
UniqueFd open_directory_at(int parent, const char* name) {
    // O_NOFOLLOW makes the open fail when the name is a link, even one swapped in after it was
    // examined, so the caller skips that entry.
    return UniqueFd(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// The folder the caller named may itself be reached through a link; only
// what lies inside it is never followed.
UniqueFd open_named_folder(const fs::path& folder) {
    return UniqueFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// The names in the directory `fd` (which stays open), without "." and "..".
// No value when it cannot be read.
std::optional<std::vector<std::string>> list_names(int fd) {
    // fdopendir takes over the descriptor it is given and closedir closes it, so a duplicate is
    // handed over and the caller's fd stays usable for the *at calls that follow.
    const int copy = ::dup(fd);
    if (copy < 0) return std::nullopt;
    DIR* dir = ::fdopendir(copy);
    if (dir == nullptr) {
        ::close(copy);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

// Sums the sizes of all non-directories at any depth. A link adds its own size, not its target's,
// and an unreadable or unopenable directory adds 0.
std::uint64_t tree_size(int fd) {
    const auto names = list_names(fd);
    if (!names) return 0;
    std::uint64_t total = 0;
    for (const std::string& name : *names) {
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            const UniqueFd child = open_directory_at(fd, name.c_str());
            if (child) total += tree_size(child.get());
        } else {
            total += static_cast<std::uint64_t>(st.st_size);
        }
    }
    return total;
}

void remove_contents(int fd) {
    const auto names = list_names(fd);
    if (!names) return;
    for (const std::string& name : *names) {
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // The directory is emptied first, because unlinkat with AT_REMOVEDIR removes only an
            // empty one; any failure is ignored and the walk goes on.
            if (const UniqueFd child = open_directory_at(fd, name.c_str())) remove_contents(child.get());
            ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
        } else {
            // A link is removed as a link; what it points to is untouched.
            ::unlinkat(fd, name.c_str(), 0);
        }
    }
}

struct CandidateFile {
    struct timespec modified;
    std::uint64_t size;
    std::string sub_folder;
    std::string name;
};

// Oldest modification time first, then the smaller file among equal times, then by names, so the
// order is total and the same on every run.
bool older_first(const CandidateFile& a, const CandidateFile& b) {
    if (a.modified.tv_sec != b.modified.tv_sec) return a.modified.tv_sec < b.modified.tv_sec;
    if (a.modified.tv_nsec != b.modified.tv_nsec) return a.modified.tv_nsec < b.modified.tv_nsec;
    if (a.size != b.size) return a.size < b.size;
    if (a.sub_folder != b.sub_folder) return a.sub_folder < b.sub_folder;
    return a.name < b.name;
}

// Deletes the file only when it is still a regular file in a real sub-folder:
// the tree may have changed since it was listed.
bool delete_candidate(int folder_fd, const CandidateFile& file) {
    const UniqueFd sub = open_directory_at(folder_fd, file.sub_folder.c_str());
    if (!sub) return false;
    struct stat st {};
    if (::fstatat(sub.get(), file.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return false;
    return ::unlinkat(sub.get(), file.name.c_str(), 0) == 0;
}

}  // namespace

std::uint64_t folder_size(const fs::path& folder) {
    const UniqueFd fd = open_named_folder(folder);
    return fd ? tree_size(fd.get()) : 0;
}

std::uint64_t files_size(const fs::path& folder) {
    const UniqueFd fd = open_named_folder(folder);
    if (!fd) return 0;
    const auto names = list_names(fd.get());
    if (!names) return 0;
    std::uint64_t total = 0;
    for (const std::string& name : *names) {
        struct stat st {};
        if (::fstatat(fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            total += static_cast<std::uint64_t>(st.st_size);
    }
    return total;
}

void clear_folder(const fs::path& folder) {
    if (const UniqueFd fd = open_named_folder(folder)) remove_contents(fd.get());
}

base::Status<FileError> trim_to_size(const fs::path& folder, std::uint64_t budget) {
    const UniqueFd fd = open_named_folder(folder);
    const auto names = fd ? list_names(fd.get()) : std::nullopt;
    if (!names) return base::fail(file_error_from_errno("list", folder.string()));

    // Only regular files exactly one level down are counted and considered; files directly in
    // folder, and anything deeper, are left alone.
    std::vector<CandidateFile> files;
    std::uint64_t total = 0;
    for (const std::string& sub_name : *names) {
        const UniqueFd sub = open_directory_at(fd.get(), sub_name.c_str());
        if (!sub) continue;
        const auto entries = list_names(sub.get());
        if (!entries) continue;
        for (const std::string& name : *entries) {
            struct stat st {};
            if (::fstatat(sub.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
            const auto size = static_cast<std::uint64_t>(st.st_size);
            files.push_back({st.st_mtim, size, sub_name, name});
            total += size;
        }
    }
    std::sort(files.begin(), files.end(), older_first);
    for (const CandidateFile& file : files) {
        // A failed deletion leaves total unchanged, so the next file is deleted in its place.
        // Example: 40, 30 and 20 MiB against a 64 MiB budget deletes only the oldest 40, leaving
        // 50.
        if (total <= budget) break;
        if (delete_candidate(fd.get(), file)) total -= std::min(total, file.size);
    }
    return {};
}

}  // namespace morvalet::diagnostics
