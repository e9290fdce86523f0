#pragma once
// A file job: slow file work on a detached thread of its own, shown as a
// process in the process list and answering with exactly one result over a
// channel of its own. Every background file job of the studio starts here.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "commands/edit_command.hpp"
#include "importing/song/imported_song.hpp"
#include "document/project/opened_project.hpp"
#include "document/recordings/recorded_clip.hpp"
#include "model/object_id.hpp"
#include "model/records.hpp"
#include "platform/ring/channel.hpp"
#include "plugins/catalogue.hpp"
#include "processes/process_list.hpp"
#include "units/rational.hpp"
#include "views/view_model/listed_project.hpp"
#include "views/view_model/wall_clock.hpp"

namespace morvalet::studio {

// The payloads; each job fills the one it sends, and the items that handle
// a kind add the fields they read.
namespace job_result {
// An opened project is shared so that a result stays copyable; dropping its
// last holder releases the project's lock.
using SharedOpenedProject = std::shared_ptr<document::OpenedProject>;
// A packed project unpacked into a new folder of the projects folder.
struct ProjectOpened {
    SharedOpenedProject opened;
    std::filesystem::path folder;      // where it now lives
    std::vector<document::ImportRemark> remarks;  // what the file lost on the way in, in order
    std::filesystem::path file;                   // the file it came from
};
struct CopySaved {
    std::filesystem::path path;
};
struct ProjectsListed {
    std::vector<ListedProject> listed;
    std::vector<DeletedProject> deleted;
    std::uint64_t reading = 0;  // the number the reading was started with
};
struct ProjectsChanged {};
struct ProjectsExported {
    std::vector<std::filesystem::path> written;
    std::vector<std::pair<std::filesystem::path, std::string>> failures;
};
// The files an audio import stored, each ready to become a clip.
struct AudioImported {
    std::vector<std::string> failures;  // of single files, in order
    std::vector<document::StoredRecording> entries;
    std::optional<model::ObjectId> track;
    units::Rational position;
};
// Another program's file, read and ready for its parts' sounds to be chosen.
struct ImportRead {
    document::ReadImport read;
};
// The new project made from an imported song, in its folder, with the
// remarks the writing made and, per part, the track made for it if any.
struct ImportFinished {
    SharedOpenedProject opened;
    std::filesystem::path folder;
    std::vector<document::ImportRemark> remarks;
    std::vector<std::optional<model::ObjectId>> tracks;
    std::uint64_t import_number = 0;  // of the import whose choices it was written with
};
struct PluginsScanned {
    std::filesystem::path host_program;  // the one the scan used
    catalogue::Catalogue catalogue;
};
// A plug-in whose knobs are known, ready to be added to the track.
struct PluginReady {
    model::ObjectId track{};
    model::PluginIdentity plugin;
};
// Pasted clips whose recordings are now in this project's store.
struct PasteReady {
    command::edit::PasteClips paste;
};
struct Tidied {};
// A stored take, ready to become a clip.
struct TakeSaved {
    command::EditCommand edit;           // places the take's clip
    std::optional<std::string> short_by;  // why the take is shorter than what was sung
    std::uint64_t frames_lost = 0;       // while the computer was busy
};
// A take kept from an earlier run, stored and ready like a saved one.
struct TakeRecovered {
    TakeSaved take;
};
struct FolderOpened {
    bool was_copy = false;   // the folder was a copy and got an identity of its own
    bool recovered = false;  // what could be read is open as a new project
    std::uint64_t edits_lost = 0;
    std::uint64_t recordings_lost = 0;
    SharedOpenedProject opened;
    std::filesystem::path folder;
};
struct Failed {
    std::string text;
};
}  // namespace job_result

struct FileJobResult {
    // The kind byte is the alternative's index, and 255 for a failure.
    enum class Kind : std::uint8_t {
        ProjectOpened = 0,
        CopySaved = 1,
        ProjectsListed = 2,
        ProjectsChanged = 3,
        ProjectsExported = 4,
        AudioImported = 5,
        ImportRead = 6,
        ImportFinished = 7,
        PluginsScanned = 8,
        PluginReady = 9,
        PasteReady = 10,
        Tidied = 11,
        TakeSaved = 12,
        TakeRecovered = 13,
        FolderOpened = 14,
        Failed = 255,
    };

    std::variant<job_result::ProjectOpened, job_result::CopySaved, job_result::ProjectsListed,
                 job_result::ProjectsChanged, job_result::ProjectsExported, job_result::AudioImported,
                 job_result::ImportRead, job_result::ImportFinished, job_result::PluginsScanned,
                 job_result::PluginReady, job_result::PasteReady, job_result::Tidied, job_result::TakeSaved,
                 job_result::TakeRecovered, job_result::FolderOpened, job_result::Failed>
        value;

    Kind kind() const;
    static FileJobResult failure(std::string text) { return {job_result::Failed{std::move(text)}}; }
};

using FileJobSender = ring::Sender<FileJobResult>;
using FileJobReceiver = ring::Receiver<FileJobResult>;

struct FileJob {
    FileJobReceiver receiver;
    std::shared_ptr<processes::Process> process;
    std::uint64_t process_id = 0;
    processes::ProcessLabel label;
    std::optional<std::string> project_identity;
    bool cancel_when_left = true;
    bool ask_before_closing = false;  // see FileJobStart
};

// Runs on the job's thread with the job's process (to report progress and
// see a cancel request) and gives the one result. It captures copies and
// shared handles only, never the studio.
using FileJobBody = std::function<FileJobResult(processes::Process& process)>;

struct FileJobStart {
    processes::ProcessLabel label;
    processes::ProcessFlags flags{true, true, false, true};
    std::optional<std::string> project_identity;
    bool cancel_when_left = true;
    // Work a person waits to see done (a copy, an export, a renamed
    // project): closing the window while it runs is refused once, and the
    // next close cancels it and says so.
    bool ask_before_closing = false;
};

// The start of such awaited work, with the usual flags and no project.
inline FileJobStart awaited_job(processes::ProcessLabel label) {
    FileJobStart start{std::move(label)};
    start.ask_before_closing = true;
    return start;
}

// Registers the process, starts the thread named after the label's message
// id and gives the entry for the studio's job list. The wrapper around the
// body sends its result and ends the process with it (a failure's text is
// the outcome; an exception out of the body is a failure with its text),
// unless the body ended the process itself. A thread that cannot start
// sends "no thread to run it on: " and the reason, and fails the process.
FileJob start_file_job(const std::shared_ptr<processes::ProcessList>& processes, const StudioClocks& clocks,
                       FileJobStart start, FileJobBody body);

}  // namespace morvalet::studio
