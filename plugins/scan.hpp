#pragma once
// Learning what a plug-in file holds: the host program in its scan mode,
// one short-lived process per file, watched from outside with a limit.
#include <chrono>
#include <string>
#include <string_view>

#include "plugins/protocol/protocol.hpp"

namespace morvalet::host {

// The failed outcomes that tell about the host program or this computer
// rather than the file.
inline constexpr std::string_view host_not_started = "The plugin host could not be started.";
inline constexpr std::string_view host_not_reached = "The plugin host could not be reached.";
inline constexpr std::string_view host_not_watched = "The plugin host could not be watched.";
// How the outcome of a host that crashed while scanning begins.
inline constexpr std::string_view crashed_while_read = "The plugin crashed while being read";

// True for an outcome about the host or the machine: it says nothing of the
// file and is not kept.
bool outcome_about_the_host(const protocol::ScanOutcome& outcome);
// True for a failure that something outside the file can mend (a library it
// needs installed later, a crash of the moment): scanned again at the next
// refresh although the file did not change.
bool worth_scanning_again(const protocol::ScanOutcome& outcome);

// Never fails otherwise: every problem becomes a failed outcome. A host that
// ends abnormally is journaled and leaves a crash report.
protocol::ScanOutcome scan_file(const std::string& host_program, const std::string& plugin_path,
                                std::chrono::nanoseconds limit);

}  // namespace morvalet::host
