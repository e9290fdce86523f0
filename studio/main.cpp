// morvalet: the studio, a digital audio workstation with its window.
#include <csignal>
#include <string>
#include <vector>

#include "application/startup/studio_main.hpp"

int main(int argc, char** argv) {
    // A reader of the measure or snapshot lines that goes away early ends
    // that output, not the studio.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return morvalet::application::studio_main(arguments);
}
