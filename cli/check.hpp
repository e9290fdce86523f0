#pragma once
// morvalet-cli check <project folder or its project file>: every edit and
// every recording and plug-in state of the folder read back, and a report of
// what does not match what was stored. It changes nothing.
#include <filesystem>
#include <string>

#include "cli/options.hpp"
#include "cli/outcome.hpp"
#include "document/project/verify_project.hpp"

namespace morvalet::cli {

// The command line's argument made a folder first: a shortcut is refused,
// a project file stands for its folder, anything else is checked as given.
Outcome check_argument(const Options& options, const std::string& argument);

Outcome check(const std::filesystem::path& folder);

// The report's lines; a failure when anything did not read.
Outcome verification_text(const document::Verification& verification);

}  // namespace morvalet::cli
