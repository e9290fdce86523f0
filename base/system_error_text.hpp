#pragma once
// The operating system's description of an errno value.
#include <string>

namespace morvalet::base {

// "No such file or directory" for ENOENT: the text alone, without the number.
std::string system_error_text(int code);

}  // namespace morvalet::base
