/*
 * Finds the plug-in host program and the CLAP and VST3 plug-in files on disk. find_host_program
 * takes an environment override, or else looks beside the running executable and then one folder
 * above it. find_plugin_files walks the extra folders and each format's standard folders to a
 * fixed depth, matching names by extension without regard to ASCII case, then sorts the results
 * and removes duplicates. file_name_text gives a path's name as UTF-8 text.
 */
#include "plugins/plugin_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "base/utf8.hpp"
#include "platform/paths/path.hpp"
#include "base/text.hpp"

namespace morvalet::host {
namespace {

// Depth counts down by one per level: matches are still taken at depth 0 but nothing there is
// entered, so names up to six levels below a root are found.
constexpr int search_depth = 6;

bool regular_file(const std::string& path) {
    struct stat info{};
    // stat follows links, so a link to a regular file counts.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The name's extension is the part after its last "."; a name whose only
// "." is its first byte has none.
bool has_extension(std::string_view name, std::string_view extension) {
    const auto tail = paths::split_name(name).extension;
    // Example: "Synth.CLAP" matches "clap", but a file named just ".clap" does not.
    return tail && base::equal_ignoring_ascii_case(*tail, extension);
}

}  // namespace

std::optional<std::string> find_host_program_beside(std::string_view executable) {
    const auto folder = paths::parent(executable);
    // A bare name has no folder to look in, and an empty parent is treated the same way.
    if (!folder || folder->empty()) return std::nullopt;
    const std::string beside = paths::join(*folder, "morvalet-plugin-host");
    if (regular_file(beside)) return beside;
    // Then one folder up, unless that parent is missing or empty.
    if (const auto above = paths::parent(*folder); above && !above->empty()) {
        const std::string candidate = paths::join(*above, "morvalet-plugin-host");
        if (regular_file(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> find_host_program() {
    // The environment value is returned as it is, with no check that a file exists there.
    if (const char* given = std::getenv("MORVALET_PLUGIN_HOST")) return std::string(given);
    std::string executable(4096, '\0');
    // readlink adds no terminator; a length that fills the whole buffer may be truncated and is
    // refused, as is a failure.
    const ssize_t length = ::readlink("/proc/self/exe", executable.data(), executable.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= executable.size()) return std::nullopt;
    executable.resize(static_cast<std::size_t>(length));
    return find_host_program_beside(executable);
}

std::vector<std::string> plugin_folders(PluginFormat format) {
    std::vector<std::string> folders;
    const char* home = std::getenv("HOME");
    if (format == PluginFormat::clap) {
        if (const char* clap_path = std::getenv("CLAP_PATH")) {
            const std::string_view pieces(clap_path);
            std::size_t at = 0;
            for (;;) {
                const std::size_t colon = pieces.find(':', at);
                // Example: "a::b:" gives the pieces "a", "", "b" and "", and only "a" and "b" are
                // kept.
                const std::string_view piece = pieces.substr(at, colon == std::string_view::npos ? colon : colon - at);
                // An empty piece names no folder that can be read.
                if (!piece.empty()) folders.emplace_back(piece);
                if (colon == std::string_view::npos) break;
                at = colon + 1;
            }
        }
        // CLAP_PATH folders come first, then the home folder only when HOME is set, then the
        // system folders.
        if (home) folders.push_back(paths::join(home, ".clap"));
        folders.emplace_back("/usr/lib/clap");
        folders.emplace_back("/usr/local/lib/clap");
    } else {
        if (home) folders.push_back(paths::join(home, ".vst3"));
        folders.emplace_back("/usr/lib/vst3");
        folders.emplace_back("/usr/local/lib/vst3");
    }
    return folders;
}

void collect_plugin_files(const std::string& folder, std::string_view extension, int depth,
                          std::vector<std::string>& found) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return;
    // Sub-folders are walked after the listing is closed, so a deep walk
    // holds one descriptor at a time.
    std::vector<std::string> sub_folders;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        // Skipping these keeps the walk from entering the folder itself or climbing to its parent.
        if (name == "." || name == "..") continue;
        std::string path = paths::join(folder, name);
        // A match is taken whether it is a file or a folder and is not walked into, so a bundle
        // folder is listed once rather than searched.
        if (has_extension(name, extension)) {
            found.push_back(std::move(path));
            continue;
        }
        if (depth <= 0) continue;
        // The status only for non-matches, and only when the type the
        // listing gives cannot settle it.
        bool is_folder = entry->d_type == DT_DIR;
        // fstatat with flags 0 follows a link, so a link to a folder is walked; a loop of links
        // stops at the depth limit.
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info{};
            is_folder = ::fstatat(::dirfd(listing), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        if (is_folder) sub_folders.push_back(std::move(path));
    }
    ::closedir(listing);
    for (const auto& sub : sub_folders) collect_plugin_files(sub, extension, depth - 1, found);
}

std::vector<std::string> find_plugin_files(const std::vector<std::string>& extra_folders) {
    std::vector<std::string> found;
    for (const auto& [format, extension] :
         {std::pair{PluginFormat::clap, std::string_view("clap")}, std::pair{PluginFormat::vst3, std::string_view("vst3")}}) {
        // Each extension is searched in the extra folders first and then in the format's own
        // folders; a folder in both lists is walked twice, and the duplicates are removed below.
        for (const auto& folder : extra_folders) collect_plugin_files(folder, extension, search_depth, found);
        for (const auto& folder : plugin_folders(format)) collect_plugin_files(folder, extension, search_depth, found);
    }
    std::sort(found.begin(), found.end(),
              [](const std::string& a, const std::string& b) { return paths::compare_paths(a, b) < 0; });
    // unique removes only neighbours, so it depends on the sort placing paths that same_path calls
    // equal next to each other.
    found.erase(std::unique(found.begin(), found.end(),
                            [](const std::string& a, const std::string& b) { return paths::same_path(a, b); }),
                found.end());
    return found;
}

std::string file_name_text(std::string_view path) {
    const auto name = paths::file_name(path);
    // When the path has no file name, the whole path is converted instead.
    return base::lossy_utf8(name ? *name : path);
}

}  // namespace morvalet::host
