/*
 * Looks a name up over a PATH-form list: it splits on ':', tries only entries beginning with '/',
 * and returns the first regular, executable match.
 */
#include "platform/process/program_lookup.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace morvalet::process {

std::optional<std::string> find_program(std::string_view name, std::string_view search_path) {
    if (name.find('/') != std::string_view::npos) return std::string(name);
    std::size_t start = 0;
    // The <= also visits the empty entry after a trailing ':' or in an empty list. For example,
    // "/bin:" gives "/bin" and then "", which is skipped.
    while (start <= search_path.size()) {
        std::size_t end = search_path.find(':', start);
        if (end == std::string_view::npos) end = search_path.size();
        const std::string_view folder = search_path.substr(start, end - start);
        if (folder.starts_with('/')) {
            std::string candidate = std::string(folder) + "/" + std::string(name);
            struct stat facts {};
            // stat follows links, so a link to an executable regular file counts.
            if (::stat(candidate.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        // After the last entry, end + 1 passes the size and ends the loop.
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<std::string> find_program(std::string_view name) {
    const char* path = std::getenv("PATH");
    return find_program(name, path != nullptr ? std::string_view(path) : std::string_view("/usr/local/bin:/usr/bin:/bin"));
}

}  // namespace morvalet::process
