/*
 * Writes whole files through a partial sibling that is synced and renamed over, or beside, the
 * target, then syncs the folder. PartialFile::create claims a fixed name among this process's
 * threads, opens the partial file with O_EXCL and adds it to the leftover list; writes go through
 * write_all; a commit closes and renames it, and abandon or the destructor closes and removes it.
 * Each path out of PartialFile drops the leftover mark and the name claim. create_owned first
 * sweeps the target's folder of ended runs' partials and then locks its own. The free functions
 * give the same rename, sync and folder-making steps to callers that manage files themselves.
 */
#include "platform/files/whole_file_writer.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <set>
#include <vector>

#include "platform/paths/path.hpp"

namespace morvalet::files {
namespace fs = std::filesystem;

namespace {

FileError os_error(FileError::Step step, int code) {
    return FileError{FileError::Kind::os, step, code};
}

FileError nul_error(FileError::Step step) { return FileError{FileError::Kind::nul_in_path, step, 0}; }

// fsync is retried only when a signal interrupted it; any other failure returns with errno set.
int fsync_retrying(int fd) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// "" (a bare relative name) lives in the working folder.
fs::path folder_of(const fs::path& path) {
    // "Song.wav" has an empty parent and gives "."; "/a/Song.wav" gives "/a".
    fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// The fixed partial names being written by this process. Two writers that
// meet on one name take turns, so neither renames the other's half file.
class NameClaims {
public:
    void claim(const std::string& name) {
        std::unique_lock lock(mutex_);
        // Blocks while another writer of this process holds the same name.
        freed_.wait(lock, [&] { return !names_.contains(name); });
        names_.insert(name);
    }
    void release(const std::string& name) {
        {
            const std::lock_guard lock(mutex_);
            names_.erase(name);
        }
        // All waiters are woken since they may wait on different names; each rechecks its own.
        freed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    std::set<std::string> names_;
};

NameClaims& name_claims() {
    static auto* claims = new NameClaims();  // lives until the process ends
    return *claims;
}

// O_CREAT with O_EXCL fails on any existing entry, a dangling link too; the mode is before the
// umask.
constexpr int create_flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

// Creates the partial file without ever opening what lies at its name: O_EXCL
// fails on any existing entry, links included. A regular file left by a dead
// run is unlinked (which removes only that name, even for a hard link) and the
// create tried once more.
int open_partial(const fs::path& partial, PartialName name) {
    int fd = ::open(partial.c_str(), create_flags, 0666);
    // An exclusive name is never cleared: EEXIST goes back to the caller.
    if (fd >= 0 || errno != EEXIST || name == PartialName::exclusive) return fd;
    struct stat st {};
    // A failing lstat returns -1 with its own errno, such as ENOENT if the entry was removed
    // meanwhile.
    if (::lstat(partial.c_str(), &st) != 0) return -1;
    if (S_ISLNK(st.st_mode)) {
        errno = ELOOP;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        errno = EEXIST;
        return -1;
    }
    // ENOENT means someone removed it first, which is as good.
    if (::unlink(partial.c_str()) != 0 && errno != ENOENT) return -1;
    // If another process made the name again meanwhile, this fails with EEXIST and is returned as
    // it is.
    return ::open(partial.c_str(), create_flags, 0666);
}

}  // namespace

fs::path partial_path(const fs::path& target) {
    // "/a/Song.wav" gives "/a/Song.wav.partial".
    return paths::sibling_with_suffix(target.native(), ".partial");
}

base::Result<PartialFile, FileError> PartialFile::create(const fs::path& target, const fs::path& partial,
                                                         PartialOptions options) {
    // Checked first, so a path with NUL never reaches a system call.
    if (paths::holds_nul(target.native()) || paths::holds_nul(partial.native()))
        return base::fail(nul_error(FileError::Step::open));
    if (options.create_folders) {
        if (const fs::path parent = target.parent_path(); !parent.empty()) MORVALET_CHECK(create_folders(parent));
    }
    PartialFile file;
    file.target_ = target;
    file.partial_ = partial;
    if (options.name == PartialName::fixed) {
        // Claimed before opening, so a second writer of this process on the same name waits here
        // until the first commits or abandons, instead of unlinking its half file.
        name_claims().claim(partial.native());
        file.claimed_ = true;
    }
    file.fd_ = open_partial(partial, options.name);
    // errno is read here before the destructor of `file` runs abandon, which with no descriptor
    // only releases the claim and unlinks nothing.
    if (file.fd_ < 0) return base::fail(os_error(FileError::Step::open, errno));  // releases the claim
    // Marked only once open succeeded, so the list never holds a name this call did not create.
    file.leftover_ = LeftoverMark(partial);
    return file;
}

base::Result<PartialFile, FileError> PartialFile::create_owned(const fs::path& target, PartialOptions options) {
    if (paths::holds_nul(target.native())) return base::fail(nul_error(FileError::Step::open));
    if (options.create_folders) {
        if (const fs::path parent = target.parent_path(); !parent.empty()) MORVALET_CHECK(create_folders(parent));
        // Folders are already made; create need not repeat it.
        options.create_folders = false;
    }
    // Runs before the own partial is made; the sweep skips this process's id and folders already
    // swept.
    remove_partials_of_ended_runs(folder_of(target));
    // The owned name is shared by every thread of this process writing the same target, so they
    // take turns through the claim.
    options.name = PartialName::fixed;
    auto file = MORVALET_TRY(create(target, owned_partial_path(target), options));
    // Only a sign to other runs that a writer is at work; a file system
    // without locks still has the process id in the name.
    (void)::flock(file.fd_, LOCK_EX | LOCK_NB);
    return file;
}

// The source is left without descriptor or claim, so its destructor removes and releases nothing.
PartialFile::PartialFile(PartialFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      claimed_(std::exchange(other.claimed_, false)),
      target_(std::move(other.target_)),
      partial_(std::move(other.partial_)),
      leftover_(std::move(other.leftover_)) {}

PartialFile& PartialFile::operator=(PartialFile&& other) noexcept {
    if (this != &other) {
        // The partial file this one held is closed and removed before the other's is taken.
        abandon();
        fd_ = std::exchange(other.fd_, -1);
        claimed_ = std::exchange(other.claimed_, false);
        target_ = std::move(other.target_);
        partial_ = std::move(other.partial_);
        leftover_ = std::move(other.leftover_);
    }
    return *this;
}

PartialFile::~PartialFile() { abandon(); }

void PartialFile::release_name() {
    if (claimed_) name_claims().release(partial_.native());
    claimed_ = false;
}

void PartialFile::abandon() {
    // With no descriptor, as after a commit or a failed write, the partial name is not unlinked,
    // since it may be the committed file's old name or already gone.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        // A failure to remove it is ignored: the next write of the target
        // replaces a stale partial file.
        ::unlink(partial_.c_str());
    }
    leftover_.forget();
    release_name();
}

Status PartialFile::write(std::span<const std::byte> bytes) {
    if (fd_ < 0) return base::fail(os_error(FileError::Step::write, EBADF));
    auto written = write_all(fd_, bytes);
    // After a failed write the file is abandoned and further calls fail with EBADF.
    if (!written) abandon();
    return written;
}

Status PartialFile::write(std::string_view bytes) { return write(std::as_bytes(std::span(bytes))); }

Status PartialFile::commit() {
    MORVALET_CHECK(commit_leaving_folder());
    return sync_folder(folder_of(target_));
}

void PartialFile::start_writeback() {
    // Only a hint: a file system without it syncs it all at the commit.
    if (fd_ >= 0) (void)::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

Status PartialFile::commit_leaving_folder() {
    if (fd_ < 0) return base::fail(os_error(FileError::Step::sync, EBADF));
    // The contents are synced before the rename, so the target never names a file whose data a
    // power cut could lose.
    if (fsync_retrying(fd_) != 0) {
        // Saved before abandon, whose close and unlink may change errno.
        const int code = errno;
        abandon();
        return base::fail(os_error(FileError::Step::sync, code));
    }
    return commit_unsynced();
}

Status PartialFile::commit_unsynced() { return close_and_rename(true); }

Status PartialFile::commit_as_new() {
    if (fd_ < 0) return base::fail(os_error(FileError::Step::sync, EBADF));
    if (fsync_retrying(fd_) != 0) {
        const int code = errno;
        abandon();
        return base::fail(os_error(FileError::Step::sync, code));
    }
    MORVALET_CHECK(close_and_rename(false));
    return sync_folder(folder_of(target_));
}

Status PartialFile::close_and_rename(bool replace) {
    if (fd_ < 0) return base::fail(os_error(FileError::Step::sync, EBADF));
    // By the time this runs the descriptor is already closed; the partial name is unlinked and the
    // mark and claim dropped.
    const auto failed = [&](FileError::Step step, int code) {
        ::unlink(partial_.c_str());
        leftover_.forget();
        release_name();
        return base::fail(os_error(step, code));
    };
    // A failed close may have lost written data; the descriptor is gone
    // either way.
    if (::close(std::exchange(fd_, -1)) != 0) return failed(FileError::Step::sync, errno);
    if (replace) {
        if (::rename(partial_.c_str(), target_.c_str()) != 0) return failed(FileError::Step::rename, errno);
    } else if (auto renamed = rename_without_replacing(partial_, target_); !renamed) {
        return failed(FileError::Step::rename, renamed.error().code);
    }
    // The partial name no longer exists after the rename, so there is nothing for a signal to
    // remove.
    leftover_.forget();
    release_name();
    return {};
}

base::Result<bool, FileError> PartialFile::commit_unless_present() {
    auto placed = commit_as_new();
    if (placed) return true;
    // Only EEXIST at the rename means another file won; the failed rename has already removed this
    // partial file.
    if (placed.error().step == FileError::Step::rename && placed.error().code == EEXIST) return false;
    return base::fail(placed.error());
}

Status write_file_whole(const fs::path& target, const fs::path& partial, std::string_view bytes,
                        PartialOptions options) {
    auto file = MORVALET_TRY(PartialFile::create(target, partial, options));
    // On a failed write the file was abandoned; returning lets its destructor finish.
    MORVALET_CHECK(file.write(bytes));
    return file.commit();
}

Status write_all(int fd, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return base::fail(os_error(FileError::Step::write, errno));
        }
        // Ten bytes where write takes 4 leave 6 for the next pass; a write of 0 would loop
        // forever, so it fails.
        if (n == 0) return base::fail(FileError{FileError::Kind::write_zero, FileError::Step::write, 0});
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return {};
}

Status rename_into_place(const fs::path& from, const fs::path& to) {
    if (paths::holds_nul(from.native()) || paths::holds_nul(to.native()))
        return base::fail(nul_error(FileError::Step::rename));
    if (::rename(from.c_str(), to.c_str()) != 0) return base::fail(os_error(FileError::Step::rename, errno));
    return sync_folder(folder_of(to));
}

Status rename_without_replacing(const fs::path& from, const fs::path& to) {
    if (paths::holds_nul(from.native()) || paths::holds_nul(to.native()))
        return base::fail(nul_error(FileError::Step::rename));
    // With RENAME_NOREPLACE the kernel refuses an existing target with EEXIST; the errors below
    // mean the file system lacks the flag.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return base::fail(os_error(FileError::Step::rename, errno));
    // A file system without such a rename: a file goes by a hard link,
    // which never replaces either, and then its old name goes; a folder
    // cannot, and is renamed once nothing stands at its new name.
    struct stat st {};
    // A failing lstat of `from` falls to the folder path, where rename reports its error.
    if (::lstat(from.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        // link fails with EEXIST when `to` exists; the old name's unlink result is not checked, so
        // both names may stay.
        if (::link(from.c_str(), to.c_str()) != 0) return base::fail(os_error(FileError::Step::rename, errno));
        ::unlink(from.c_str());
        return {};
    }
    if (::lstat(to.c_str(), &st) == 0) return base::fail(os_error(FileError::Step::rename, EEXIST));
    if (::rename(from.c_str(), to.c_str()) != 0) return base::fail(os_error(FileError::Step::rename, errno));
    return {};
}

Status sync_folder(const fs::path& folder) {
    if (paths::holds_nul(folder.native())) return base::fail(nul_error(FileError::Step::sync_folder));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return base::fail(os_error(FileError::Step::sync_folder, errno));
    const int rc = fsync_retrying(fd);
    // Saved before close, which may change errno.
    const int code = errno;
    ::close(fd);
    if (rc != 0) return base::fail(os_error(FileError::Step::sync_folder, code));
    return {};
}

Status sync_file(const fs::path& path) {
    if (paths::holds_nul(path.native())) return base::fail(nul_error(FileError::Step::sync));
    // O_NOFOLLOW refuses a symlink at the final name, so only the file itself is synced.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return base::fail(os_error(FileError::Step::sync, errno));
    const int rc = fsync_retrying(fd);
    const int code = errno;
    ::close(fd);
    if (rc != 0) return base::fail(os_error(FileError::Step::sync, code));
    return {};
}

Status create_folders(const fs::path& folder) {
    if (paths::holds_nul(folder.native())) return base::fail(nul_error(FileError::Step::create_folder));
    // The missing folders, innermost first.
    std::vector<fs::path> missing;
    for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
        struct stat st {};
        // stat follows links, so a link to a folder counts as an existing folder.
        if (::stat(at.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return base::fail(os_error(FileError::Step::create_folder, ENOTDIR));
            break;
        }
        if (errno != ENOENT) return base::fail(os_error(FileError::Step::create_folder, errno));
        missing.push_back(at);
        // The parent of "/" is "/", so this ends the walk at the root; a relative path ends when
        // its parent is empty.
        if (at == at.parent_path()) break;
    }
    // For "/a/b/c" with "/a" present, missing holds "/a/b/c" then "/a/b"; they are made outermost
    // first, each synced into its parent.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0777) != 0) {
            // Another writer made it in the meantime; it syncs it too.
            if (errno != EEXIST) return base::fail(os_error(FileError::Step::create_folder, errno));
            continue;
        }
        // Each new folder is synced into its parent so the new name lasts; an error keeps its code
        // but reports the create_folder step.
        if (auto synced = sync_folder(folder_of(*it)); !synced) {
            auto error = synced.error();
            error.step = FileError::Step::create_folder;
            return base::fail(error);
        }
    }
    return {};
}

}  // namespace morvalet::files
