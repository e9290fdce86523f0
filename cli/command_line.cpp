#include "cli/command_line.hpp"

#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "base/utf8.hpp"
#include "cli/benchmark_command.hpp"
#include "cli/check.hpp"
#include "cli/convert.hpp"
#include "cli/info.hpp"
#include "cli/install_instrument.hpp"
#include "cli/render_command.hpp"

namespace morvalet::cli {
namespace {

Outcome unrecognised() { return Outcome::failure(std::string(help_text())); }

bool any_is(std::span<const std::string> arguments, std::string_view a, std::string_view b) {
    for (const std::string& argument : arguments)
        if (argument == a || argument == b) return true;
    return false;
}

void write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        // A closed pipe or a full disk: nothing more can reach the reader.
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

Outcome dispatch(const Options& options, std::span<const std::string> positionals) {
    if (positionals.empty()) return Outcome::report(std::string(help_text()) + "\n");
    const std::string& word = positionals[0];
    const std::size_t count = positionals.size();
    if (word == "help" && count == 1) return Outcome::report(std::string(help_text()) + "\n");
    if (word == "info" && count == 2) return info(options, positionals[1]);
    if (word == "check" && count == 2) return check_argument(options, positionals[1]);
    if (word == "render" && count == 3) return render(options, positionals[1], positionals[2]);
    if (word == "install-instrument" && count == 2) return install_instrument(options, positionals[1]);
    if (word == "benchmark" && count == 1) return benchmark_songs(options);
    if (word == "benchmark" && count == 2) return benchmark_project(options, positionals[1]);
    // Not named in the help text: it serves only projects of the earlier
    // layout, and touches none of the options' folders.
    if (word == "convert" && count == 3) return convert(positionals[1], positionals[2]);
    return unrecognised();
}

Answer answer(std::span<const std::string> arguments) {
    if (any_is(arguments, "-h", "--help")) return {std::string(help_text()) + "\n", {}, 0};
    if (any_is(arguments, "-v", "--version")) return {std::string(version_text), {}, 0};
    for (const std::string& argument : arguments) {
        if (!base::is_valid_utf8(argument))
            return {{}, "the argument " + base::lossy_utf8(argument) + " is not UTF-8 text\n", 1};
    }
    auto line = parse_options(arguments);
    if (!line) return {{}, line.error() + "\n", 1};
    Outcome outcome = dispatch(line->options, line->positionals);
    if (outcome.failed) return {{}, outcome.text + "\n", 1};
    return {std::move(outcome.text), {}, 0};
}

int main(std::span<const std::string> arguments) {
    const Answer a = answer(arguments);
    write_all(STDOUT_FILENO, a.out);
    write_all(STDERR_FILENO, a.err);
    return a.status;
}

}  // namespace morvalet::cli
