#pragma once
// morvalet-cli info <project>: a few lines on what the project's song holds.
#include <span>
#include <string>

#include "cli/options.hpp"
#include "cli/outcome.hpp"
#include "model/records.hpp"

namespace morvalet::cli {

Outcome info(const Options& options, const std::string& project);

// The report's lines for `song`, then one line per note of the opening.
std::string song_description(const model::ProjectRecord& song, std::span<const std::string> notes);

}  // namespace morvalet::cli
