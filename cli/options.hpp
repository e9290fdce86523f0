#pragma once
// The command line of morvalet-cli: one options record for every
// subcommand, the positional arguments beside it, and the help and version
// texts.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace morvalet::cli {

struct Options {
    std::optional<std::string> home;
    std::optional<std::string> instruments;
    std::optional<std::string> instruments_source;
    std::optional<std::string> plugin;
    std::vector<std::string> plugins;    // in command-line order
    std::vector<std::uint64_t> blocks;   // frames, in command-line order
    std::optional<double> seconds;
    bool loop_only = false;
    bool float_samples = false;  // --float
    bool streaming = false;
    bool stems = false;
};

struct CommandLine {
    Options options;
    std::vector<std::string> positionals;
};

// The help text without a final line feed.
std::string_view help_text();

inline constexpr std::string_view version_text = "morvalet-cli 0.5.1\n";

// Walks the arguments once, left to right; the first failure is the text a
// person sees.
base::Result<CommandLine, std::string> parse_options(std::span<const std::string> arguments);

}  // namespace morvalet::cli
