#pragma once
// The failure of one file-system call: what was done, to which path, and the
// system's error.
#include <string>
#include <system_error>

namespace morvalet::diagnostics {

struct FileError {
    std::string action;  // "create", "open", "rename", "list", ...
    std::string path;
    std::error_code code;
};

// The error from `errno` as it stands now.
FileError file_error_from_errno(std::string action, std::string path);

// "could not {action} {path}: {system text}"
std::string describe(const FileError& error);

}  // namespace morvalet::diagnostics
