#pragma once
// The I/O error of project folders and the program's own files: a kind that
// callers branch on, the operating system's error number when there is one,
// and the one-line text a person sees.
#include <string>

namespace morvalet::document {

enum class IoKind {
    NotFound,
    PermissionDenied,
    AlreadyExists,
    WouldBlock,
    Unsupported,
    InvalidInput,
    Interrupted,
    WriteZero,
    Other,
};

struct IoError {
    IoKind kind = IoKind::Other;
    int code = 0;  // errno, or 0 for an error made here
    std::string text;
};

// The error for `code` (an errno value) with the system's description.
IoError io_error_from_errno(int code);

// An error made here, with its own text.
IoError io_error(IoKind kind, std::string text);

// The text of a path holding a NUL byte, which no system call is given.
IoError nul_in_path_error();

// The error's text as a new string.
std::string describe_io_error(const IoError& error);

}  // namespace morvalet::document
