#pragma once
// Where a file dialog starts: the person's music folder as the desktop names
// it in user-dirs.dirs, for every dialog kind but opening a project file and
// importing audio files.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ring/channel.hpp"
#include "processes/process_list.hpp"
#include "views/view_model/file_purpose.hpp"

namespace morvalet::studio {

// What a file dialog shows and what asked for it.
enum class FileDialogKind : std::uint8_t {
    OpenProjectFile = 0,     // "project.open-file"
    SaveCopy = 1,            // "project.save-copy"
    ExportMix = 2,           // "project.export.start"
    CreateShortcut = 3,      // "project.create-shortcut"
    ExportListedProject = 4, // "project.export-listed"
    ExportAllProjects = 5,   // "project.export-all"
    ImportAudioFiles = 6,    // "project.import-audio"
    ImportProject = 7,       // "project.import"
    ExportMidi = 8,          // "project.export-midi"
};

// What a file dialog is asked to show: its kind and, for the kinds that save
// a file, the name the file's name is proposed from ("{name}.morvalet").
struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::OpenProjectFile;
    std::optional<std::string> proposed_name;
    friend bool operator==(const FileDialogRequest&, const FileDialogRequest&) = default;
};

// The name a dialog of `kind` proposes its file from: the song's for the
// kinds that save the open project or its parts, the listed project's for
// exporting one; none for the kinds that choose files to read or a folder.
std::optional<std::string> proposed_file_name(FileDialogKind kind, std::string_view song_name,
                                              std::string_view listed_name);

// What a file dialog sends once: the chosen paths in the chooser's order
// (empty when the person cancelled), or why the dialog could not be run.
struct FileDialogAnswer {
    std::vector<std::filesystem::path> chosen;
    std::optional<std::string> failure;
    static FileDialogAnswer failed(std::string text) { return {{}, std::move(text)}; }
    friend bool operator==(const FileDialogAnswer&, const FileDialogAnswer&) = default;
};

// The running system file dialog; its answer comes once on the channel.
struct FileDialogJob {
    ring::Receiver<FileDialogAnswer> answer;
    std::shared_ptr<processes::Process> process;
};

// The file dialog the studio waits on, with what it was opened for and the
// identity of the project open then (empty on the start screen).
struct PendingFileDialog {
    FileDialogJob job;
    FilePurpose purpose;
    std::string project_identity;
    // The dialog that asked closed meanwhile: the answer is not acted on.
    bool unwanted = false;
};

// The XDG_MUSIC_DIR line of a user-dirs.dirs text: "$HOME/…" under `home`,
// or an absolute path; none when the text names no music folder or names
// the home folder itself, which the desktop writes when there is none.
std::optional<std::filesystem::path> music_folder_in(std::string_view user_dirs, const std::filesystem::path& home);

// The music folder of the person running the program, read from
// $XDG_CONFIG_HOME/user-dirs.dirs (else ~/.config/user-dirs.dirs).
std::optional<std::filesystem::path> user_music_folder();

// The folder a dialog of this kind starts in.
std::optional<std::filesystem::path> dialog_start_folder(FileDialogKind kind);

}  // namespace morvalet::studio
