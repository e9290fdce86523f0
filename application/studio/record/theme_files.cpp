#include "application/studio/record/theme_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <string_view>

#include "base/utf8.hpp"

namespace morvalet::studio {

namespace theme_files {

constexpr std::string_view theme_extension = ".toml";

// The stem of a theme file's name; empty when the name is none.
std::string_view theme_stem(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // A name whose only dot is its first character has no stem.
    if (dot == std::string_view::npos || dot == 0) return {};
    if (name.substr(dot) != theme_extension) return {};
    return name.substr(0, dot);
}

}  // namespace theme_files

std::vector<ThemeFile> list_folder_entries(const std::filesystem::path& folder) {
    std::vector<ThemeFile> files;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return files;
    const int folder_fd = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        const std::string_view stem = theme_files::theme_stem(name);
        if (stem.empty() || !base::is_valid_utf8(name)) continue;
        struct stat status {};
        if (::fstatat(folder_fd, entry->d_name, &status, 0) != 0 || !S_ISREG(status.st_mode)) continue;
        files.push_back({std::string(name), std::string(stem)});
    }
    ::closedir(listing);
    return files;
}

}  // namespace morvalet::studio
