#pragma once
// The two questions both plug-in formats ask of a path given as a bundle:
// is it a folder, and what is its name without the extension.
#include <sys/stat.h>

#include <string>
#include <string_view>

namespace morvalet::plugin_host {

// Follows links, as opening the library inside the bundle will.
inline bool is_folder(const std::string& path) {
    struct stat status{};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The name without its last extension; a name whose only "." is its first
// byte is kept whole.
inline std::string_view stem_of(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return name;
    return name.substr(0, dot);
}

}  // namespace morvalet::plugin_host
