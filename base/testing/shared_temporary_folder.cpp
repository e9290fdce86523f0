// Linked into every test program: before anything else runs, the program
// gets one fresh temporary folder of its own, named in TMPDIR, with the
// runtime folder (XDG_RUNTIME_DIR, where the store's holds live) inside it;
// the whole folder is removed when the program ends. Folders made by the
// tests, and whatever a later test writes under a runtime folder that an
// earlier test pointed at and removed, so go with it.
//
// A program that is killed (a time-out, a crash, Ctrl+C) cannot remove its
// folder, so each program also clears away, as it starts, the folders that
// programs which are no longer running left behind. A program holds a lock
// on the file ".owner" in its folder for as long as it runs; the system
// lets go of it however the program ends, so a folder whose lock can be
// taken has no owner any more.
//
// The folders live under the build tree's "tmp" (they go with the tree),
// unless that path is too long for the sockets the tests make in them or a
// user without an account could not reach them, in which case they live in
// the system's temporary folder. A test program started by another test
// program makes its folder inside its parent's, which removes it.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include <filesystem>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view folder_prefix = "morvalet-tests-";
constexpr const char* owner_file = ".owner";
// The variable that tells a child test program its parent's folder.
constexpr const char* parent_folder_variable = "MORVALET_TESTS_FOLDER";
// A socket path holds at most 107 bytes; the tests' deepest sockets sit some
// sixty bytes below the root.
constexpr std::size_t longest_root = 44;
// A folder without a lock file is one whose program died between making it
// and locking it, or one of an older program that knew no locks.
constexpr std::time_t unlocked_folder_age = 3600;

// Plain storage: it must outlive every static object's destructor, since the
// folder is removed after them.
char shared_folder[4096];
pid_t owner = 0;

void make_removable(const fs::path& folder) {
    std::error_code ec;
    // A test may have taken away a folder's permissions to provoke a failure.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code ignored;
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
}

void remove_folder(const fs::path& folder) {
    make_removable(folder);
    std::error_code ec;
    fs::remove_all(folder, ec);
}

void remove_shared_folder() {
    // A forked child that leaves through exit() must not take the folder
    // from its parent.
    if (shared_folder[0] == '\0' || ::getpid() != owner) return;
    remove_folder(fs::path(shared_folder));
}

// Whether a user without an account may pass through every folder on the
// way to `folder` (tests run children as such a user).
bool others_may_pass(const std::string& folder) {
    for (fs::path at = folder;; at = at.parent_path()) {
        struct stat seen {};
        if (::stat(at.c_str(), &seen) != 0 || (seen.st_mode & S_IXOTH) == 0) return false;
        if (at == at.root_path() || at.parent_path() == at) return true;
    }
}

// The folder in which this program makes its own.
std::string chosen_root(bool& nested) {
    const char* tmp = ::getenv("TMPDIR");
    const std::string given = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
    const char* parent = ::getenv(parent_folder_variable);
    nested = parent != nullptr && parent[0] == '/' && given.starts_with(parent) && ::access(parent, W_OK) == 0;
    if (nested) return given;
#ifdef MORVALET_TEST_TEMPORARY_ROOT
    const std::string root = MORVALET_TEST_TEMPORARY_ROOT;
    if (root.size() <= longest_root && (::mkdir(root.c_str(), 0711) == 0 || errno == EEXIST) && others_may_pass(root))
        return root;
#endif
    return given;
}

// Removes the folders under `root` whose programs ended without removing
// them.
void clear_abandoned_folders(const std::string& root) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(root, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path folder = it->path();
        if (!folder.filename().native().starts_with(folder_prefix)) continue;
        std::error_code ignored;
        if (!it->is_directory(ignored) || it->is_symlink(ignored)) continue;
        struct stat seen {};
        if (::lstat(folder.c_str(), &seen) != 0 || seen.st_uid != ::geteuid()) continue;
        const int lock = ::open((folder / owner_file).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (lock < 0) {
            if (errno == ENOENT && std::time(nullptr) - seen.st_mtime > unlocked_folder_age) remove_folder(folder);
            continue;
        }
        // Held while its program runs; the lock is kept while the folder
        // goes, so that two programs starting together do not both clear it.
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0) remove_folder(folder);
        ::close(lock);
    }
}

// Takes the lock of a fresh folder: it is taken before the file gets the
// name others look for, so no other program sees it unlocked.
bool hold_folder(const std::string& folder) {
    const std::string partial = folder + "/" + owner_file + ".partial";
    const int lock = ::open(partial.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (lock < 0) return false;
    if (::flock(lock, LOCK_EX) != 0 || ::rename(partial.c_str(), (folder + "/" + owner_file).c_str()) != 0) {
        ::close(lock);
        return false;
    }
    // The descriptor stays open until the program ends.
    return true;
}

__attribute__((constructor(101))) void make_shared_folder() {
    bool nested = false;
    const std::string root = chosen_root(nested);
    if (!nested) clear_abandoned_folders(root);
    std::string pattern = root + "/" + std::string(folder_prefix) + "XXXXXX";
    if (pattern.size() >= sizeof shared_folder || ::mkdtemp(pattern.data()) == nullptr) return;  // the tests then use the usual folders
    // Others may pass through but not list it: a test running a child as
    // another user hands it a folder of its own inside.
    if (::chmod(pattern.c_str(), 0711) != 0) return;
    if (!nested && !hold_folder(pattern)) return;
    const std::string runtime = pattern + "/run";
    if (::mkdir(runtime.c_str(), 0700) != 0) return;
    std::memcpy(shared_folder, pattern.c_str(), pattern.size() + 1);
    owner = ::getpid();
    ::setenv("TMPDIR", shared_folder, 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    if (!nested) ::setenv(parent_folder_variable, shared_folder, 1);
    ::atexit(remove_shared_folder);
}

}  // namespace
