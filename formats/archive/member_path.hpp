#pragma once
// Archive member names that stay inside the folder they are unpacked into.
#include <string_view>

namespace morvalet::archive {

// Not empty, not starting with "/", and no empty, "." or ".." component
// between its "/" separators.
bool is_safe_member_path(std::string_view name);

}  // namespace morvalet::archive
