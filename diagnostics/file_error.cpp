/*
 * Turns errno into a FileError and renders one as a line of text.
 */
#include "diagnostics/file_error.hpp"

#include <fmt/core.h>

#include <cerrno>

namespace morvalet::diagnostics {

FileError file_error_from_errno(std::string action, std::string path) {
    // Call straight after the failing call, before errno can change.
    return FileError{std::move(action), std::move(path), std::error_code(errno, std::generic_category())};
}

std::string describe(const FileError& error) {
    return fmt::format("could not {} {}: {}", error.action, error.path, error.code.message());
}

}  // namespace morvalet::diagnostics
