#pragma once
// The subcommand "benchmark": how much of the time budget the engine uses,
// for the built-in test songs or for one project at each block size.
#include <string>

#include "cli/options.hpp"
#include "cli/outcome.hpp"

namespace morvalet::cli {

Outcome benchmark_songs(const Options& options);
Outcome benchmark_project(const Options& options, const std::string& project);

}  // namespace morvalet::cli
