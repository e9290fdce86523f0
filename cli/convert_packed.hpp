#pragma once
// Converting an earlier packed file (one zstd stream of a tar archive with
// the manifest "morvalet.json" first) into a packed file of the current
// layout.
#include <string>

#include "cli/outcome.hpp"

namespace morvalet::cli {

// `earlier` is a plain file and nothing is at `new_place`.
Outcome convert_packed(const std::string& earlier, const std::string& new_place);

}  // namespace morvalet::cli
