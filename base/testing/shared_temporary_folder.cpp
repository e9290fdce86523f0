// Linked into every test program: before anything else runs, the program
// gets one fresh temporary folder of its own, named in TMPDIR, with the
// runtime folder (XDG_RUNTIME_DIR, where the store's holds live) inside it;
// the whole folder is removed when the program ends. Folders made by the
// tests, and whatever a later test writes under a runtime folder that an
// earlier test pointed at and removed, so go with it instead of staying
// behind in /tmp.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Plain storage: it must outlive every static object's destructor, since the
// folder is removed after them.
char shared_folder[4096];
pid_t owner = 0;

void remove_shared_folder() {
    // A forked child that leaves through exit() must not take the folder
    // from its parent.
    if (shared_folder[0] == '\0' || ::getpid() != owner) return;
    std::error_code ec;
    // A test may have taken away a folder's permissions to provoke a failure.
    for (auto it = fs::recursive_directory_iterator(fs::path(shared_folder), fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code ignored;
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(fs::path(shared_folder), ec);
}

__attribute__((constructor(101))) void make_shared_folder() {
    const char* tmp = ::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/morvalet-tests-XXXXXX";
    if (pattern.size() >= sizeof shared_folder || ::mkdtemp(pattern.data()) == nullptr) return;  // the tests then use the usual folders
    // Others may pass through but not list it: a test running a child as
    // another user hands it a folder of its own inside.
    if (::chmod(pattern.c_str(), 0711) != 0) return;
    const std::string runtime = pattern + "/run";
    if (::mkdir(runtime.c_str(), 0700) != 0) return;
    std::memcpy(shared_folder, pattern.c_str(), pattern.size() + 1);
    owner = ::getpid();
    ::setenv("TMPDIR", shared_folder, 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::atexit(remove_shared_folder);
}

}  // namespace
