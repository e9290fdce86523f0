/*
 * Gathers what the running process can tell about itself and derives from it how the program is
 * installed. running_facts reads the SNAP, APPIMAGE and APPDIR variables and the target of
 * /proc/self/exe into InstallationFacts. detect_installation_kind and find_running_appimage work
 * only on such facts, so tests can hand in their own. this_installation pairs the parsed version
 * with the managed flag and an AppImage flag chosen by its caller.
 */
#include "announcements/installation.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "announcements/text_rules.hpp"
#include "announcements/version.hpp"
#include "base/utf8.hpp"

namespace morvalet::announcements {

namespace {

// An unset variable gives none, while a set but empty one gives an empty string;
// detect_installation_kind counts SNAP by its presence alone.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

// Whether `path` lies inside `folder`, compared component by component.
bool lies_within(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // `p` steps along with `f`, so whole components are compared: "/nix/storehouse/bin" is not
    // within "/nix/store" because "storehouse" differs from "store". A path equal to the folder
    // counts as within it.
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

bool marker_says_package_manager(const std::filesystem::path& marker) {
    std::error_code error;
    // A marker larger than 4096 bytes or not a regular file is refused before it is read.
    if (!std::filesystem::is_regular_file(marker, error) || std::filesystem::file_size(marker, error) > 4096)
        return false;
    std::ifstream in(marker, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    // Surrounding Unicode space is trimmed, but the match is exact and case-sensitive, so
    // "Package-manager" or "package-manager x" does not count.
    return base::is_valid_utf8(text) && trim_unicode_space(text) == "package-manager";
}

}  // namespace

InstallationFacts running_facts() {
    InstallationFacts facts;
    facts.snap = environment("SNAP");
    facts.appimage = environment("APPIMAGE");
    facts.appdir = environment("APPDIR");
    std::error_code error;
    // When the link cannot be read, `executable` stays empty, and the checks below that need it
    // answer false or none.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) facts.executable = executable;
    return facts;
}

bool detect_installation_kind(const InstallationFacts& facts) {
    std::error_code error;
    // Looking at the link itself means that a dangling symlink at that path still counts, and so
    // does a folder. A path that cannot be read counts as absent.
    if (std::filesystem::exists(std::filesystem::symlink_status(facts.flatpak_info, error))) return true;
    if (facts.snap) return true;
    if (!facts.executable) return false;
    if (lies_within(*facts.executable, "/nix/store")) return true;
    // An executable at "/usr/bin/morvalet" gives "/usr/bin/../share/morvalet/installation", which
    // the system resolves through "/usr/bin".
    return marker_says_package_manager(facts.executable->parent_path() / "../share/morvalet/installation");
}

std::optional<std::filesystem::path> find_running_appimage(const InstallationFacts& facts) {
    if (!facts.appimage || !facts.appdir || !facts.executable) return std::nullopt;
    // A relative APPIMAGE is refused because it would depend on the current folder.
    if (facts.appimage->empty() || facts.appimage->front() != '/') return std::nullopt;
    const std::filesystem::path appdir(*facts.appdir);
    // The root is refused: "/" has an empty relative path, and every absolute executable would lie
    // within it.
    if (facts.appdir->empty() || facts.appdir->front() != '/' || appdir.relative_path().empty()) return std::nullopt;
    if (!lies_within(*facts.executable, appdir)) return std::nullopt;
    std::error_code error;
    const auto canonical = std::filesystem::canonical(std::filesystem::path(*facts.appimage), error);
    // Symlinks are resolved first. A name that resolves to a folder or to nothing gives none.
    if (error || !std::filesystem::is_regular_file(canonical, error)) return std::nullopt;
    return canonical;
}

std::optional<Installation> this_installation(std::string_view version_text, const InstallationFacts& facts,
                                              bool runs_from_appimage) {
    const auto version = parse_version(version_text);
    if (!version) return std::nullopt;
    return Installation{*version, Platform::linux, Architecture::x64, detect_installation_kind(facts),
                        runs_from_appimage};
}

}  // namespace morvalet::announcements
