/*
 * Checks which entries of a temporary folder list_folder_entries accepts as theme files, and that
 * an absent folder gives none.
 */
#include "application/studio/record/theme_files.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::studio {
namespace theme_files_test {

TEST(ThemeFiles, OnlyRegularFilesWithALowerCaseTomlExtensionAndAStem) {
    base::testing::TemporaryFolder folder;
    const auto file = [&](const std::string& name) { std::ofstream(folder / name) << "x = 1\n"; };
    file(".toml");
    file("X.TOML");
    file("dark.toml");
    file("notes.toml.bak");
    file("light.Toml");
    // The byte \xff never occurs in valid UTF-8, so this name is refused.
    file(std::string("bad\xff.toml"));
    std::filesystem::create_directory(folder / "x.toml");
    // A link to nothing cannot be examined, so it is skipped.
    std::filesystem::create_symlink(folder / "missing", folder / "gone.toml");

    EXPECT_EQ(list_folder_entries(folder.path()), (std::vector<ThemeFile>{{"dark.toml", "dark"}}));
}

TEST(ThemeFiles, AFolderThatCannotBeReadHasNone) {
    base::testing::TemporaryFolder folder;
    EXPECT_TRUE(list_folder_entries(folder / "absent").empty());
}

}  // namespace theme_files_test
}  // namespace morvalet::studio
