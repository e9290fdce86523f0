/*
 * Takes a project lock in three layers, in this order. First an exclusive, non-blocking flock on a
 * hold file in the runtime folder, then a flock on the project folder itself, then a look at the
 * "lock" file. That file blocks the take only if it names another known computer and was renewed
 * recently; otherwise it is rewritten with this computer's place, the process id and the time.
 * Release unlocks, empties the lock file and closes both holds. Renewal rewrites the file on a
 * timer. A move takes the new runtime hold before the old one is closed.
 */
#include "document/project/project_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "document/home/machine_identity.hpp"
#include "document/whole_file.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"
#include "platform/paths/path.hpp"

namespace morvalet::document {
namespace json = platform::json;
namespace {

// Store failures that carry an errno become the matching IoError. Any other failure keeps the
// store's description under IoKind::Other.
IoError from_store(const store::IoFailure& failure) {
    if (failure.kind == store::IoFailure::Kind::os) return io_error_from_errno(failure.code);
    return io_error(IoKind::Other, store::describe_io_failure(failure));
}

LockFailure io_lock_failure(IoError error) { return LockFailure{std::move(error)}; }

// Used only for the folder hold. The runtime hold treats only ENOSYS and EOPNOTSUPP as "no flock".
bool flock_unsupported(int code) {
    // EBADF and ENOLCK: network file systems that lock only files opened for
    // writing, or run no lock service.
    return code == ENOSYS || code == EOPNOTSUPP || code == EBADF || code == ENOLCK;
}

// The runtime folder's hold for `folder`, taken exclusively; on a file system
// without flock the open file is kept all the same.
base::Result<store::UniqueFd, LockFailure> take_runtime_hold(const std::filesystem::path& folder) {
    auto hold_path = store::holds_file_path(folder, "project");
    if (!hold_path) return base::fail(io_lock_failure(from_store(hold_path.error())));
    auto hold = store::open_hold_file(*hold_path);
    if (!hold) return base::fail(io_lock_failure(from_store(hold.error())));
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for it.
    if (::flock(hold->get(), LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        // Another open hold file on this computer, so the refusal is not "elsewhere".
        if (code == EWOULDBLOCK) return base::fail(LockFailure{LockRefused{false}});
        // Without flock on this file system only the lock file guards the project.
        if (code != ENOSYS && code != EOPNOTSUPP) return base::fail(io_lock_failure(io_error_from_errno(code)));
    }
    // The descriptor is returned whether it is flocked or not.
    return std::move(*hold);
}

// The project folder itself, flocked exclusively. Any process of this
// computer that opens the folder meets this hold, whatever its environment.
// Empty where the folder's file system has no flock.
base::Result<store::UniqueFd, LockFailure> take_folder_hold(const std::filesystem::path& folder) {
    // O_DIRECTORY makes opening fail unless the path is a folder, and flock then works on the
    // folder's descriptor.
    store::UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder this user may enter but not list still holds a project; the
    // runtime folder's hold alone guards it then.
    if (!fd && errno == EACCES) return store::UniqueFd{};
    if (!fd) return base::fail(io_lock_failure(io_error_from_errno(errno)));
    // Locks the folder as the same process sees it, so a second take within one process is refused
    // here too.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        if (code == EWOULDBLOCK) return base::fail(LockFailure{LockRefused{false}});
        if (flock_unsupported(code)) return store::UniqueFd{};
        return base::fail(io_lock_failure(io_error_from_errno(code)));
    }
    return fd;
}

}  // namespace

ProjectLock& ProjectLock::operator=(ProjectLock&& other) noexcept {
    if (this != &other) {
        // Lets go of everything this lock held before it takes over `other`'s state.
        release_project_lock(*this);
        lock_file_ = std::move(other.lock_file_);
        place_ = std::move(other.place_);
        hold_ = std::move(other.hold_);
        last_written_ms_ = other.last_written_ms_;
    }
    return *this;
}

ProjectLock::~ProjectLock() { release_project_lock(*this); }

void ProjectLock::renew_if_due(std::uint64_t now_ms) {
    // An empty hold means the lock was released or moved from, and nothing is written.
    if (!hold_) return;
    // Skips while fewer than 30,000 ms have passed. For example, written at 1000: at 30999 it
    // skips, and at 31000 it writes. If the clock has gone back, so that `now_ms` is earlier than
    // the last write, it writes at once.
    if (now_ms >= last_written_ms_ && now_ms - last_written_ms_ < lock_renew_every_ms) return;
    (void)write_lock_file(*this, now_ms);
}

std::optional<Holder> read_holder(std::string_view bytes) {
    // Unknown fields are refused, a missing "place" reads as empty, and "process" must fit 32
    // bits. The tests also show that an array in field order is accepted and that a repeated key
    // is refused.
    static const json::RecordFields<Holder> fields{
        "struct Holder",
        {
            json::nullable("place", &Holder::place, [](json::Reader& r) { return r.read_string(); }),
            json::required("process", &Holder::process, [](json::Reader& r) { return r.read_u32(); }),
            json::required("renewed", &Holder::renewed, [](json::Reader& r) { return r.read_u64(); }),
        },
        json::UnknownFields::refuse};
    auto holder = json::read_document(bytes, [](json::Reader& r) { return fields.read(r); });
    if (!holder) return std::nullopt;
    return std::move(*holder);
}

// Keys are written in the order place, process, renewed, with no spaces. An absent place is
// written as null, not left out.
std::string holder_text(const Holder& holder) {
    std::string out;
    json::Writer writer(out);
    writer.begin_object();
    writer.key("place");
    if (holder.place) {
        writer.write_string(*holder.place);
    } else {
        writer.write_null();
    }
    writer.key("process").write_integer(holder.process);
    writer.key("renewed").write_integer(holder.renewed);
    writer.end_object();
    return out;
}

bool holder_refuses(const std::optional<std::string>& place, const Holder& holder, std::uint64_t now_ms) {
    // If either place is unknown or both are the same computer, the file decides nothing, and the
    // holds alone keep out a second studio here.
    if (!place || !holder.place || *place == *holder.place) return false;
    // A renewal time in the future counts as age 0, so it stays fresh. For example, renewed
    // 119,999 ms ago refuses, and 120,000 ms ago is taken over.
    const std::uint64_t age = now_ms > holder.renewed ? now_ms - holder.renewed : 0;
    return age < lock_stale_after_ms;
}

base::Result<ProjectLock, LockFailure> lock_project(const std::filesystem::path& folder,
                                                    const std::optional<std::string>& place, std::uint64_t now_ms) {
    // Checked before any system call sees the path, which would cut it short at the NUL.
    if (paths::holds_nul(folder.native())) return base::fail(io_lock_failure(nul_in_path_error()));
    std::error_code ec;
    // Creates the project folder and its parents when missing, so locking can come first for a new
    // project.
    std::filesystem::create_directories(folder, ec);
    if (ec) return base::fail(io_lock_failure(io_error_from_errno(ec.value())));

    auto hold = MORVALET_TRY(take_runtime_hold(folder));
    // If this fails, the runtime hold from the line above is dropped on return, and the tests show
    // that a later take succeeds.
    auto folder_hold = MORVALET_TRY(take_folder_hold(folder));

    const std::filesystem::path lock_file = paths::join(folder.native(), "lock");
    // A lock file that is missing, unreadable, longer than 4096 bytes or not a record is ignored
    // and overwritten below.
    if (auto bytes = read_whole_file(lock_file, max_lock_file_bytes)) {
        if (auto holder = read_holder(*bytes); holder && holder_refuses(place, *holder, now_ms)) {
            // Returning here leaves the lock file untouched and drops both holds.
            return base::fail(LockFailure{LockRefused{true}});
        }
    }

    // Built only after the checks, so its destructor's release applies only to a take that got
    // this far.
    ProjectLock lock(lock_file, place, std::move(hold), std::move(folder_hold));
    // A lock with nothing written would let a studio on another computer in.
    if (auto written = write_lock_file(lock, now_ms); !written) return base::fail(io_lock_failure(written.error()));
    return lock;
}

// Moving the error into the result moves a variant whose other alternatives
// were never set; g++ 12 with the sanitizers takes that for a read of
// uninitialized memory.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
base::Result<ProjectLock, DocumentError> acquire_project_lock(const std::filesystem::path& folder) {
    // The machine id is read on the first call and reused for the life of the process.
    static const std::optional<std::string> place = read_machine_id();
    auto lock = lock_project(folder, place, now_milliseconds());
    if (lock) return std::move(*lock);
    // A refusal maps to AlreadyOpen, which keeps whether the holder was another computer; every
    // other failure is passed on as an I/O failure.
    if (auto* refused = std::get_if<LockRefused>(&lock.error().value)) {
        return base::fail(DocumentError{DocumentError::AlreadyOpen{refused->elsewhere}});
    }
    return base::fail(io_failure(std::get<IoError>(std::move(lock).error().value)));
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

base::Status<IoError> write_lock_file(ProjectLock& lock, std::uint64_t time_ms) {
    // The process id is cast to 32 bits to fit the field that read_holder accepts.
    const Holder holder{lock.place_, static_cast<std::uint32_t>(::getpid()), time_ms};
    // Set before the write, so a failed write is not tried again until the next renewal falls due.
    lock.last_written_ms_ = time_ms;
    return write_file_atomically(lock.lock_file_, holder_text(holder));
}

void release_project_lock(ProjectLock& lock) {
    if (!lock.hold_) return;
    (void)::flock(lock.hold_.get(), LOCK_UN);
    struct stat st {};
    // Only a regular file is emptied. Together with O_NOFOLLOW this keeps the truncation from
    // following a link. An empty lock file is not a record, so the next take overwrites it.
    if (!paths::holds_nul(lock.lock_file_.native()) && ::lstat(lock.lock_file_.c_str(), &st) == 0 &&
        S_ISREG(st.st_mode)) {
        const int fd = ::open(lock.lock_file_.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    }
    (void)lock.hold_.close();
    (void)lock.folder_hold_.close();
}

base::Status<LockFailure> move_project_lock(ProjectLock& lock, const std::filesystem::path& folder) {
    if (paths::holds_nul(folder.native())) return base::fail(io_lock_failure(nul_in_path_error()));
    // If the new hold cannot be taken, the lock keeps its old hold and lock file path.
    auto hold = MORVALET_TRY(take_runtime_hold(folder));
    lock.hold_ = std::move(hold);  // closing the old one releases it
    // The folder hold is left as it is, because its descriptor follows the renamed folder. The
    // lock file's contents moved with the folder and are rewritten at the next renewal.
    lock.lock_file_ = paths::join(folder.native(), "lock");
    return {};
}

std::uint64_t now_milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // A clock set before 1970 gives 0.
    if (now.tv_sec < 0) return 0;
    const auto seconds = static_cast<std::uint64_t>(now.tv_sec);
    std::uint64_t ms = 0;
    if (__builtin_mul_overflow(seconds, std::uint64_t{1000}, &ms)) return UINT64_MAX;
    // Nanoseconds are cut to whole milliseconds. For example, 1700000000 s and 123456789 ns give
    // 1700000000123.
    const auto extra = static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000;
    if (__builtin_add_overflow(ms, extra, &ms)) return UINT64_MAX;
    return ms;
}

}  // namespace morvalet::document
