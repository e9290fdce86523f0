#pragma once
// The project lock: an exclusive flock on a hold file in the runtime folder
// keeps a second studio on this computer away; the lock file "lock" in the
// project folder names the computer holding the project for studios on other
// computers that see the same folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/result.hpp"
#include "document/errors.hpp"
#include "document/io_error.hpp"
#include "storage/store_hold.hpp"

namespace morvalet::document {

// The record in the lock file.
struct Holder {
    std::optional<std::string> place;
    std::uint32_t process = 0;
    std::uint64_t renewed = 0;  // milliseconds since the Unix epoch

    friend bool operator==(const Holder&, const Holder&) = default;
};

// A lock file not renewed for this long is taken over.
inline constexpr std::uint64_t lock_stale_after_ms = 120000;
// A lock file is one short record; anything longer is not one.
inline constexpr std::size_t max_lock_file_bytes = 4096;
// How often the owner renews it.
inline constexpr std::uint64_t lock_renew_every_ms = 30000;

struct LockRefused {
    bool elsewhere = false;  // the holder is another computer
};

struct LockFailure {
    std::variant<LockRefused, IoError> value;
};

// A held project lock; dropping it releases the lock.
class ProjectLock {
public:
    ProjectLock(std::filesystem::path lock_file, std::optional<std::string> place, store::UniqueFd hold,
                store::UniqueFd folder_hold = {})
        : lock_file_(std::move(lock_file)),
          place_(std::move(place)),
          hold_(std::move(hold)),
          folder_hold_(std::move(folder_hold)) {}
    ProjectLock(ProjectLock&&) noexcept = default;
    ProjectLock& operator=(ProjectLock&& other) noexcept;
    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;
    ~ProjectLock();

    const std::filesystem::path& lock_file() const { return lock_file_; }
    const std::optional<std::string>& place() const { return place_; }

    // Rewrites the lock file when `lock_renew_every_ms` have passed since the
    // last write; failures are not reported.
    void renew_if_due(std::uint64_t now_ms);

private:
    friend base::Status<IoError> write_lock_file(ProjectLock& lock, std::uint64_t time_ms);
    friend void release_project_lock(ProjectLock& lock);
    friend base::Status<LockFailure> move_project_lock(ProjectLock& lock, const std::filesystem::path& folder);

    std::filesystem::path lock_file_;
    std::optional<std::string> place_;
    store::UniqueFd hold_;
    // The project folder itself, flocked where its file system allows: the
    // runtime folder's hold depends on the environment, the folder does not,
    // and the hold follows the folder when it is renamed.
    store::UniqueFd folder_hold_;
    std::uint64_t last_written_ms_ = 0;
};

// The lock file's record, when the text is one.
std::optional<Holder> read_holder(std::string_view bytes);

// The lock file's compact text.
std::string holder_text(const Holder& holder);

// Whether a lock file naming `holder` keeps a studio at `place` out at `now_ms`:
// only a fresh holder on another known computer does.
bool holder_refuses(const std::optional<std::string>& place, const Holder& holder, std::uint64_t now_ms);

base::Result<ProjectLock, LockFailure> lock_project(const std::filesystem::path& folder,
                                                    const std::optional<std::string>& place, std::uint64_t now_ms);

// This computer's place (read once per process) and the clock's time.
base::Result<ProjectLock, DocumentError> acquire_project_lock(const std::filesystem::path& folder);

// Writes the lock file whole (through its ".partial" sibling, so that a
// reader on another computer never sees it half written).
base::Status<IoError> write_lock_file(ProjectLock& lock, std::uint64_t time_ms);

// Moves a held lock to the folder a project folder was renamed to: takes the
// runtime hold of the new path before letting go of the old one, while the
// hold on the folder itself stays taken throughout.
base::Status<LockFailure> move_project_lock(ProjectLock& lock, const std::filesystem::path& folder);

// Unlocks the hold, empties the lock file and closes the hold. Errors are
// not reported.
void release_project_lock(ProjectLock& lock);

// Wall-clock milliseconds since the Unix epoch: 0 before it, the largest
// value when it does not fit.
std::uint64_t now_milliseconds();

}  // namespace morvalet::document
