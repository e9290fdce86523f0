/*
 * Settles where the studio keeps its files and opens this run's record in the journal.
 * settle_home_folders turns an optional --home folder into the six home folders, and
 * write_start_line takes those folders, opens the journal, installs crash reporting and writes one
 * start line. The StartRecord it returns carries the journal folder, whether the journal opened,
 * and the run marker; the destructor removes that marker, which is what records that the run
 * ended.
 */
#include "application/startup/start_record.hpp"

#include <unistd.h>

#include <fmt/format.h>

#include "application/startup/build_identity.hpp"
#include "application/startup/studio_command_line.hpp"
#include "diagnostics/crash_store.hpp"
#include "diagnostics/home_mask.hpp"
#include "diagnostics/journal.hpp"
#include "platform/process/process.hpp"

namespace morvalet::application {

namespace start_record {

constexpr std::uint64_t journal_limit = 1'048'576;
constexpr std::uint64_t journal_files = 4;

}  // namespace start_record

// With no --home the default folders decide, and that can mean none at all. With --home, every
// folder is a fixed child of it, so "/h" gives "/h/projects" through "/h/journal".
std::optional<document::HomeFolders> settle_home_folders(const std::optional<std::filesystem::path>& home) {
    if (!home) return document::default_home_folders();
    const std::filesystem::path& h = *home;
    return document::HomeFolders{h / "projects", h / "deleted-projects", h / "settings",
                                 h / "local",    h / "cache",            h / "journal"};
}

StartRecord::StartRecord(std::filesystem::path journal_folder, std::optional<diagnostics::RunMarker> marker,
                         bool journal_opened)
    : journal_folder_(std::move(journal_folder)), journal_opened_(journal_opened), marker_(std::move(marker)) {}

StartRecord::~StartRecord() {
    // A record without a marker has nothing to remove.
    if (marker_) crash::remove_running_marker(*marker_);
}

std::string start_line_message(const diagnostics::BuildIdentity& build, const diagnostics::System& system) {
    return fmt::format("{} on {} {} ({})", version_text(build), system.os,
                       system.os_version.value_or("unknown version"), system.architecture);
}

StartRecord write_start_line(const document::HomeFolders& folders) {
    if (const auto home = diagnostics::home_folder()) diagnostics::set_home_text(*home);
    auto opened = journal::open(folders.journal, start_record::journal_limit, start_record::journal_files);
    // A journal that fails to open does not stop the start. The reason goes to standard error, and
    // the record remembers the failure, so opened_journal names no folder later.
    if (!opened) {
        const std::string line = fmt::format("the journal could not be opened in {}: {}\n", folders.journal.native(),
                                             diagnostics::describe(opened.error()));
        (void)process::write_all(STDERR_FILENO, line);
    }
    auto marker = crash::install(folders.journal, build_identity());
    journal::write_line(journal::Level::Info, "start", start_line_message(build_identity(), crash::read_os_release()));
    return StartRecord(folders.journal, std::move(marker), opened.has_value());
}

}  // namespace morvalet::application
