#pragma once
// Whole-file replacement, the one way the program replaces a file: the new
// contents go to a partial file beside the target, opened without following
// links, are synced, and one rename puts them over the target; then the folder
// is synced so that the rename survives a power cut. A reader sees the whole
// old file or the whole new one. On any failure the partial file is removed
// and the target is left as it was.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "platform/files/file_error.hpp"
#include "platform/files/leftovers.hpp"

namespace morvalet::files {

using Status = base::Status<FileError>;

// The sibling named after the target's file name with ".partial" added.
std::filesystem::path partial_path(const std::filesystem::path& target);

enum class PartialName {
    // The caller's fixed name. A regular file left there by a run that died is
    // replaced; a link, folder or other kind of file is refused untouched.
    // Writers of one process that meet on one name take turns.
    fixed,
    // A name no one else uses: an existing file of that name is refused with
    // EEXIST, so the caller can choose another.
    exclusive,
};

struct PartialOptions {
    PartialName name = PartialName::fixed;
    bool create_folders = false;  // make the target's missing folders first
};

// The partial file of one replacement, open for writing. Move-only; dropped
// before `commit`, it is closed and removed.
class PartialFile {
public:
    static base::Result<PartialFile, FileError> create(const std::filesystem::path& target,
                                                       const std::filesystem::path& partial,
                                                       PartialOptions options = {});
    // The partial file of a large file streamed into place (an export, a
    // packed project): named after this process (owned_partial_path) and held
    // locked while it is written, so that if the run is ended before it can
    // remove it, a later run recognises it as a leftover. Those that ended
    // runs left in the target's folder are removed first. `options.name` is
    // not looked at.
    static base::Result<PartialFile, FileError> create_owned(const std::filesystem::path& target,
                                                             PartialOptions options = {});
    PartialFile(PartialFile&& other) noexcept;
    PartialFile& operator=(PartialFile&& other) noexcept;
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    ~PartialFile();

    // The open descriptor, for writers that stream or set times themselves.
    int fd() const { return fd_; }
    const std::filesystem::path& partial() const { return partial_; }

    Status write(std::span<const std::byte> bytes);
    Status write(std::string_view bytes);

    // Syncs, closes and renames over the target, then syncs its folder. Any
    // failure before the rename removes the partial file; a failed folder sync
    // is reported although the new file is in place.
    Status commit();
    // As commit, leaving the folder's sync to the caller: for writers that
    // rename many files into few folders and sync each folder once after.
    Status commit_leaving_folder();
    // Closes and renames over the target, syncing nothing: only for files
    // that need not outlast a power cut, such as a scratch folder's.
    Status commit_unsynced();
    // As commit, but renames only onto a target that is not there: when
    // something has appeared at the target, fails with EEXIST at the rename
    // step and removes the partial file, leaving what is there untouched.
    Status commit_as_new();
    // As commit, but only where no file is at the target yet: for a file
    // that several programs may make at once, of which the first one made
    // must stay. True when this one was put in place; false when another
    // was there (this one is then removed), which the caller reads instead.
    base::Result<bool, FileError> commit_unless_present();

    // Asks the kernel to start writing what was written so far to the disk,
    // without waiting, so that a later commit finds little left to sync.
    void start_writeback();

    // Closes and removes the partial file now.
    void abandon();

private:
    PartialFile() = default;
    void release_name();

    Status close_and_rename(bool replace);

    int fd_ = -1;
    bool claimed_ = false;  // holds the name among this process's writers
    std::filesystem::path target_;
    std::filesystem::path partial_;
    LeftoverMark leftover_;  // removed with the run if a signal ends it
};

// Writes `bytes` as the whole new contents of `target` through `partial`.
Status write_file_whole(const std::filesystem::path& target, const std::filesystem::path& partial,
                        std::string_view bytes, PartialOptions options = {});

// Writes every byte, repeating short and interrupted writes; a write that
// takes no byte fails with `write_zero`.
Status write_all(int fd, std::span<const std::byte> bytes);

// Renames a finished file over `to` and syncs the folder of `to`. It creates
// no folder. A failed rename leaves `from` as it is.
Status rename_into_place(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames `from` to `to` only when nothing is at `to` (EEXIST otherwise),
// without syncing. On a file system that cannot refuse in the rename itself,
// `to` is looked at just before the rename.
Status rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Syncs a file written earlier, for writers that fill many files of a new
// folder first and make them durable together before moving the folder.
Status sync_file(const std::filesystem::path& path);

// Syncs a folder, so that names added to or removed from it last.
Status sync_folder(const std::filesystem::path& folder);

// Creates the folder and every missing one above it (0777 before the umask),
// syncing each new folder into its parent.
Status create_folders(const std::filesystem::path& folder);

}  // namespace morvalet::files
