#pragma once
// The host program's command line: "scan <plugin file>" or "run".
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace morvalet::plugin_host {

inline constexpr std::string_view usage_line = "usage: morvalet-plugin-host scan <plugin file> | run\n";

// What -h or --help prints: the program is the studio's, not a person's.
inline constexpr std::string_view help_text =
    "Run CLAP and VST3 plug-ins for Morvalet, one plug-in per process.\n"
    "\n"
    "The studio (morvalet) and morvalet-cli start this program themselves; it is not started by hand.\n"
    "\n"
    "Usage:\n"
    "  morvalet-plugin-host scan <plugin file>\n"
    "  morvalet-plugin-host run\n"
    "\n"
    "scan        list the plug-ins a plug-in file or bundle holds, as one JSON line on standard output\n"
    "run         run one plug-in, with requests as JSON lines on standard input and the answers\n"
    "            on standard output; audio passes through shared memory\n"
    "\n"
    "  -h, --help                       show this help and exit\n"
    "  -v, --version                    show the version and exit\n";

struct ScanMode {
    std::string path;  // as given, relative to the inherited working folder
    friend bool operator==(const ScanMode&, const ScanMode&) = default;
};
struct RunMode {
    friend bool operator==(const RunMode&, const RunMode&) = default;
};
struct UsageMode {
    friend bool operator==(const UsageMode&, const UsageMode&) = default;
};
using Invocation = std::variant<ScanMode, RunMode, UsageMode>;

// The arguments after the program name; the words are matched exactly.
Invocation read_arguments(std::span<const std::string_view> arguments);

// Runs the chosen mode and gives the exit status.
int host_main(std::span<const std::string_view> arguments);

}  // namespace morvalet::plugin_host
