#pragma once
// Finding a program the way a shell would, but never in the working folder.
#include <optional>
#include <string>
#include <string_view>

namespace morvalet::process {

// The first regular file named `name` that can be run, in the absolute
// folders of `search_path` (PATH's form) in their order. Empty and relative
// entries name the working folder and are skipped: what runs must not depend
// on where the program happened to be started. A name holding "/" is taken
// as it is.
std::optional<std::string> find_program(std::string_view name, std::string_view search_path);

// The same over PATH, or "/usr/local/bin:/usr/bin:/bin" when it is not set.
std::optional<std::string> find_program(std::string_view name);

}  // namespace morvalet::process
