#include "platform/files/file_error.hpp"

#include <cstring>

#include "platform/paths/path.hpp"

namespace morvalet::files {

std::string describe(const FileError& error) {
    switch (error.kind) {
        case FileError::Kind::write_zero: return "failed to write whole buffer";
        case FileError::Kind::nul_in_path: return std::string(paths::nul_in_path_text);
        case FileError::Kind::os: break;
    }
    char buffer[256];
    // The GNU strerror_r gives a pointer that may or may not be the buffer.
    return strerror_r(error.code, buffer, sizeof buffer);
}

}  // namespace morvalet::files
