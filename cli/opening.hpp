#pragma once
// What the subcommands need before they work: the home folders and the song
// of the project named on the command line. A project folder is read as it
// lies, without its lock; a single-file project is read into a scratch store
// of its own that goes away with the opened project.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/result.hpp"
#include "cli/options.hpp"
#include "document/home/home_folders.hpp"
#include "model/records.hpp"
#include "platform/files/leftovers.hpp"

namespace morvalet::cli {

// A scratch folder removed, with everything in it, when its holder goes, or
// when a signal ends the run first.
class ScratchFolder {
public:
    explicit ScratchFolder(std::filesystem::path path) : path_(std::move(path)), leftover_(path_) {}
    ScratchFolder(ScratchFolder&& other) noexcept
        : path_(std::move(other.path_)), leftover_(std::move(other.leftover_)) {
        other.path_.clear();
    }
    ScratchFolder& operator=(ScratchFolder&& other) noexcept;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() { remove(); }

    const std::filesystem::path& path() const { return path_; }
    // Removes it now; a failure to remove it is ignored.
    void remove();

private:
    std::filesystem::path path_;
    files::LeftoverMark leftover_;
};

struct OpenedProject {
    model::ProjectRecord song;           // of the line of work in use
    std::filesystem::path store_folder;  // where its recordings and plug-in states are
    std::vector<std::string> notes;      // what reading a single-file project reported
    std::optional<ScratchFolder> scratch_folder;  // a single-file project's
    // The files that hold the project beside its store: a folder's project
    // file and lock file, or the single file itself.
    std::vector<std::filesystem::path> own_files;
};

// With --home H, its six folders below H (nothing is made or checked);
// otherwise the usual places.
base::Result<document::HomeFolders, std::string> home_folders(const Options& options);

// A failure when `argument` is a project shortcut rather than a project.
base::Status<std::string> refuse_shortcut(const Options& options, const std::string& argument);

base::Result<OpenedProject, std::string> open_project(const Options& options, const std::string& argument);

// Whether writing a file at `path` would replace one of the project's own
// files or put a file inside its store, through links and ".." as well.
bool is_part_of_project(const OpenedProject& project, const std::filesystem::path& path);

// Removes the scratch folder of a single-file project.
void drop_project(OpenedProject& project);

}  // namespace morvalet::cli
