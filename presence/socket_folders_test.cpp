/*
 * Checks the runtime folders read from a map standing in for the environment, and the order and
 * count of the candidate socket paths.
 */
#include "presence/socket_folders.hpp"

#include <gtest/gtest.h>

#include <map>

namespace socket_folders_test {

using Paths = std::vector<std::filesystem::path>;

// A name missing from the map reads as unset.
Paths folders_with(std::map<std::string, std::string> environment) {
    return morvalet::presence::runtime_folders_from([&](const char* name) -> std::optional<std::string> {
        auto found = environment.find(name);
        if (found == environment.end()) return std::nullopt;
        return found->second;
    });
}

}  // namespace socket_folders_test

TEST(SocketFolders, RuntimeFoldersSkipUnsetRelativeAndRepeatedOnes) {
    using socket_folders_test::folders_with;
    using Paths = socket_folders_test::Paths;
    EXPECT_EQ(folders_with({}), Paths{"/tmp"});
    EXPECT_EQ(folders_with({{"XDG_RUNTIME_DIR", "/run/user/1000"}, {"TMPDIR", "/tmp/"}}),
              (Paths{"/run/user/1000", "/tmp/"}));
    // Empty and relative values are passed over, and "/var/tmp/" has the same components as
    // "/var//tmp", so only the first spelling is kept.
    EXPECT_EQ(folders_with({{"XDG_RUNTIME_DIR", ""}, {"TMPDIR", "relative/tmp"}, {"TMP", "/var//tmp"},
                            {"TEMP", "/var/tmp/"}}),
              (Paths{"/var//tmp", "/tmp"}));
    // Bytes that are not UTF-8 are a folder like any other.
    EXPECT_EQ(folders_with({{"TMP", "/t\xff"}}), (Paths{"/t\xff", "/tmp"}));
}

TEST(SocketFolders, CandidatesGoDigitByDigitThroughEveryPackagesFolder) {
    using morvalet::presence::candidate_socket_folders;
    const auto paths = candidate_socket_folders({"/run/user/1000", "/tmp/"});
    // Two folders, ten digits, eight subfolders: 160 paths.
    ASSERT_EQ(paths.size(), 160u);
    EXPECT_EQ(paths[0], "/run/user/1000/discord-ipc-0");
    EXPECT_EQ(paths[1], "/run/user/1000/app/com.discordapp.Discord/discord-ipc-0");
    EXPECT_EQ(paths[7], "/run/user/1000/.flatpak/dev.vencord.Vesktop/xdg-run/discord-ipc-0");
    EXPECT_EQ(paths[8], "/run/user/1000/discord-ipc-1");
    EXPECT_EQ(paths[79], "/run/user/1000/.flatpak/dev.vencord.Vesktop/xdg-run/discord-ipc-9");
    // Index 80 starts the second folder, and 84 is its fifth subfolder for digit 0.
    EXPECT_EQ(paths[80], "/tmp/discord-ipc-0");
    EXPECT_EQ(paths[84], "/tmp/snap.discord/discord-ipc-0");
    EXPECT_TRUE(candidate_socket_folders({}).empty());
}
