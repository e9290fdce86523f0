#pragma once
// The studio program's home folders and its run's record in the journal:
// the journal opened with its start line and crash reporting installed.
#include <filesystem>
#include <optional>
#include <string>

#include "diagnostics/crash_hook.hpp"
#include "diagnostics/crash_report.hpp"
#include "document/home/home_folders.hpp"

namespace morvalet::application {

// With --home H: H/projects, H/deleted-projects, H/settings, H/local,
// H/cache and H/journal; otherwise the usual places, none when the system
// names no home folder.
std::optional<document::HomeFolders> settle_home_folders(const std::optional<std::filesystem::path>& home);

// This run's journal folder and crash guard. Dropping the record removes
// this run's "running" marker, which tells the next start the run ended
// normally.
class StartRecord {
public:
    StartRecord(std::filesystem::path journal_folder, std::optional<diagnostics::RunMarker> marker,
                bool journal_opened = true);
    StartRecord(StartRecord&&) noexcept = default;
    StartRecord& operator=(StartRecord&&) noexcept = default;
    StartRecord(const StartRecord&) = delete;
    StartRecord& operator=(const StartRecord&) = delete;
    ~StartRecord();

    const std::filesystem::path& journal_folder() const { return journal_folder_; }
    // The journal's folder when the journal was opened there; a failure
    // names the journal only then.
    std::optional<std::filesystem::path> opened_journal() const {
        return journal_opened_ ? std::optional(journal_folder_) : std::nullopt;
    }

private:
    std::filesystem::path journal_folder_;
    bool journal_opened_ = true;
    std::optional<diagnostics::RunMarker> marker_;
};

// "{version text} on linux {ID VERSION_ID, or "unknown version"} (x86_64)".
std::string start_line_message(const diagnostics::BuildIdentity& build, const diagnostics::System& system);

// Masks the home folder in journal lines, opens the journal (1 MiB, 4
// files; a failure is told on standard error and the run goes on without
// it), installs crash reporting and writes the start line.
StartRecord write_start_line(const document::HomeFolders& folders);

}  // namespace morvalet::application
