/*
 * Tracks, for the running process, the paths to remove if a signal stops it, and removes partial
 * files and folders left by runs that have ended. LeftoverMark objects add and drop entries in one
 * process-wide list that remove_leftovers_now empties. owned_partial_path writes the process id
 * into a name; partial_owner reads it back. remove_partials_of_ended_runs combines partial_owner,
 * process_has_ended and a lock probe to decide what goes, looking through each folder only once
 * per process.
 */
#include "platform/files/leftovers.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/unique_fd.hpp"
#include "platform/paths/path.hpp"

namespace morvalet::files {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view owner_mark = ".morvalet-";
constexpr std::string_view partial_ending = ".partial";

// Entries are keyed by an increasing number, so map order is creation order and duplicates of one
// path are separate entries.
class LeftoverList {
public:
    std::uint64_t add(const fs::path& path) {
        const std::lock_guard lock(mutex_);
        // Pre-increment starts at 1, so a mark never gets 0, which LeftoverMark reserves for
        // "nothing on the list".
        const std::uint64_t number = ++last_;
        paths_.emplace(number, path);
        return number;
    }
    void drop(std::uint64_t number) {
        const std::lock_guard lock(mutex_);
        paths_.erase(number);
    }
    void remove_all_now() {
        const std::lock_guard lock(mutex_);
        // Newest first: a partial file made inside a folder on the list goes
        // before its folder.
        for (auto at = paths_.rbegin(); at != paths_.rend(); ++at) {
            // The run's other threads go on meanwhile and may still be
            // filling the folder: once it is gone for good, nothing more
            // can be made in it.
            for (int attempt = 0; attempt < 100; ++attempt) {
                std::error_code ignored;
                fs::remove_all(at->second, ignored);
                // symlink_status does not follow links, so a dangling link left at the path still
                // counts as present and is tried again.
                if (!fs::exists(fs::symlink_status(at->second, ignored))) break;
            }
        }
        // Marks still alive afterwards drop numbers no longer here; erase of a missing key does
        // nothing.
        paths_.clear();
    }

private:
    std::mutex mutex_;
    std::uint64_t last_ = 0;
    std::map<std::uint64_t, fs::path> paths_;
};

LeftoverList& leftover_list() {
    // Never deleted, so its destructor never runs and a call during process exit still finds a
    // working list.
    static auto* list = new LeftoverList();  // lives until the process ends
    return *list;
}

// The folders already looked through by this process.
class SweptFolders {
public:
    // True the first time for a folder.
    bool first_time(const fs::path& folder) {
        std::error_code failed;
        // Canonical form makes "a/./b" and "a/b" one key; a folder canonical cannot resolve falls
        // back to the lexical form.
        fs::path key = fs::canonical(folder, failed);
        if (failed) key = folder.lexically_normal();
        const std::lock_guard lock(mutex_);
        return folders_.insert(key.native()).second;
    }

private:
    std::mutex mutex_;
    std::set<std::string> folders_;
};

SweptFolders& swept_folders() {
    static auto* folders = new SweptFolders();
    return *folders;
}

// A file that a live writer holds locked is left, whatever its name says:
// the writer may run in another process-id namespace.
bool held_by_a_writer(int folder, const char* name) {
    base::UniqueFd file(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // An open failure, a symlink under O_NOFOLLOW included, counts as held.
    if (!file) return true;  // what cannot be looked at is left alone
    if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0) return false;
    // A file system without flock answers with one of these errors and nothing there can be held,
    // so the file may go; any other failure, such as the lock being taken, means held.
    return errno != ENOSYS && errno != EOPNOTSUPP && errno != ENOLCK;
}

}  // namespace

LeftoverMark::LeftoverMark(const fs::path& path) : number_(leftover_list().add(path)) {}

// The source is left at 0 so its destructor drops nothing.
LeftoverMark::LeftoverMark(LeftoverMark&& other) noexcept : number_(std::exchange(other.number_, 0)) {}

LeftoverMark& LeftoverMark::operator=(LeftoverMark&& other) noexcept {
    if (this != &other) {
        // The entry this mark held is dropped before it takes the other's.
        forget();
        number_ = std::exchange(other.number_, 0);
    }
    return *this;
}

LeftoverMark::~LeftoverMark() { forget(); }

void LeftoverMark::forget() {
    if (number_ != 0) leftover_list().drop(number_);
    number_ = 0;
}

void remove_leftovers_now() { leftover_list().remove_all_now(); }

fs::path owned_partial_path(const fs::path& target) {
    // For "/a/Song.wav" in process 123 this gives "/a/Song.wav.morvalet-123.partial".
    const std::string suffix = std::string(owner_mark) + std::to_string(::getpid()) + std::string(partial_ending);
    return paths::sibling_with_suffix(target.native(), suffix);
}

std::optional<pid_t> partial_owner(std::string_view file_name) {
    if (!file_name.ends_with(partial_ending)) return std::nullopt;
    file_name.remove_suffix(partial_ending.size());
    // The last mark wins: "a.morvalet-7.partial.morvalet-42.partial" loses ".partial" and yields
    // "42". A mark at 0 means the name has nothing before it.
    const std::size_t mark = file_name.rfind(owner_mark);
    if (mark == std::string_view::npos || mark == 0) return std::nullopt;
    const std::string_view digits = file_name.substr(mark + owner_mark.size());
    // At most 10 digits always fit a long long, and a leading zero is refused so each id has one
    // spelling; the from_chars result is not checked because the digits were checked here.
    if (digits.empty() || digits.size() > 10 || digits.front() == '0') return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    long long value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (value > INT_MAX) return std::nullopt;
    return static_cast<pid_t>(value);
}

bool process_has_ended(pid_t pid) {
    // kill with 0 or a negative id addresses process groups, not one process.
    if (pid <= 0) return false;
    // Signal 0 only tests existence; EPERM means it exists under another user, so only ESRCH
    // counts as ended.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

void remove_partials_of_ended_runs(const fs::path& folder) {
    const fs::path place = folder.empty() ? fs::path(".") : folder;
    if (paths::holds_nul(place.native()) || !swept_folders().first_time(place)) return;
    base::UniqueFd listed(::open(place.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listed) return;
    // fdopendir takes a duplicate, so closedir leaves `listed` open for fstatat and unlinkat
    // below.
    DIR* listing = ::fdopendir(::dup(listed.get()));
    if (listing == nullptr) return;
    // Names are only collected during readdir and removed after the listing closes, so removals
    // never change the listing being read.
    std::vector<std::pair<std::string, bool>> ended;  // name, is a folder
    const pid_t own = ::getpid();
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        const std::optional<pid_t> owner = partial_owner(name);
        if (!owner || *owner == own || !process_has_ended(*owner)) continue;
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW makes a link neither regular nor a folder, so a link with an owned
        // name is kept.
        if (::fstatat(listed.get(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (st.st_uid != ::geteuid()) continue;
        if (S_ISREG(st.st_mode)) {
            if (!held_by_a_writer(listed.get(), entry->d_name)) ended.emplace_back(name, false);
        } else if (S_ISDIR(st.st_mode)) {
            ended.emplace_back(name, true);
        }
    }
    ::closedir(listing);
    // Failures to remove are ignored: what stays is not looked at again in this process.
    for (const auto& [name, is_folder] : ended) {
        if (!is_folder) {
            ::unlinkat(listed.get(), name.c_str(), 0);
            continue;
        }
        std::error_code ignored;
        fs::remove_all(place / name, ignored);
    }
}

}  // namespace morvalet::files
