#pragma once
// The program's one log, "journal.log" in the journal folder. Any thread
// appends whole lines; the file rotates by size into numbered older files.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "diagnostics/file_error.hpp"

namespace morvalet::journal {

enum class Level : std::uint8_t { Error = 0, Warning = 1, Info = 2 };

// "E", "W" or "I".
char level_letter(Level level);

// Opens the journal in `folder` and makes it the process's journal; a failure
// leaves the journal that was open before in place.
base::Status<diagnostics::FileError> open(const std::filesystem::path& folder, std::uint64_t limit,
                                          std::uint64_t keep);

// Appends one line. Never fails to the caller: without an open journal, or
// after a failed write, the line is dropped. A failure to allocate while the
// line is made stops the program (and so reaches the crash hook, which then
// writes no line of its own on this thread).
void write_line(Level level, std::string_view target, std::string_view message) noexcept;

// 2026-03-05T07:08:09.045Z, or 2026-03-05T07:08:09Z without milliseconds.
// Times before 1970 count as 1970-01-01T00:00:00Z.
std::string format_timestamp(std::chrono::system_clock::time_point time, bool with_milliseconds);

// "journal.log" and journal.1.log to journal.63.log, those that exist as
// regular files.
std::vector<std::filesystem::path> existing_files(const std::filesystem::path& folder);

// The total size of existing_files(folder).
std::uint64_t size(const std::filesystem::path& folder);

// Empties the journal files of `folder` and notes it in the journal.
void clear(const std::filesystem::path& folder);

// True while this thread holds the journal lock, so that a crash hook running
// on it knows not to write a line.
bool lock_held_by_this_thread();

}  // namespace morvalet::journal
