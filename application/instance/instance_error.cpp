/*
 * Turns an `InstanceError` into text according to its kind.
 */
#include "application/instance/instance_error.hpp"

#include "base/system_error_text.hpp"

namespace morvalet::instance {

std::string describe(const InstanceError& error) {
    switch (error.kind) {
        case InstanceError::Kind::os: return base::system_error_text(error.code);
        case InstanceError::Kind::file: return files::describe(error.file);
        case InstanceError::Kind::not_text: return "the project path or link is not UTF-8 text";
    }
    // Reached only by a kind value outside the named ones, which is then described as an errno
    // value.
    return base::system_error_text(error.code);
}

}  // namespace morvalet::instance
