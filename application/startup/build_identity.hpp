#pragma once
// What this build of the studio program is: version, source revision,
// target, packaging and profile, as the version text, the journal's start
// line and crash reports name it.
#include <filesystem>

#include "diagnostics/crash_report.hpp"

namespace morvalet::application {

// Made once on first use and kept for the life of the process.
const diagnostics::BuildIdentity& build_identity();

// The identity for a program at `program` (an absolute path): the package
// is read from "../share/morvalet/package" beside its folder.
diagnostics::BuildIdentity build_identity_for(const std::filesystem::path& program);

}  // namespace morvalet::application
