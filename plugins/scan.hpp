#pragma once
// Learning what a plug-in file holds: the host program in its scan mode,
// one short-lived process per file, watched from outside with a limit.
#include <chrono>
#include <string>

#include "plugins/protocol/protocol.hpp"

namespace morvalet::host {

// Never fails otherwise: every problem becomes a failed outcome. A host that
// ends abnormally is journaled and leaves a crash report.
protocol::ScanOutcome scan_file(const std::string& host_program, const std::string& plugin_path,
                                std::chrono::nanoseconds limit);

}  // namespace morvalet::host
