// morvalet-cli: works with Morvalet projects and instruments without a window.
#include <csignal>
#include <string>
#include <vector>

#include "cli/command_line.hpp"
#include "cli/ending_signals.hpp"

int main(int argc, char** argv) {
    // A reader that goes away early (morvalet-cli … | head) ends the output,
    // not the program: writes then fail and are given up.
    std::signal(SIGPIPE, SIG_IGN);
    morvalet::cli::remove_leftovers_when_stopped();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const int status = morvalet::cli::main(arguments);
    morvalet::cli::end_here_if_stopped();
    return status;
}
