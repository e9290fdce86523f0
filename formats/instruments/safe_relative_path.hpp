#pragma once
// File names in instrument files that may be joined to a folder.
#include <string_view>

namespace morvalet::instruments {

// Not empty, not starting with "/", holding no backslash and no NUL, and
// with no empty, "." or ".." component between its "/" separators.
bool is_safe_relative_path(std::string_view path);

}  // namespace morvalet::instruments
