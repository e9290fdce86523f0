#pragma once
// What a run keeps on disk only while it works: partial files, folders being
// built beside their final place, scratch folders. A run ended by a
// terminating signal removes its own on the way out (the program's signal
// watcher calls remove_leftovers_now). A run ended harder cannot, so the
// partial files and folders it streams into carry its process id in their
// names, "<name>.morvalet-<pid>.partial": the next run that works in the same
// folder removes what a run that is gone left there.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace morvalet::files {

// Keeps `path` (a file or a folder) on the list of what a run ended by a
// signal removes, for as long as the mark lives. Dropping the mark only
// takes the path off the list; whoever made the path removes or keeps it.
class LeftoverMark {
public:
    LeftoverMark() = default;
    explicit LeftoverMark(const std::filesystem::path& path);
    LeftoverMark(LeftoverMark&& other) noexcept;
    LeftoverMark& operator=(LeftoverMark&& other) noexcept;
    LeftoverMark(const LeftoverMark&) = delete;
    LeftoverMark& operator=(const LeftoverMark&) = delete;
    ~LeftoverMark();

    // Takes the path off the list now.
    void forget();

private:
    std::uint64_t number_ = 0;  // 0: nothing on the list
};

// Removes everything on the list, folders with all they hold. For the
// signal watcher, on an ordinary thread: it locks and allocates.
void remove_leftovers_now();

// The sibling "<name>.morvalet-<pid>.partial" of `target`, with this
// process's id.
std::filesystem::path owned_partial_path(const std::filesystem::path& target);

// The process id in a file name made by owned_partial_path; none for any
// other name.
std::optional<pid_t> partial_owner(std::string_view file_name);

// Whether no process of that id runs any more (kill gives ESRCH). A process
// of another user still counts as running.
bool process_has_ended(pid_t pid);

// Removes from `folder` the owned partial files and folders of this user
// whose process has ended, a file only when no one holds it locked. Each
// folder is looked through once per process; what cannot be removed stays.
void remove_partials_of_ended_runs(const std::filesystem::path& folder);

}  // namespace morvalet::files
