#pragma once
// What the projects view lists: the project folders inside a folder, a
// summary of each, a project found by its identity, free file names for
// projects written out as one file, and paths written short for the list.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "document/errors.hpp"
#include "document/project/history_seam.hpp"
#include "model/records.hpp"

namespace morvalet::document {

struct FileTime {
    std::int64_t seconds = 0;       // since the Unix epoch
    std::uint32_t nanoseconds = 0;  // below 1,000,000,000

    friend bool operator==(const FileTime&, const FileTime&) = default;
};

struct ProjectSummary {
    std::filesystem::path folder;
    std::string identity;
    // Of the song at the project's current state.
    std::string name;
    double seconds = 0;
    bool has_audio = false;
    FileTime modified;       // of the project file; 0 and 0 when it cannot be found
    std::uint64_t size = 0;  // bytes of every file below the folder
};

// The project folders directly inside `folder`, in directory order: real
// folders or links to them that hold their project file; names ending in
// ".partial" are still being written and are passed over. Empty when the
// folder cannot be read.
std::vector<std::filesystem::path> list_folder(const std::filesystem::path& folder);

// Reads the project without taking its lock: the project file and the
// history, whose current song gives the name, length and audio flag.
base::Result<ProjectSummary, DocumentError> read_project_summary(const std::filesystem::path& folder);
// The same with the history read by `load_history`.
base::Result<ProjectSummary, DocumentError> read_project_summary(const std::filesystem::path& folder,
                                                                 const HistoryLoader& load_history);

// True when a clip of the song plays a recording: its content exists and
// holds no notes.
bool song_has_audio(const model::ProjectRecord& song);
// Bytes of every file below `folder`, links counted as links and never
// followed; 0 when it cannot be listed.
std::uint64_t project_folder_size(const std::filesystem::path& folder);

// The project folder in `folder` whose project file names `identity`; of
// several, the first by path.
std::optional<std::filesystem::path> find_project_by_identity(const std::filesystem::path& folder,
                                                              std::string_view identity);

// "<name>.morvalet" in `folder`, or "<name> 2.morvalet", "<name> 3.morvalet"
// and so on: the first at which nothing exists, not even a dangling link.
std::filesystem::path unused_project_file_path(const std::filesystem::path& folder,
                                               std::string_view name);

// The path as a list shows it: "~" for the home folder itself, "~/..." below
// it, otherwise the whole path; bytes that are not UTF-8 become U+FFFD.
std::string display_path(const std::filesystem::path& path,
                         const std::optional<std::filesystem::path>& home);

}  // namespace morvalet::document
