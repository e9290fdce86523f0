/*
 * Lists and summarizes project folders on disk. `list_folder` keeps the subfolders of a folder
 * that hold a project, skipping entries still being written. `read_project_summary` reads one
 * project and adds its file's modification time, its size on disk from `tree_size`, its length in
 * seconds and whether it has audio. `find_project_by_identity` searches the listing,
 * `unused_project_file_path` finds a free file name, and `display_path` shortens paths under the
 * home folder.
 */
#include "document/project/project_listing.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "base/utf8.hpp"
#include "document/file_presence.hpp"
#include "document/project/opened_project.hpp"
#include "document/project/project_file.hpp"
#include "document/project/project_history.hpp"
#include "document/project/project_name.hpp"
#include "model/project.hpp"
#include "model/tempo_map.hpp"
#include "platform/paths/path.hpp"

namespace morvalet::document {
namespace {

constexpr std::string_view partial_suffix = ".partial";

// A name that is only ".partial" does not count: something must come before the suffix.
bool being_written(std::string_view name) {
    return name.size() > partial_suffix.size() && name.ends_with(partial_suffix);
}

// Sizes one folder given by its descriptor, which it closes.
std::uint64_t tree_size(int fd) {
    DIR* listing = ::fdopendir(fd);
    // `fdopendir` takes over the descriptor only when it succeeds, so a failure must close it
    // here.
    if (listing == nullptr) {
        ::close(fd);
        return 0;
    }
    std::uint64_t total = 0;
    while (dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        // With `AT_SYMLINK_NOFOLLOW`, a link counts by its own size and is never followed. An
        // entry that vanished or cannot be examined is skipped.
        if (::fstatat(::dirfd(listing), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // `O_NOFOLLOW | O_DIRECTORY` refuses a folder that was swapped for a link between the
            // examination and the open. The recursion goes as deep as the tree.
            const int child = ::openat(::dirfd(listing), entry->d_name,
                                       O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) total += tree_size(child);
        } else {
            // `st_size` is the apparent size, so a sparse file counts its full length.
            total += static_cast<std::uint64_t>(st.st_size);
        }
    }
    ::closedir(listing);
    return total;
}

}  // namespace

// Names are gathered first and the listing is closed before any entry is examined, so only one
// directory handle is open during the project checks.
std::vector<std::filesystem::path> list_folder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    if (paths::holds_nul(folder.native())) return found;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return found;
    std::vector<std::filesystem::path> candidates;
    while (dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || being_written(name)) continue;
        candidates.emplace_back(paths::join(folder.native(), name));
    }
    ::closedir(listing);
    for (auto& path : candidates) {
        struct stat st {};
        // `stat` follows links, so a link to a project folder is listed too.
        if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        if (!folder_holds_project(path)) continue;
        found.push_back(std::move(path));
    }
    return found;
}

std::uint64_t project_folder_size(const std::filesystem::path& folder) {
    if (paths::holds_nul(folder.native())) return 0;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // An unopenable folder sizes as 0, the same as an empty one.
    return fd < 0 ? 0 : tree_size(fd);
}

bool song_has_audio(const model::ProjectRecord& song) {
    for (const auto& [id, clip] : song.clips) {
        // A clip whose content is missing from `contents` is skipped rather than failing the
        // check.
        const auto content = song.contents.find(clip.content);
        if (content != song.contents.end() && content->second.audio()) return true;
    }
    return false;
}

base::Result<ProjectSummary, DocumentError> read_project_summary(const std::filesystem::path& folder) {
    return read_project_summary(folder, load_project_history);
}

base::Result<ProjectSummary, DocumentError> read_project_summary(const std::filesystem::path& folder,
                                                                 const HistoryLoader& load_history) {
    // A project file that names no replica is read as replica 1: reading
    // records no edit, so the number is never written anywhere.
    const OpenedProject read = MORVALET_TRY(read_project(folder, 1, load_history));
    const model::ProjectRecord& song = read.history->current_song();
    ProjectSummary summary;
    summary.folder = folder;
    summary.identity = read.identity;
    summary.name = song.name;
    // The time is set only when the file is found and its nanoseconds are in range; otherwise
    // `modified` keeps its default.
    if (auto file = find_project_file(folder)) {
        struct stat st {};
        if (::stat(file->c_str(), &st) == 0 && st.st_mtim.tv_nsec >= 0 &&
            st.st_mtim.tv_nsec < 1'000'000'000) {
            summary.modified = {static_cast<std::int64_t>(st.st_mtim.tv_sec),
                                static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
        }
    }
    summary.size = project_folder_size(folder);
    const auto end = model::song_end(song);
    // The song's end is a fraction of beats, for example 17/2 beats becomes 8.5, which the tempo
    // map turns into seconds.
    const double beats = static_cast<double>(end.numerator()) / static_cast<double>(end.denominator());
    summary.seconds = tempo_map::seconds_at_beat(song.tempo_map, beats).seconds;
    summary.has_audio = song_has_audio(song);
    return summary;
}

std::optional<std::filesystem::path> find_project_by_identity(const std::filesystem::path& folder,
                                                              std::string_view identity) {
    std::optional<std::filesystem::path> best;
    // Unreadable projects are skipped. Among matches, the path that `compare_paths` orders first
    // wins, so the choice does not depend on listing order.
    for (auto& candidate : list_folder(folder)) {
        auto info = read_project_record(candidate);
        if (!info || info->identity != identity) continue;
        if (!best || paths::compare_paths(candidate.native(), best->native()) < 0)
            best = std::move(candidate);
    }
    return best;
}

std::filesystem::path unused_project_file_path(const std::filesystem::path& folder,
                                               std::string_view name) {
    const std::string extension = std::string(".") + std::string(project_extension);
    std::filesystem::path candidate = paths::join(folder.native(), std::string(name) + extension);
    // A dangling link counts as taken: writing through it would put the
    // file wherever the link points.
    for (std::uint64_t n = 2; exists_as_anything(candidate); ++n) {
        candidate =
            paths::join(folder.native(), std::string(name) + " " + std::to_string(n) + extension);
    }
    return candidate;
}

std::string display_path(const std::filesystem::path& path,
                         const std::optional<std::filesystem::path>& home) {
    const std::string_view text = path.native();
    // An empty home is no home: it would be a leading part of every
    // relative path.
    if (home && !home->empty()) {
        const auto home_parts = paths::components(home->native());
        const auto parts = paths::components(text);
        // The comparison is by whole components, so home `/home/a` does not match `/home/ab`. For
        // example, `/home/a/x/y` becomes `~/x/y`, and the home folder itself becomes `~`.
        if (!home_parts.empty() && home_parts.size() <= parts.size() &&
            std::equal(home_parts.begin(), home_parts.end(), parts.begin())) {
            std::string shown = "~";
            for (std::size_t i = home_parts.size(); i < parts.size(); ++i) {
                shown += '/';
                shown += parts[i].text;
            }
            return base::lossy_utf8(shown);
        }
    }
    // The path's bytes are passed through `lossy_utf8` so that the result is always text that can
    // be shown.
    return base::lossy_utf8(text);
}

}  // namespace morvalet::document
