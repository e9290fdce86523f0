#pragma once
// Showing a path or web address with the desktop's default handler.
#include <string_view>

#include "application/instance/instance_error.hpp"
#include "base/result.hpp"

namespace morvalet::places {

// Starts "xdg-open", found on the search path, with the text as its one
// argument and the studio's standard output and error, without waiting for
// it; the error when it could not be started (ENOENT when it is not there).
base::Status<instance::InstanceError> show_in_file_manager(std::string_view text);

}  // namespace morvalet::places
