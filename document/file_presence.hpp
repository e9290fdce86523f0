#pragma once
// Whether a path names anything at all, the way the project folders ask it
// before putting something there.
#include <filesystem>

namespace morvalet::document {

// True when something is at `path`: a file, a folder, a link (not followed,
// so a dangling one counts) or anything else. A path holding a NUL byte names
// nothing the system can reach.
bool exists_as_anything(const std::filesystem::path& path);

}  // namespace morvalet::document
