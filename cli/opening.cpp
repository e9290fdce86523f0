/*
 * Reads the project named on the command line for the subcommands and answers whether a path
 * belongs to it. open_project sends pipes, sockets and devices straight to open_single_file, then
 * refuses shortcuts. It reads a recognized project folder in place under this computer's identity,
 * and reads anything else as one packed file into a fresh scratch store. The OpenedProject it
 * returns keeps the song, the store folder and the project's own files, which is_part_of_project
 * checks writes against. A single file's ScratchFolder lives in the OpenedProject and is removed
 * by drop_project or when the OpenedProject is destroyed.
 */
#include "cli/opening.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <fmt/format.h>

#include "base/unique_fd.hpp"
#include "base/text.hpp"
#include "document/errors.hpp"
#include "document/home/machine_identity.hpp"
#include "document/project/opened_project.hpp"
#include "document/project/project_file.hpp"
#include "document/project/project_history.hpp"
#include "document/project/project_listing.hpp"
#include "document/project/project_lock.hpp"
#include "document/random_id.hpp"
#include "document/packed/read_project_file.hpp"
#include "document/home/shortcut.hpp"
#include "localization/localizer.hpp"
#include "platform/paths/path.hpp"
#include "storage/store.hpp"
#include "versioning/line_of_work.hpp"
#include "views/view_model/project_import.hpp"

namespace morvalet::cli {

namespace fs = std::filesystem;

namespace {

constexpr const char* no_home_text = "this system names no home folder; say where to keep things with --home";

std::string path_text(const fs::path& path) { return store::path_text(path); }

base::Result<OpenedProject, std::string> open_folder(const Options& options, const fs::path& folder) {
    // The home is needed only for machine.json. The identity is loaded, or made on first use as
    // the opening test shows, and its replica is what the history is read as.
    const document::HomeFolders home = MORVALET_TRY(home_folders(options));
    const auto identity = document::load_machine_identity(home.local / "machine.json", document::read_machine_id());
    if (!identity)
        return base::fail("this computer's identity: " + path_text(home.local / "machine.json") + ": " +
                          document::describe_io_error(identity.error()));

    auto read = document::read_project(folder, identity->replica, document::load_project_history);
    if (!read) return base::fail(path_text(folder) + ": " + document::describe(read.error()));
    OpenedProject opened;
    opened.song = read->history->current_song();
    // own_files gets the project file when one is found and the lock path every time, even though
    // no lock is taken, so that is_part_of_project guards both.
    opened.store_folder = folder / "objects";
    if (auto file = document::find_project_file(folder)) opened.own_files.push_back(std::move(*file));
    opened.own_files.push_back(paths::join(folder.native(), "lock"));
    return opened;
}

base::Result<OpenedProject, std::string> open_single_file(const std::string& argument) {
    const std::string failed_prefix = path_text(argument) + ": ";
    // A NUL byte would end the C string passed to open() early, so such a path is refused before
    // any system call.
    if (paths::holds_nul(argument)) return base::fail(failed_prefix + std::string(paths::nul_in_path_text));
    // Opened without waiting, so that a named pipe nobody writes to is read
    // as an empty file rather than holding the program forever; reads then
    // wait as usual.
    base::UniqueFd file(::open(argument.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file) return base::fail(failed_prefix + document::io_error_from_errno(errno).text);
    // The non-blocking flag is needed only for the open itself. It is cleared at once so that the
    // reads below wait normally, and failing to get or set the flags fails the whole open.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return base::fail(failed_prefix + document::io_error_from_errno(errno).text);

    auto scratch_path = document::new_scratch_path();
    if (!scratch_path) return base::fail("a temporary folder: " + document::describe_io_error(scratch_path.error()));
    // Wrapping the path at once means every failure return below removes the scratch folder and
    // its contents through the ScratchFolder destructor.
    ScratchFolder scratch(std::move(*scratch_path));

    auto store = store::Store::open_scratch(scratch.path());
    if (!store) return base::fail("a store: " + store::describe(store.error()));

    std::vector<document::ImportRemark> remarks;
    // The history is read from the open descriptor into the scratch store. remarks collects what
    // the reader reports about a web studio's file.
    auto history = document::read_project_file(file.get(), *store, document::new_random_id(),
                                               document::now_milliseconds(), &remarks);
    if (!history) return base::fail(failed_prefix + document::describe(history.error()));

    OpenedProject opened;
    opened.song = versioning::current_project(*history);
    // What a web studio's file lost on the way in, in the studio's English.
    if (!remarks.empty()) {
        // The English localizer is built only when there is a remark to render.
        const localization::Localizer english = localization::bundles_for_language("en");
        for (const document::ImportRemark& remark : remarks)
            opened.notes.push_back(project_import::remark_line(english, remark));
    }
    // store_folder is copied from the scratch path before the move, because moving a ScratchFolder
    // clears the moved-from path.
    opened.store_folder = scratch.path();
    opened.scratch_folder.emplace(std::move(scratch));
    // The argument is kept as given; is_part_of_project resolves links and ".." in it later.
    opened.own_files.emplace_back(argument);
    return opened;
}

}  // namespace

ScratchFolder& ScratchFolder::operator=(ScratchFolder&& other) noexcept {
    // Self-assignment is skipped, since remove() would delete the folder being kept. The current
    // folder is removed before taking the other's, and the other's path is cleared so that its
    // destructor removes nothing.
    if (this != &other) {
        remove();
        path_ = std::move(other.path_);
        leftover_ = std::move(other.leftover_);
        other.path_.clear();
    }
    return *this;
}

void ScratchFolder::remove() {
    // An empty path marks a folder already removed or moved out, so repeated calls and destruction
    // after a move do nothing.
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    path_.clear();
    // Once the folder is gone, the leftover mark is told to forget it, so that cleanup at a
    // stopping signal no longer looks for it.
    leftover_.forget();
}

base::Result<document::HomeFolders, std::string> home_folders(const Options& options) {
    // For --home /h the folders are /h/projects, /h/deleted-projects, /h/settings, /h/local,
    // /h/cache and /h/journal.
    if (options.home) {
        const std::string& h = *options.home;
        return document::HomeFolders{
            .projects = paths::join(h, "projects"),
            .deleted_projects = paths::join(h, "deleted-projects"),
            .settings = paths::join(h, "settings"),
            .local = paths::join(h, "local"),
            .cache = paths::join(h, "cache"),
            .journal = paths::join(h, "journal"),
        };
    }
    auto found = document::default_home_folders();
    // Without --home, a system that names no home folder fails with a hint to pass --home.
    if (!found) return base::fail(std::string(no_home_text));
    return std::move(*found);
}

base::Status<std::string> refuse_shortcut(const Options& options, const std::string& argument) {
    auto read = document::read_shortcut(argument);
    if (!read) {
        // A file that cannot be read at all is left for the opening to report.
        if (std::holds_alternative<document::ShortcutError::Io>(read.error().value)) return {};
        // A file read as a shortcut but malformed is refused with the reader's description, rather
        // than being opened as a project.
        return base::fail(path_text(argument) + ": " + document::describe(read.error()));
    }
    if (!*read) return {};
    const document::ShortcutTarget& target = **read;
    std::optional<fs::path> folder;
    // A home that cannot be found counts as the project not being on this computer, not as a
    // failure of its own.
    if (auto home = home_folders(options)) folder = document::find_project_by_identity(home->projects, target.identity);
    if (!folder) {
        return base::fail(fmt::format(
            "{} is a shortcut to the project {}, not a project, and that project is not on this computer; "
            "export it from Morvalet where it is",
            path_text(argument), base::terminal_text(target.name)));
    }
    return base::fail(fmt::format("{} is a shortcut to the project {}, not a project: give its folder, {}",
                                  path_text(argument), base::terminal_text(target.name), path_text(*folder)));
}

base::Result<OpenedProject, std::string> open_project(const Options& options, const std::string& argument) {
    // A named pipe, socket or device is neither a shortcut nor a project
    // folder; looking inside it for either would wait on it.
    struct stat st {};
    // stat follows links, so a link to a pipe is special too. A missing path or one with a NUL is
    // not special and goes on to the later checks.
    const bool special = !paths::holds_nul(argument) && ::stat(argument.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
                         !S_ISDIR(st.st_mode);
    if (special) return open_single_file(argument);
    // Shortcuts are refused before the folder check, so a shortcut file is never read as a packed
    // project.
    MORVALET_CHECK(refuse_shortcut(options, argument));
    if (!paths::holds_nul(argument)) {
        // classify_location takes a project folder or its project file to the folder; both forms
        // reach open_folder, as the opening test shows.
        if (auto folder = document::classify_location(argument)) return open_folder(options, *folder);
    }
    // Everything else, missing and NUL-bearing paths included, fails in open_single_file with the
    // argument's name as prefix.
    return open_single_file(argument);
}

namespace {

// Two paths name one thing: one file by its device and inode (a hard link or
// another mount of it too), or, for what does not exist yet, one place once
// links and ".." are resolved.
bool same_place(const fs::path& a, const fs::path& b) {
    std::error_code error;
    // equivalent reports an error when either path is missing, which falls through to comparing
    // resolved paths. weakly_canonical resolves the part that exists and normalizes the rest, so
    // /p/objects/../lock matches /p/lock.
    if (fs::equivalent(a, b, error)) return true;
    const fs::path resolved_a = fs::weakly_canonical(a, error);
    if (error) return false;
    const fs::path resolved_b = fs::weakly_canonical(b, error);
    return !error && resolved_a == resolved_b;
}

}  // namespace

bool is_part_of_project(const OpenedProject& project, const fs::path& path) {
    // A NUL-bearing path is answered false before any filesystem call is given it.
    if (paths::holds_nul(path.native())) return false;
    for (const fs::path& file : project.own_files)
        if (same_place(path, file)) return true;
    // The path itself or any folder above it may be the store.
    std::error_code error;
    fs::path place = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error) return false;
    // For /p/objects/a/b.wav the loop tests /p/objects/a/b.wav, then /p/objects/a, then
    // /p/objects, which matches. For a path outside the project it stops after testing the root,
    // whose relative path is empty.
    for (;;) {
        if (same_place(place, project.store_folder)) return true;
        if (!place.has_relative_path()) return false;
        place = place.parent_path();
    }
}

void drop_project(OpenedProject& project) {
    // After this the project has no scratch folder, but store_folder still names the removed
    // folder.
    if (project.scratch_folder) project.scratch_folder->remove();
    project.scratch_folder.reset();
}

}  // namespace morvalet::cli
