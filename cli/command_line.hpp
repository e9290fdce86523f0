#pragma once
// The whole run of morvalet-cli: help and version first, then the options,
// then one subcommand chosen by the positional arguments.
#include <span>
#include <string>
#include <vector>

#include "cli/options.hpp"
#include "cli/outcome.hpp"

namespace morvalet::cli {

// What the program prints and the status it exits with.
struct Answer {
    std::string out;
    std::string err;
    int status = 0;
    friend bool operator==(const Answer&, const Answer&) = default;
};

// The subcommand the positional arguments name, run; an unrecognised
// command line is the help text as a failure.
Outcome dispatch(const Options& options, std::span<const std::string> positionals);

// The arguments after the program's own name.
Answer answer(std::span<const std::string> arguments);

// Prints the answer and gives the exit status.
int main(std::span<const std::string> arguments);

}  // namespace morvalet::cli
