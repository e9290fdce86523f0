#include <gtest/gtest.h>

#include <unistd.h>

#include "document/temporary_folder_for_tests.hpp"
#include "document/whole_file.hpp"

namespace morvalet::document {
namespace {

using testing::read_text;
using testing::TemporaryFolder;
using testing::write_text;

TEST(WholeFile, SiblingNames) {
    EXPECT_EQ(partial_path("/h/settings.json"), "/h/settings.json.partial");
    EXPECT_EQ(damaged_path("recent-projects.json"), "recent-projects.json.damaged");
    EXPECT_EQ(partial_path("/h/.."), "/h/../.partial");
    EXPECT_EQ(damaged_path("/"), "/.damaged");
}

TEST(WholeFile, WritesThroughThePartialSiblingAndMakesMissingFolders) {
    TemporaryFolder tmp;
    const auto target = tmp / "a/b/c/file.json";
    ASSERT_TRUE(write_file_atomically(target, "first"));
    ASSERT_TRUE(write_file_atomically(target, "second, longer"));
    EXPECT_EQ(read_text(target), "second, longer");
    EXPECT_FALSE(std::filesystem::exists(partial_path(target)));
}

TEST(WholeFile, FailedWriteLeavesTheTargetAndNoPartial) {
    TemporaryFolder tmp;
    const auto target = tmp / "file.json";
    write_text(target, "old");
    // The partial sibling leads to a device that refuses every byte.
    ASSERT_EQ(symlink("/dev/full", partial_path(target).c_str()), 0);
    const auto written = write_file_atomically(target, "new");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().text, "No space left on device");
    EXPECT_EQ(read_text(target), "old");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(partial_path(target))));
}

TEST(WholeFile, FailedRenameLeavesThePartial) {
    TemporaryFolder tmp;
    const auto target = tmp / "taken";
    write_text(target / "inside", "x");  // a folder that is not empty stands at the target
    ASSERT_FALSE(write_file_atomically(target, "new"));
    EXPECT_EQ(read_text(partial_path(target)), "new");
}

TEST(WholeFile, PathsWithNulAreRefusedWhole) {
    TemporaryFolder tmp;
    const std::string cut = (tmp / "name").native();
    const std::filesystem::path with_nul = cut + std::string("\0.json", 6);
    const auto written = write_file_atomically(with_nul, "x");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().text, "file name contained an unexpected NUL byte");
    EXPECT_FALSE(std::filesystem::exists(cut));
    EXPECT_FALSE(std::filesystem::exists(cut + ".partial"));
    EXPECT_FALSE(rename_into_place(with_nul, tmp / "other"));
}

TEST(WholeFile, SetAsideSaysWhereTheFileWent) {
    TemporaryFolder tmp;
    const auto file = tmp / "recent-projects.json";
    write_text(file, "{");
    EXPECT_EQ(set_aside_file("R", file), "R; the old file is kept as " + (tmp / "recent-projects.json.damaged").native());
    EXPECT_EQ(read_text(tmp / "recent-projects.json.damaged"), "{");
    EXPECT_EQ(set_aside_file("R", tmp / "missing.json"),
              "R; the old file could not be set aside: No such file or directory");
}

}  // namespace
}  // namespace morvalet::document
