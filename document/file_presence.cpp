/*
 * Uses `lstat` so links are not followed. The NUL check comes first because `c_str` would cut the
 * path at that byte.
 */
#include "document/file_presence.hpp"

#include <sys/stat.h>

#include "platform/paths/path.hpp"

namespace morvalet::document {

bool exists_as_anything(const std::filesystem::path& path) {
    struct stat st {};
    return !paths::holds_nul(path.native()) && ::lstat(path.c_str(), &st) == 0;
}

}  // namespace morvalet::document
