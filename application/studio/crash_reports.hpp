#pragma once
// The person's answer to the crash report question, and the background
// sending of stored crash reports.
#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics/crash_store.hpp"

namespace morvalet::studio {

enum class CrashReportAnswer : std::uint8_t {
    Send = 0,
    Always = 1,   // send, and from now on without asking
    Decline = 2,  // delete these reports
    Never = 3,    // delete these, and every later one without asking
};

// What the crash report question shows: the reports' texts as they would be
// sent, and whether only plug-ins stopped (which picks its sentence).
struct CrashReportQuestion {
    std::string text;
    bool plugin_only = false;
    friend bool operator==(const CrashReportQuestion&, const CrashReportQuestion&) = default;
};

}  // namespace morvalet::studio

namespace morvalet::crash_reports {

// Sends the reports on a detached thread named "crash reports", which
// leaves its traces only in the journal: a sent report's file is removed, one
// that was not sent stays for the next start. Nothing happens without
// reports, or when no thread can be started (the files stay then too).
void start_sending(std::string endpoint, std::vector<diagnostics::StoredReport> reports);

}  // namespace morvalet::crash_reports
