#pragma once
// The failures of claiming the instance, handing over to it, watching its
// folder and handing paths to the desktop.
#include <cstdint>
#include <string>

#include "platform/files/file_error.hpp"

namespace morvalet::instance {

struct InstanceError {
    enum class Kind : std::uint8_t {
        os,            // `code` is the errno value
        file,          // writing a note: `file` tells the step
        not_text  // a project path or link that is not UTF-8 cannot go into a note
    };
    Kind kind = Kind::os;
    int code = 0;
    files::FileError file;
};

// The system's words for the error, or "the project path or link is not UTF-8 text".
std::string describe(const InstanceError& error);

}  // namespace morvalet::instance
