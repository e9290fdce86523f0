#pragma once
// The subcommand "convert": a project of the earlier layout (a folder with
// "project.json", or a zstd-compressed tar file) made again in the current
// layout at a new place, which is then opened to prove it reads.
#include <string>

#include "cli/outcome.hpp"

namespace morvalet::cli {

// Reads `earlier` only; on failure whatever this run made at `new_place` is
// removed again, and nothing that was there before.
Outcome convert(const std::string& earlier, const std::string& new_place);

}  // namespace morvalet::cli
