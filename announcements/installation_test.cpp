/*
 * Tests the two installation detections on hand-made facts that point into a temporary folder, so
 * the host's own environment and files do not affect the results.
 */
#include "announcements/installation.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::announcements {
namespace installation_test {

TEST(InstallationKind, CountsSandboxesStorePathsAndTheMarker) {
    base::testing::TemporaryFolder folder;
    InstallationFacts facts;
    // A missing flatpak_info path inside the temporary folder keeps the host's real
    // "/.flatpak-info" out of the baseline. With no marker beside the executable, the baseline is
    // false.
    facts.flatpak_info = folder / "no-flatpak-info";
    facts.executable = folder / "bin" / "morvalet";
    EXPECT_FALSE(detect_installation_kind(facts));

    InstallationFacts snap = facts;
    // An empty SNAP still counts, because only its presence is checked.
    snap.snap = "";
    EXPECT_TRUE(detect_installation_kind(snap));
    InstallationFacts flatpak = facts;
    // Any existing entry counts, including a folder.
    flatpak.flatpak_info = folder.path();
    EXPECT_TRUE(detect_installation_kind(flatpak));
    InstallationFacts nix = facts;
    nix.executable = "/nix/store/abc-morvalet/bin/morvalet";
    EXPECT_TRUE(detect_installation_kind(nix));
    // This fails because the comparison is by component and "storehouse" is not "store".
    nix.executable = "/nix/storehouse/bin/morvalet";
    EXPECT_FALSE(detect_installation_kind(nix));

    // "bin" must exist for "bin/../share/morvalet/installation" to resolve to the marker.
    std::filesystem::create_directories(folder / "bin");
    std::filesystem::create_directories(folder / "share" / "morvalet");
    const auto marker = folder / "share" / "morvalet" / "installation";
    // Trailing newlines, spaces and tabs are trimmed. Case, extra words and a byte that is not
    // valid UTF-8 each make the marker count as absent.
    const std::pair<std::string, bool> markers[] = {
        {"package-manager\n", true}, {"  package-manager \t", true}, {"Package-manager", false},
        {"package-manager x", false}, {"\xFFpackage-manager", false}};
    for (const auto& [text, managed] : markers) {
        // Each case truncates and rewrites the same marker before detection runs.
        std::ofstream(marker, std::ios::binary) << text;
        EXPECT_EQ(detect_installation_kind(facts), managed) << text;
    }
}

TEST(RunningAppImage, NeedsAnAbsoluteImageAndAnExecutableInsideTheMountedFolder) {
    base::testing::TemporaryFolder folder;
    std::ofstream(folder / "Morvalet.AppImage") << "image";
    // The link makes APPIMAGE differ from its canonical target, so the expected value shows that
    // the link was resolved.
    std::filesystem::create_symlink(folder / "Morvalet.AppImage", folder / "link.AppImage");
    InstallationFacts facts;
    facts.appimage = (folder / "link.AppImage").native();
    // The mount folder need not exist, because only path components are compared against it.
    facts.appdir = "/tmp/.mount_Morval";
    facts.executable = "/tmp/.mount_Morval/usr/bin/morvalet";
    EXPECT_EQ(find_running_appimage(facts), std::filesystem::canonical(folder / "Morvalet.AppImage"));

    auto changed = [&](auto change) {
        InstallationFacts copy = facts;
        change(copy);
        return find_running_appimage(copy);
    };
    EXPECT_FALSE(changed([](InstallationFacts& f) { f.appimage = "link.AppImage"; }));
    EXPECT_FALSE(changed([](InstallationFacts& f) { f.executable = "/usr/bin/morvalet"; }));
    // The folder name shares a prefix with ".mount_Morval" but is a different component.
    EXPECT_FALSE(changed([](InstallationFacts& f) { f.executable = "/tmp/.mount_Morvalet2/usr/bin/morvalet"; }));
    EXPECT_FALSE(changed([](InstallationFacts& f) { f.appdir = "/"; }));
    EXPECT_FALSE(changed([](InstallationFacts& f) { f.appdir = std::nullopt; }));
    // An existing folder is not a regular file, so it is refused.
    EXPECT_FALSE(changed([&](InstallationFacts& f) { f.appimage = folder.path().native(); }));
}

}  // namespace installation_test
}  // namespace morvalet::announcements
