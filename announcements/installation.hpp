#pragma once
// What the announcements know of the running program: its version and
// system, whether a package manager or a sandbox looks after it, and
// whether it runs from an AppImage.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "announcements/announcement.hpp"

namespace morvalet::announcements {

struct Installation {
    Version version;
    Platform platform = Platform::linux;
    Architecture architecture = Architecture::x64;
    bool managed = false;
    bool appimage = false;
    friend bool operator==(const Installation&, const Installation&) = default;
};

// What the two detections read, so that tests can give their own.
struct InstallationFacts {
    std::filesystem::path flatpak_info = "/.flatpak-info";
    std::optional<std::string> snap;      // $SNAP
    std::optional<std::string> appimage;  // $APPIMAGE
    std::optional<std::string> appdir;    // $APPDIR
    std::optional<std::filesystem::path> executable;
};
// The facts of this process: its environment and /proc/self/exe.
InstallationFacts running_facts();

// Managed by a package manager or a sandbox: "/.flatpak-info" exists, SNAP
// is set, the executable lies below /nix/store, or the marker
// "../share/morvalet/installation" beside it says "package-manager".
bool detect_installation_kind(const InstallationFacts& facts);

// The canonical path of the regular file named by APPIMAGE when the
// executable runs from inside APPDIR; none otherwise.
std::optional<std::filesystem::path> find_running_appimage(const InstallationFacts& facts);

// This build's installation, none when its own version text does not parse.
std::optional<Installation> this_installation(std::string_view version_text, const InstallationFacts& facts,
                                              bool runs_from_appimage);

}  // namespace morvalet::announcements
