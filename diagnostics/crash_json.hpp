#pragma once
// The stored text of a crash report: pretty JSON, written and read here. The
// text is what the crash dialog shows and what is sent, byte for byte.
#include <filesystem>
#include <optional>
#include <string>

#include "base/result.hpp"
#include "diagnostics/crash_report.hpp"

namespace morvalet::crash {

// The report as indented JSON, at most max_report_bytes long.
base::Result<std::string, diagnostics::TooLarge> report_text(const diagnostics::CrashReport& report);

struct ReadReport {
    diagnostics::CrashReport report;
    std::string text;  // the file exactly as read
};

// The stored report at `path`, or nothing when it is not a readable report
// of format 1.
std::optional<ReadReport> read_report_file(const std::filesystem::path& path);

// The same, from a text already in memory.
std::optional<diagnostics::CrashReport> parse_report(std::string_view text);

}  // namespace morvalet::crash
