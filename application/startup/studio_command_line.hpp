#pragma once
// The command line of the studio program: the help and version answers of
// the first pass, the options record, and the recognition of the program's
// own links and of file:// addresses among the positional arguments.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "base/result.hpp"
#include "diagnostics/crash_report.hpp"

namespace morvalet::application {

enum class AppearanceChoice : std::uint8_t { Dark, Light };

// Every field starts at its default; a later occurrence of an option
// replaces an earlier one.
struct CommandLine {
    std::optional<std::filesystem::path> project;
    std::optional<std::string> link;
    std::optional<std::filesystem::path> home;
    std::optional<std::filesystem::path> instruments;
    std::optional<std::string> instruments_source;
    std::optional<std::filesystem::path> snapshot;  // the PNG file to write
    float width = 1600;
    float height = 1000;
    float scale = 2.0f;
    std::string scene = "studio";
    std::optional<AppearanceChoice> appearance;
    std::string theme = "morvalet";
    float interface_scale = 1.0f;
    bool measure = false;
    bool operator==(const CommandLine&) const = default;
};

// What main hands to run_studio.
struct StartOptions {
    std::optional<std::filesystem::path> home;
    std::optional<std::filesystem::path> instruments;
    std::optional<std::string> instruments_source;
    std::optional<std::filesystem::path> project;
    std::optional<std::string> link;
    bool demo_measure = false;  // --measure without a project: the demo song is measured
};
StartOptions start_options(const CommandLine& line);

// The -h text, without a final line feed.
std::string_view usage_text();

// "Morvalet 0.5.1 (commit, target, package, profile)".
std::string version_text(const diagnostics::BuildIdentity& build);

// The first pass: the first of -v, --version, -h and --help wins, whatever
// stands around it.
enum class FirstPassAnswer : std::uint8_t { None, Version, Help };
FirstPassAnswer first_pass(std::span<const std::string> arguments);

// The second pass over the arguments after the program's name; the first
// refused argument's message (without a line feed) otherwise.
base::Result<CommandLine, std::string> parse_command_line(std::span<const std::string> arguments);

// A link of the program's own scheme: "morvalet:" in any ASCII case at the
// start. What the link means is not looked at here.
bool is_own_link(std::string_view text);

// What a positional argument in the file scheme names.
struct NotAnAddress {};
struct RefusedAddress {
    std::string reason;
};
using FileUrlOutcome = std::variant<std::filesystem::path, NotAnAddress, RefusedAddress>;
FileUrlOutcome file_url_path(std::string_view text);

// --interface-scale: 0.9 to 1.5 on a step of 0.05, each with a small
// tolerance, worked out in 32-bit floats.
bool interface_scale_accepted(float value);

}  // namespace morvalet::application
