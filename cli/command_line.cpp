#include "cli/command_line.hpp"

#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "base/system_error_text.hpp"
#include "base/text.hpp"
#include "base/utf8.hpp"
#include "cli/benchmark_command.hpp"
#include "cli/check.hpp"
#include "cli/convert.hpp"
#include "cli/ending_signals.hpp"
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

// Writes the whole text; gives 0, or the errno of the write that failed.
int write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        // A closed pipe or a full disk: nothing more can reach the reader.
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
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
            return {{}, "the argument " + base::terminal_text(argument) + " is not UTF-8 text\n", 1};
    }
    auto line = parse_options(arguments);
    if (!line) return {{}, base::terminal_lines(line.error()) + "\n", 1};
    Outcome outcome = dispatch(line->options, line->positionals);
    // What reaches the terminal steers nothing there, whatever a file or a
    // server put into it; the line feeds are the program's own.
    if (outcome.failed) return {{}, base::terminal_lines(outcome.text) + "\n", 1};
    return {base::terminal_lines(outcome.text), {}, 0};
}

int main(std::span<const std::string> arguments) {
    Answer a = answer(arguments);
    end_here_if_stopped();
    if (const int failed = write_all(STDOUT_FILENO, a.out); failed != 0) {
        // A report that did not arrive is no success. A reader that went
        // away (a closed pipe) needs no word about it.
        if (failed != EPIPE)
            a.err += "the report could not be written to standard output: " + base::system_error_text(failed) + "\n";
        a.status = 1;
    }
    write_all(STDERR_FILENO, a.err);
    return a.status;
}

}  // namespace morvalet::cli
