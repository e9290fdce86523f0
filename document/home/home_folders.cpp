/*
 * Works out the studio's home folders from HOME, or from the password database when HOME is unset
 * or empty, and from the XDG base variables, keeping only absolute values. It also makes
 * per-process scratch folders in TMPDIR, named from the process id and a process-wide counter.
 * Before creating one, it sweeps once per process any private scratch folders whose owning run has
 * ended. An existing folder under the chosen name is reused only when it is this user's own
 * private folder; otherwise mkdtemp makes a folder with a random ending.
 */
#include "document/home/home_folders.hpp"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "platform/files/leftovers.hpp"
#include "platform/paths/application.hpp"
#include "platform/paths/path.hpp"

namespace morvalet::document {
namespace {

// An empty variable counts as unset, so callers never see an empty string.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::optional<std::string> home_from_password_database() {
    // sysconf gives -1 when there is no fixed limit, and then the buffer starts at 512 bytes.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size < 0 ? 512 : static_cast<std::size_t>(size));
    passwd entry{};
    passwd* found = nullptr;
    for (;;) {
        const int rc = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
        // A buffer the system called large enough may still be too small.
        if (rc == ERANGE && buffer.size() < (1u << 20)) {
            // Doubling stops once the buffer reaches 1 MiB (512 doubled eleven times); a further
            // ERANGE falls through and gives none.
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // A missing entry, or one with an empty home directory, gives none.
        if (rc != 0 || found == nullptr || entry.pw_dir == nullptr || *entry.pw_dir == '\0') return std::nullopt;
        return std::string(entry.pw_dir);
    }
}

std::string base_folder(const char* variable, const std::string& home, std::string_view fallback) {
    // Only an absolute value is taken. For example, XDG_DATA_HOME="relative/data" with home "/h"
    // gives "/h/.local/share". front() is valid here because environment() never returns an empty
    // string.
    if (auto value = environment(variable); value && value->front() == '/') return *value;
    return paths::join(home, fallback);
}

// Shared by all threads; fetch_add gives each call its own number.
std::atomic<std::uint64_t> scratch_counter{0};

constexpr std::string_view scratch_prefix = "morvalet-scratch-";

base::Status<IoError> create_parents(const std::string& folder) {
    std::error_code ec;
    // An existing folder is not an error for create_directories, so only real failures are
    // reported.
    std::filesystem::create_directories(folder, ec);
    if (ec) return base::fail(io_error_from_errno(ec.value()));
    return {};
}

// A folder that is really a folder (not a link to one), this user's own, and
// closed to everyone else.
bool is_private_folder(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return false;
    // lstat does not follow a link, so a link to a folder fails S_ISDIR; mode & 077 must be zero,
    // meaning no group or other bits.
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// The process id in a scratch folder's name, "morvalet-scratch-<pid>-<n>"
// with or without a random ending.
std::optional<pid_t> scratch_owner(std::string_view name) {
    // The pid part must be 1 to 10 characters with no leading zero, must parse exactly up to the
    // dash, and must be positive. For example, "morvalet-scratch-1234-5" gives 1234, while
    // "morvalet-scratch-0123-5" gives none.
    if (!name.starts_with(scratch_prefix)) return std::nullopt;
    name.remove_prefix(scratch_prefix.size());
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 10 || name.front() == '0') return std::nullopt;
    int pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    if (error != std::errc() || end != name.data() + dash || pid <= 0) return std::nullopt;
    return pid;
}

// Scratch folders of this user's runs that ended without removing them (a
// run that was killed), once per process, in the folder where this run makes
// its own.
void remove_scratch_of_ended_runs(const std::string& temporary) {
    static std::once_flag swept;
    // call_once sweeps only the folder given on the first call; later calls with another TMPDIR do
    // not sweep.
    std::call_once(swept, [&] {
        DIR* listing = opendir(temporary.c_str());
        if (listing == nullptr) return;
        // Paths are collected and removed only after the listing is closed, so the folder is not
        // changed while readdir walks it.
        std::vector<std::string> ended;
        while (const dirent* entry = readdir(listing)) {
            const std::optional<pid_t> owner = scratch_owner(entry->d_name);
            // Skips names owned by this process and names whose process process_has_ended does not
            // report as ended.
            if (!owner || *owner == getpid() || !files::process_has_ended(*owner)) continue;
            const std::string path = paths::join(temporary, entry->d_name);
            // Only private folders of this user are collected, so another user's folder or a link
            // is left alone.
            if (is_private_folder(path)) ended.push_back(path);
        }
        closedir(listing);
        for (const std::string& path : ended) {
            std::error_code ignored;
            // Removal errors are ignored; a folder that fails to go is simply left.
            std::filesystem::remove_all(path, ignored);
        }
    });
}

}  // namespace

std::optional<HomeFolders> default_home_folders() {
    std::optional<std::string> home = environment("HOME");
    if (!home) home = home_from_password_database();
    if (!home) return std::nullopt;

    const std::string app(paths::application_identifier);
    // Each base folder gets the application identifier appended. Projects, deleted projects and
    // local all sit under the data folder, and the journal sits under the state folder.
    const std::string data = paths::join(base_folder("XDG_DATA_HOME", *home, ".local/share"), app);
    const std::string config = paths::join(base_folder("XDG_CONFIG_HOME", *home, ".config"), app);
    const std::string cache = paths::join(base_folder("XDG_CACHE_HOME", *home, ".cache"), app);
    const std::string state = paths::join(base_folder("XDG_STATE_HOME", *home, ".local/state"), app);
    return HomeFolders{
        .projects = paths::join(data, "projects"),
        .deleted_projects = paths::join(data, "deleted-projects"),
        .settings = config,
        .local = data,
        .cache = cache,
        .journal = paths::join(state, "journal"),
    };
}

base::Result<std::filesystem::path, IoError> new_scratch_path() {
    // The number is taken before anything can fail, so a failed call still uses one up.
    const std::uint64_t n = scratch_counter.fetch_add(1);
    // environment() treats an empty TMPDIR as unset, so it also means /tmp.
    const std::string temporary = environment("TMPDIR").value_or("/tmp");
    // A NUL in the path is caught before any filesystem call sees it.
    if (paths::holds_nul(temporary)) return base::fail(nul_in_path_error());
    const std::string name = fmt::format("morvalet-scratch-{}-{}", getpid(), n);
    const std::string path = paths::join(temporary, name);

    MORVALET_CHECK(create_parents(temporary));
    // The sweep runs before the new folder is made.
    remove_scratch_of_ended_runs(temporary);
    // mkdir with 0700 succeeds only when the name is free; any error other than EEXIST is returned
    // as is.
    if (mkdir(path.c_str(), 0700) == 0) return std::filesystem::path(path);
    if (errno != EEXIST) return base::fail(io_error_from_errno(errno));
    // An existing folder is reused only when is_private_folder accepts it.
    if (is_private_folder(path)) return std::filesystem::path(path);

    std::string pattern = path + "-XXXXXX";
    // mkdtemp replaces the XXXXXX with random characters and creates the folder with mode 0700.
    if (mkdtemp(pattern.data()) == nullptr) return base::fail(io_error_from_errno(errno));
    return std::filesystem::path(pattern);
}

}  // namespace morvalet::document
