/*
 * Chooses what one run of the host program does from its command line: -h/--help and -v/--version
 * print to standard output and return 0, "run" serves requests until they end, "scan <path>" scans
 * one plug-in file and writes its answer, and anything else writes the usage line to standard
 * error and returns 1. Before a scan or a run, standard output is set aside for replies, so
 * plug-in code never writes into the reply line.
 */
#include "plugins/host/entry.hpp"

#include <stdio.h>

#include "plugins/host/request_loop.hpp"
#include "plugins/protocol/protocol.hpp"
#include "plugins/host/scan.hpp"

namespace morvalet::plugin_host {

// Counts must match exactly: "scan" with no path, or "run" with anything after it, is a usage
// error.
Invocation read_arguments(std::span<const std::string_view> arguments) {
    if (arguments.size() == 1 && arguments[0] == "run") return RunMode{};
    if (arguments.size() == 2 && arguments[0] == "scan") return ScanMode{std::string(arguments[1])};
    return UsageMode{};
}

int host_main(std::span<const std::string_view> arguments) {
    // Help and version are checked before read_arguments, so "-h" is never taken as a usage error.
    if (arguments.size() == 1 && (arguments[0] == "-h" || arguments[0] == "--help")) {
        (void)::fwrite(help_text.data(), 1, help_text.size(), stdout);
        return 0;
    }
    if (arguments.size() == 1 && (arguments[0] == "-v" || arguments[0] == "--version")) {
        (void)::fputs("morvalet-plugin-host " MORVALET_VERSION "\n", stdout);
        return 0;
    }
    const Invocation invocation = read_arguments(arguments);
    // Plug-ins print on standard output, with or without line feeds, from
    // their own threads too: none of it may reach the one line that answers.
    if (!std::holds_alternative<UsageMode>(invocation)) protocol::keep_standard_output_for_replies();
    if (const auto* scan = std::get_if<ScanMode>(&invocation)) {
        write_scan_answer(scan_plugin_file(scan->path));
        return 0;
    }
    if (std::holds_alternative<RunMode>(invocation)) {
        run_requests();
        return 0;
    }
    (void)::fwrite(usage_line.data(), 1, usage_line.size(), stderr);
    return 1;
}

}  // namespace morvalet::plugin_host
