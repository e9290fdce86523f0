#pragma once
// The host program's command line: "scan <plugin file>" or "run".
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace morvalet::plugin_host {

inline constexpr std::string_view usage_line = "usage: morvalet-plugin-host scan <plugin file> | run\n";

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
