#pragma once
// The bodies of the file jobs that dialog answers and opening start, as the
// running program does them: each runs on its job's thread with copies of
// what it needs and gives its one result, or the failure's text.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "document/errors.hpp"
#include "processes/process_list.hpp"
#include "views/view_model/file_job.hpp"

namespace morvalet::versioning {
struct History;
}

namespace morvalet::model {
struct ProjectRecord;
}

namespace morvalet::studio {
struct AudioImportJob;
struct PluginLoadJob;
}

namespace morvalet::studio::file_jobs {

// The open project's history written into its store and packed into one
// file at `target`: `CopySaved` with the path.
FileJobResult save_copy_of_open_project(const versioning::History& history,
                                        const std::filesystem::path& store_folder,
                                        const std::filesystem::path& target);

// The song's notes as a Standard MIDI File at `target`: `CopySaved`.
FileJobResult write_midi_file(const model::ProjectRecord& song, const std::filesystem::path& target);

// A project folder that is not open packed into one file: `CopySaved`.
FileJobResult save_copy_of_listed_project(const std::filesystem::path& folder, const std::filesystem::path& target);

// Every project of `projects`, by path, packed into `destination` under a
// free file name made from its name, the process's progress set before each
// and stopping early when it is asked to stop: `ProjectsExported` with what
// was written and what failed so far.
FileJobResult export_all_projects(const std::filesystem::path& projects, const std::filesystem::path& destination,
                                  processes::Process& process);

// Each file decoded, analysed and stored whole in the project's store:
// `AudioImported` with an entry per stored file and the texts of those that
// failed; a failure, their texts joined by "; ", when none was stored.
FileJobResult import_audio_files(const AudioImportJob& job);

// The folder opened as a project, taking its lock and noting it in the
// known-projects file when one is given, else only read: `FolderOpened`, or
// "<name>: " and the reason. With the file, a damaged history is recovered
// into a new folder beside it.
FileJobResult open_project_folder(const std::filesystem::path& folder, const std::string& name,
                                  const std::optional<std::filesystem::path>& known_projects,
                                  std::uint64_t replica);

// True when opening failed on a history that is there and damaged (objects
// missing, corrupted or malformed, or not fitting together), the only
// failure worth recovering from.
bool history_is_damaged(const document::DocumentError& error);

// A packed project unpacked into a new folder of `projects`: `ProjectOpened`.
FileJobResult unpack_project_file(const std::filesystem::path& file, const std::filesystem::path& projects,
                                  std::uint64_t now_ms);

// The plug-in started in a bridge, the identity's knobs made from the
// parameters it shows, the bridge shut down: `PluginReady` for the track, or
// the reason it did not start.
FileJobResult load_plugin(const PluginLoadJob& job);

}  // namespace morvalet::studio::file_jobs
