#pragma once
// Crash reports kept as files in the folder "crashes" of the journal folder,
// at most the ten newest, and the system and build descriptions they carry.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "diagnostics/crash_report.hpp"
#include "diagnostics/file_error.hpp"

namespace morvalet::diagnostics {

inline constexpr std::size_t kept_report_files = 10;

struct StoreError {
    enum class Kind : std::uint8_t { TooLarge, File };
    Kind kind = Kind::File;
    FileError file;  // Kind::File only
};
std::string describe(const StoreError& error);

struct StoredReport {
    std::filesystem::path path;
    CrashReport report;
    std::string text;  // the file as read: what is shown and sent
};

}  // namespace morvalet::diagnostics

namespace morvalet::crash {

// Stores `report` as a new file under `journal_folder`/crashes and returns
// its path. Threads of one process never share a name or a partial file.
base::Result<std::filesystem::path, diagnostics::StoreError> store_report(const std::filesystem::path& journal_folder,
                                                                         const diagnostics::CrashReport& report);

// The names ending in ".json" in `crashes_folder`, sorted by name.
std::vector<std::filesystem::path> report_files(const std::filesystem::path& crashes_folder);

// The readable reports of format 1, oldest first.
std::vector<diagnostics::StoredReport> list_reports(const std::filesystem::path& journal_folder);

// Removes everything in the folder "crashes".
void delete_reports(const std::filesystem::path& journal_folder);

// "linux", "x86_64" and the distribution from /etc/os-release; no graphics.
diagnostics::System read_os_release();
diagnostics::System read_os_release(const std::filesystem::path& file);

// The value of `key` in an os-release text, outer double quotes removed.
std::optional<std::string> os_release_value(std::string_view text, std::string_view key);

// `build` with its package set from `text` when that is 1 to 32 bytes of
// "a"-"z", "0"-"9" and "-" once white space is trimmed.
diagnostics::BuildIdentity with_package(diagnostics::BuildIdentity build, std::optional<std::string_view> text);

}  // namespace morvalet::crash
