/*
 * Tests the whole-file helpers against real files in a fresh temporary folder per test. They check
 * the sibling names, that a write leaves the target whole and no partial behind even when it
 * fails, that reads refuse special files, folders and oversized files without waiting or reading,
 * that paths with a NUL are never cut short, and the notice set_aside_file returns.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/temporary_folder_for_tests.hpp"
#include "document/whole_file.hpp"

namespace morvalet::document {
namespace {

using testing::read_text;
using testing::TemporaryFolder;
using testing::write_text;

// A path whose last part is ".." or that is the root gets the suffix as a name of its own inside
// that folder, rather than being glued onto the last part as "/h/...partial".
TEST(WholeFile, SiblingNames) {
    EXPECT_EQ(partial_path("/h/settings.json"), "/h/settings.json.partial");
    EXPECT_EQ(damaged_path("recent-projects.json"), "recent-projects.json.damaged");
    EXPECT_EQ(partial_path("/h/.."), "/h/../.partial");
    EXPECT_EQ(damaged_path("/"), "/.damaged");
}

// The second contents are longer than the first, so a leftover tail would show if the target were
// written in place.
TEST(WholeFile, WritesThroughThePartialSiblingAndMakesMissingFolders) {
    TemporaryFolder tmp;
    const auto target = tmp / "a/b/c/file.json";
    ASSERT_TRUE(write_file_atomically(target, "first"));
    ASSERT_TRUE(write_file_atomically(target, "second, longer"));
    EXPECT_EQ(read_text(target), "second, longer");
    EXPECT_FALSE(std::filesystem::exists(partial_path(target)));
}

// The write fails with the symbolic-link loop error text instead of writing through the link, and
// both the target and the link's destination keep their old contents.
TEST(WholeFile, ALinkPlantedAtThePartialIsRefusedNotFollowed) {
    TemporaryFolder tmp;
    const auto target = tmp / "file.json";
    const auto victim = tmp / "victim";
    write_text(target, "old");
    write_text(victim, "precious");
    ASSERT_EQ(symlink(victim.c_str(), partial_path(target).c_str()), 0);
    const auto written = write_file_atomically(target, "new");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().text, "Too many levels of symbolic links");
    EXPECT_EQ(read_text(target), "old");
    EXPECT_EQ(read_text(victim), "precious");
}

// A folder that is not empty at the target makes the rename fail; its contents survive and the
// partial is removed afterwards.
TEST(WholeFile, FailedRenameLeavesTheTargetAndNoPartial) {
    TemporaryFolder tmp;
    const auto target = tmp / "taken";
    write_text(target / "inside", "x");  // a folder that is not empty stands at the target
    ASSERT_FALSE(write_file_atomically(target, "new"));
    EXPECT_EQ(read_text(target / "inside"), "x");
    EXPECT_FALSE(std::filesystem::exists(partial_path(target)));
}

TEST(WholeFile, ReadsOnlyRegularFilesUpToTheCap) {
    TemporaryFolder tmp;
    const auto fifo = tmp / "project.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto from_fifo = read_whole_file(fifo);
    ASSERT_FALSE(from_fifo);  // returns at once: nothing is waited for
    EXPECT_EQ(from_fifo.error().text, "it is not a regular file");

    const auto sparse = tmp / "huge.json";
    {
        const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // The size fstat reports is 2 GiB, so the cap check refuses it before any read.
        ASSERT_EQ(ftruncate(fd, off_t{2} << 30), 0);  // 2 GiB of holes, nothing on disk
        ::close(fd);
    }
    const auto from_sparse = read_whole_file(sparse);
    ASSERT_FALSE(from_sparse);
    // The default cap is 16 << 20, which is 16777216.
    EXPECT_EQ(from_sparse.error().text, "it is larger than 16777216 bytes");

    const auto small = tmp / "lock";
    write_text(small, "12345");
    // The cap equal to the size reads the file; one byte less refuses it, showing the strict
    // comparison.
    EXPECT_EQ(read_whole_file(small, 5).value(), "12345");
    EXPECT_FALSE(read_whole_file(small, 4));
    EXPECT_EQ(read_whole_file(tmp.path()).error().code, EISDIR);
}

TEST(WholeFile, PathsWithNulAreRefusedWhole) {
    TemporaryFolder tmp;
    const std::string cut = (tmp / "name").native();
    // The explicit length of 6 keeps the NUL in the string; cut is the name the C string would
    // stop at.
    const std::filesystem::path with_nul = cut + std::string("\0.json", 6);
    const auto written = write_file_atomically(with_nul, "x");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().text, "file name contained an unexpected NUL byte");
    // Neither the cut name nor its partial exists, so nothing was created under the shortened
    // path.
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
    // A missing file still yields a notice, carrying the text of ENOENT.
    EXPECT_EQ(set_aside_file("R", tmp / "missing.json"),
              "R; the old file could not be set aside: No such file or directory");
}

}  // namespace
}  // namespace morvalet::document
