#pragma once
// The background sending of stored crash reports.
#include <string>
#include <vector>

#include "diagnostics/crash_store.hpp"
#include "views/view_model/crash_reports.hpp"

namespace morvalet::crash_reports {

// Sends the reports on a detached thread named "crash reports", which
// leaves its traces only in the journal: a sent report's file is removed, one
// that was not sent stays for the next start. Nothing happens without
// reports, or when no thread can be started (the files stay then too).
void start_sending(std::string endpoint, std::vector<diagnostics::StoredReport> reports);

}  // namespace morvalet::crash_reports
