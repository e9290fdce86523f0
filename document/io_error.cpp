/*
 * Builds IoError values in two ways: from an errno number, with the system's text and a kind
 * mapped from that number, or from a kind and text made here with code 0.
 */
#include "document/io_error.hpp"

#include <cerrno>
#include <cstring>

#include "platform/paths/path.hpp"

namespace morvalet::document {
namespace {

// Only the listed errno values get their own kind; any other number gives Other, and WriteZero
// never comes out of this mapping.
IoKind kind_of_errno(int code) {
    switch (code) {
        case ENOENT: return IoKind::NotFound;
        case EACCES:
        case EPERM: return IoKind::PermissionDenied;
        case EEXIST: return IoKind::AlreadyExists;
        case EWOULDBLOCK: return IoKind::WouldBlock;
        case ENOSYS:
        case EOPNOTSUPP: return IoKind::Unsupported;
        case EINVAL: return IoKind::InvalidInput;
        case EINTR: return IoKind::Interrupted;
        default: return IoKind::Other;
    }
}

}  // namespace

IoError io_error_from_errno(int code) {
    char buffer[256];
    // The GNU strerror_r gives a pointer that may or may not be the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return IoError{kind_of_errno(code), code, text};
}

IoError io_error(IoKind kind, std::string text) { return IoError{kind, 0, std::move(text)}; }

IoError nul_in_path_error() { return io_error(IoKind::InvalidInput, std::string(paths::nul_in_path_text)); }

std::string describe_io_error(const IoError& error) { return error.text; }

}  // namespace morvalet::document
