#pragma once
// The failure of a file operation of this module: the step that failed and
// the operating system's error number, or one of the two failures made here.
#include <string>

namespace morvalet::files {

struct FileError {
    enum class Kind {
        os,           // `code` is the errno value
        write_zero,   // a write took no bytes
        nul_in_path,  // the path holds a NUL byte and never reached the system
    };
    enum class Step {
        create_folder,  // making the target's folder chain
        open,           // creating the partial file
        write,
        sync,           // syncing or closing the partial file
        rename,
        sync_folder,    // the folder after the rename: the new file is in place
    };
    Kind kind = Kind::os;
    Step step = Step::open;
    int code = 0;
};

// The text a person sees: the system's description of the error number, or
// "failed to write whole buffer", or "file name contained an unexpected NUL
// byte".
std::string describe(const FileError& error);

}  // namespace morvalet::files
