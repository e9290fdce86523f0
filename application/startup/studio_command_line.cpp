/*
 * Reads the studio's arguments. first_pass looks only for help or version. parse_command_line then
 * walks the words left to right, taking the word after an option as its value, checking numbers
 * against ranges, and sorting bare words into a studio link or a project path, with file addresses
 * turned into paths. The first refused word ends the parse with a message that repeats the word
 * with its controls shown. start_options keeps the part of the result the run needs, and the usage
 * and version texts answer help and version.
 */
#include "application/startup/studio_command_line.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/utf8.hpp"

namespace morvalet::application {

namespace studio_command_line {

// Each option line is two blanks, the option padded to 33 characters, then the description.
constexpr std::string_view usage =
    "Morvalet: a digital audio workstation.\n"
    "\n"
    "Usage: morvalet [project] [options]\n"
    "\n"
    "  project                          open this project folder or .morvalet file\n"
    "  --home <folder>                  keep everything in this folder instead of the usual places\n"
    "  --instruments <folder>           the instrument library folder (remembered)\n"
    "  --instruments-source <location>  a web address or folder to get instruments from (remembered)\n"
    "  -h, --help                       show this help and exit\n"
    "  -v, --version                    show the version and exit";

// Whether the text's first colon stands right after `scheme`, in any case.
bool has_scheme(std::string_view text, std::string_view scheme) {
    // Only the first colon counts, so "/tmp/file:x" has no scheme because its first colon stands
    // at 9.
    const std::size_t colon = text.find(':');
    return colon == scheme.size() && base::equal_ignoring_ascii_case(text.substr(0, colon), scheme);
}

// A 32-bit float as the option's value: an optional sign, digits, point and
// exponent, or the words inf and nan (which the ranges then refuse).
std::optional<float> float_value(std::string_view text) {
    // One leading plus is dropped before from_chars reads the text. A second sign after it, as in
    // "+-1" or "++1", is refused.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-') || text.starts_with('+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    float value = 0;
    // The general format takes both fixed and exponent forms, so "+1e3" gives 1000. It also reads
    // "inf" and "nan"; the range checks then refuse them, because nan fails both comparisons and
    // inf exceeds every upper bound.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // Leftover text, as in "320px", refuses the value instead of taking its prefix. A value too
    // large for a float reports an error and is refused too.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Holds the bounds as numbers for the check and as text for the message, so "0.5" shows exactly as
// written.
struct NumberRange {
    float lowest;
    float highest;
    std::string_view lowest_text;
    std::string_view highest_text;
};

std::string range_message(std::string_view option, const NumberRange& range) {
    return fmt::format("{} needs a number from {} to {}", option, range.lowest_text, range.highest_text);
}

std::string path_message(std::string_view option) { return fmt::format("{} needs a path", option); }

}  // namespace studio_command_line

StartOptions start_options(const CommandLine& line) {
    // Measuring is asked for only without a project; when a project is given, measure is dropped
    // here.
    return StartOptions{line.home, line.instruments, line.instruments_source, line.project, line.link,
                        line.measure && !line.project};
}

std::string_view usage_text() { return studio_command_line::usage; }

std::string version_text(const diagnostics::BuildIdentity& build) {
    return fmt::format("Morvalet {} ({}, {}, {}, {})", build.version, build.commit, build.target, build.package,
                       build.profile);
}

// Scans every word before any parsing, so help or version answer even when other words would be
// refused. The first such word decides.
FirstPassAnswer first_pass(std::span<const std::string> arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--version" || argument == "-v") return FirstPassAnswer::Version;
        if (argument == "--help" || argument == "-h") return FirstPassAnswer::Help;
    }
    return FirstPassAnswer::None;
}

bool is_own_link(std::string_view text) { return studio_command_line::has_scheme(text, "morvalet"); }

FileUrlOutcome file_url_path(std::string_view text) {
    using base::equal_ignoring_ascii_case;
    if (!studio_command_line::has_scheme(text, "file")) return NotAnAddress{};
    // "file:" is five characters, and has_scheme has just found them at the start.
    std::string_view rest = text.substr(5);
    if (!rest.starts_with("//")) return RefusedAddress{fmt::format("{} is not a file's link", base::terminal_text(base::lossy_utf8(text)))};
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    const std::string_view host = rest.substr(0, slash);
    const bool slash_follows = slash != std::string_view::npos;
    const bool here = slash_follows && (host.empty() || equal_ignoring_ascii_case(host, "localhost"));
    if (!here) return RefusedAddress{fmt::format("{} names a file on another computer", base::terminal_text(base::lossy_utf8(text)))};
    // Escapes that name no byte stay as they are; one that names a zero byte
    // would cut the path short where the system reads it, so such a link
    // names no file.
    std::string path = *base::percent_decoded(rest.substr(slash), base::BadEscapes::keep);
    if (path.find('\0') != std::string::npos)
        return RefusedAddress{fmt::format("{} is not a file's link", base::terminal_text(base::lossy_utf8(text)))};
    // The decoded bytes are not checked as UTF-8, so "%ff" yields a path holding that raw byte.
    return std::filesystem::path(std::move(path));
}

bool interface_scale_accepted(float value) {
    // The bounds sit one float step outside 0.9 and 1.5, so both ends pass despite rounding.
    // Because the test is written as a negation, a NaN fails it too.
    if (!(value >= 0.89999986f && value <= 1.5000001f)) return false;
    // Counts 0.05 steps from 0.9 and accepts a value within 0.001 of a whole step. 1.05 is 3
    // steps; 1.02 is 2.4 steps and is refused; 1.00004 is 2.0008 steps and passes.
    const float steps = (value - 0.9f) / 0.05f;
    return std::fabs(steps - std::round(steps)) <= 0.001f;
}

base::Result<CommandLine, std::string> parse_command_line(std::span<const std::string> arguments) {
    using namespace studio_command_line;
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The next word is read before knowing whether the argument takes a value, so any word can
        // become an option's value, even "--width".
        const std::optional<std::string> value =
            i + 1 < arguments.size() ? std::optional<std::string>(arguments[i + 1]) : std::nullopt;
        // Takes the value for the option, or refuses the option with `refused`.
        const auto take = [&](std::string refused) -> base::Result<std::string, std::string> {
            if (!value) return base::fail(std::move(refused));
            // Advancing i consumes the value, so the loop does not read it again as an argument.
            ++i;
            return *value;
        };
        const auto take_number = [&](const NumberRange& range) -> base::Result<float, std::string> {
            // A missing value and a bad value give the same message.
            auto text = take(range_message(argument, range));
            if (!text) return base::fail(std::move(text).error());
            const auto number = float_value(*text);
            // The negated form refuses NaN as well. The bounds are inclusive, so 320 and 8000 pass
            // for --width.
            if (!number || !(*number >= range.lowest && *number <= range.highest))
                return base::fail(range_message(argument, range));
            return *number;
        };
        // Each MORVALET_TRY ends the parse with its failure. Repeating an option overwrites the
        // earlier value.
        if (argument == "--project") {
            line.project = std::filesystem::path(MORVALET_TRY(take(path_message(argument))));
        } else if (argument == "--home") {
            line.home = std::filesystem::path(MORVALET_TRY(take(path_message(argument))));
        } else if (argument == "--instruments") {
            line.instruments = std::filesystem::path(MORVALET_TRY(take(path_message(argument))));
        } else if (argument == "--instruments-source") {
            line.instruments_source = MORVALET_TRY(take("--instruments-source needs an address or a folder"));
        } else if (argument == "--snapshot") {
            line.snapshot = std::filesystem::path(MORVALET_TRY(take(path_message(argument))));
        } else if (argument == "--width") {
            line.width = MORVALET_TRY(take_number({320, 8000, "320", "8000"}));
        } else if (argument == "--height") {
            line.height = MORVALET_TRY(take_number({240, 8000, "240", "8000"}));
        } else if (argument == "--scale") {
            line.scale = MORVALET_TRY(take_number({0.5f, 4, "0.5", "4"}));
        } else if (argument == "--scene") {
            line.scene = MORVALET_TRY(take("--scene needs a name"));
        } else if (argument == "--appearance") {
            const std::string choice = MORVALET_TRY(take("--appearance is dark or light"));
            if (choice == "dark")
                line.appearance = AppearanceChoice::Dark;
            else if (choice == "light")
                line.appearance = AppearanceChoice::Light;
            else
                return base::fail(std::string("--appearance is dark or light"));
        } else if (argument == "--theme") {
            line.theme = MORVALET_TRY(take("--theme needs a theme's id"));
        } else if (argument == "--interface-scale") {
            // One message serves a missing value, an unreadable one and one that is off the steps.
            const std::string refused = "--interface-scale is 0.9 to 1.5 in steps of 0.05";
            const std::string text = MORVALET_TRY(take(refused));
            const auto number = float_value(text);
            if (!number || !interface_scale_accepted(*number)) return base::fail(refused);
            line.interface_scale = *number;
        } else if (argument == "--measure") {
            // --measure takes no value, so i is not advanced.
            line.measure = true;
        } else if (argument.starts_with('-')) {
            // Typed or pasted: its controls are shown, not obeyed.
            return base::fail(fmt::format("unknown argument `{}`; morvalet --help lists them",
                                          base::terminal_text(base::lossy_utf8(argument))));
        } else if (is_own_link(argument)) {
            // The link is kept whole, and a later link replaces an earlier one.
            line.link = argument;
        } else {
            // Any other word is a project. A file address becomes its path, a refused address ends
            // the parse, and a word that is not an address is taken as a path as typed; the last
            // such word wins.
            auto outcome = file_url_path(argument);
            if (auto* refused = std::get_if<RefusedAddress>(&outcome)) return base::fail(std::move(refused->reason));
            if (auto* path = std::get_if<std::filesystem::path>(&outcome))
                line.project = std::move(*path);
            else
                line.project = std::filesystem::path(argument);
        }
    }
    return line;
}

}  // namespace morvalet::application
