/*
 * Turns morvalet-cli's argument list into one CommandLine in a single left-to-right pass. An
 * option named in value_options consumes the next argument as its value, the four flags set
 * booleans, any other argument starting with "--" fails, and everything else is kept in order as a
 * positional. Values for --seconds and --block go through strict number readers and range checks
 * before they are stored. Repeated --plugins and --block values pile up in order, while the other
 * value options keep the last value given.
 */
#include "cli/options.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace morvalet::cli {
namespace {

// Shown after a blank line in the missing-value and unknown-option failures, so the usage follows
// the complaint.
constexpr std::string_view help =
    "Work with Morvalet projects and instruments without a window.\n"
    "\n"
    "Usage:\n"
    "  morvalet-cli render <project> <file.wav> [--loop] [--float] [--streaming] [--stems]\n"
    "  morvalet-cli info <project>\n"
    "  morvalet-cli check <project folder or its project file>\n"
    "  morvalet-cli install-instrument <number or bundle.tar.zst>\n"
    "  morvalet-cli benchmark [<project>] [--seconds <n>] [--block <frames>]... [--plugin <id>]\n"
    "\n"
    "<project> is a project folder, its project file or a packed .morvalet file.\n"
    "\n"
    "render      export a project to a WAV file, the same file the studio would export\n"
    "info        show what a project holds\n"
    "check       read everything a project folder holds and report what does not match\n"
    "            what was stored; it changes nothing\n"
    "install-instrument\n"
    "            install an instrument by its number or from a bundle\n"
    "benchmark   play a project, or test songs when none is given, and report how long\n"
    "            each block took against the time it had, how long an edit takes to be\n"
    "            heard and how fast each device renders\n"
    "\n"
    "Options for render:\n"
    "  --loop                           only the loop\n"
    "  --float                          32-bit float\n"
    "  --streaming                      set to the loudness streaming services play at\n"
    "  --stems                          also write one file per top-level track\n"
    "\n"
    "Options for benchmark:\n"
    "  --seconds <n>                    seconds each run plays (default 10)\n"
    "  --block <frames>                 a block size to play at, may be repeated\n"
    "                                   (default 64, 128, 256)\n"
    "  --plugin <id>                    an installed effect plugin to put on every track of the test songs\n"
    "\n"
    "Options for every command:\n"
    "  --home <folder>                  keep everything in this folder instead of the usual places\n"
    "  --instruments <folder>           the instrument library folder\n"
    "  --instruments-source <location>  a web address or folder to get instruments from\n"
    "  --plugins <folder>               a plugin folder to search as well as this computer's own\n"
    "  -h, --help                       show this help and exit\n"
    "  -v, --version                    show the version and exit";

// Matching is exact, so --plugin and --plugins never match each other.
constexpr std::string_view value_options[] = {
    "--home", "--instruments", "--instruments-source", "--plugin", "--plugins", "--seconds", "--block",
};

// Only whole arguments match, so "--home=x" is not recognised here and later fails as an unknown
// option.
bool takes_value(std::string_view argument) {
    for (const std::string_view option : value_options)
        if (argument == option) return true;
    return false;
}

// Digits only after at most one "+", within 64 bits.
std::optional<std::uint64_t> unsigned_decimal(std::string_view text) {
    // std::from_chars does not accept a leading '+', so it is dropped here.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // The digit check refuses "-1", " 5" and "++5" before from_chars runs.
    for (const char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value past 64 bits, such as "18446744073709551616", gives result_out_of_range and is
    // refused.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A decimal floating-point number: sign, digits, point, exponent. The
// words "inf" and "nan" read too, and are then refused as not finite.
std::optional<double> decimal_number(std::string_view text) {
    // from_chars takes a leading '-' but not '+'. After one '+' is dropped, a second sign is
    // refused, so "+-2" cannot read as -2.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-') || text.starts_with('+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Trailing text is refused, so "10s" is not read as 10.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string_view help_text() { return help; }

base::Result<CommandLine, std::string> parse_options(std::span<const std::string> arguments) {
    CommandLine line;
    Options& o = line.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (takes_value(argument)) {
            // A value option given as the last argument has nothing to take.
            if (i + 1 == arguments.size()) return base::fail(fmt::format("{} needs a value\n\n{}", argument, help));
            // The next argument is taken even if it starts with "--", so "--home --loop" sets home
            // to "--loop".
            const std::string& value = arguments[++i];
            if (argument == "--home") {
                o.home = value;
            } else if (argument == "--instruments") {
                o.instruments = value;
            } else if (argument == "--instruments-source") {
                o.instruments_source = value;
            } else if (argument == "--plugin") {
                o.plugin = value;
            } else if (argument == "--plugins") {
                o.plugins.push_back(value);
            } else if (argument == "--seconds") {
                const auto seconds = decimal_number(value);
                // Accepts values in (0, 3600]: "0.05" and "3600" pass, while "0", "-1" and "3601"
                // fail. "inf" and "nan" parse but fail isfinite.
                if (!seconds || !std::isfinite(*seconds) || *seconds <= 0 || *seconds > 3600)
                    return base::fail(fmt::format("--seconds takes up to an hour, not {}", value));
                o.seconds = *seconds;
            } else {
                const auto frames = unsigned_decimal(value);
                // The range 16 to 8192 is inclusive, and "+128" reads as 128.
                if (!frames || *frames < 16 || *frames > 8192)
                    return base::fail(fmt::format("--block takes 16 to 8192 frames, not {}", value));
                o.blocks.push_back(*frames);
            }
        } else if (argument == "--loop") {
            o.loop_only = true;
        } else if (argument == "--float") {
            o.float_samples = true;
        } else if (argument == "--streaming") {
            o.streaming = true;
        } else if (argument == "--stems") {
            o.stems = true;
        } else if (argument.starts_with("--")) {
            return base::fail(fmt::format("unknown option {}\n\n{}", argument, help));
        } else {
            line.positionals.push_back(argument);
        }
    }
    return line;
}

}  // namespace morvalet::cli
