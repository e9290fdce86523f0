/*
 * Tests the folder helpers on real temporary folders. write_sized builds files of chosen sizes and
 * modification times, and some tests place symbolic links that lead outside the folder under test.
 * Each test checks the sizes counted, what clearing or trimming removed, and that nothing reached
 * through a link was touched.
 */
#include "diagnostics/folders.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "diagnostics/testing_folder.hpp"

namespace morvalet::diagnostics {
namespace {
namespace fs = std::filesystem;
using testing::TemporaryFolder;
using testing::write_file;

// The file is resized to size bytes and gets access and modification times of modified seconds,
// which trimming sorts by.
void write_sized(const fs::path& path, std::size_t size, std::time_t modified) {
    write_file(path, "");
    fs::resize_file(path, size);  // sparse: the size is what counts
    const struct timeval times[2] = {{modified, 0}, {modified, 0}};
    ::utimes(path.c_str(), times);
}

TEST(Folders, SizesCountWhatLiesInsideWithoutFollowingLinks) {
    TemporaryFolder outside;
    write_sized(outside / "big", 5000, 0);
    TemporaryFolder folder;
    write_sized(folder / "a", 10, 0);
    write_sized(folder / "sub/b", 20, 0);
    write_sized(folder / "sub/deeper/c", 30, 0);
    fs::create_symlink(outside.path(), folder / "link");
    // folder_size adds a link's own size as fstatat reports it, and the expected value takes that
    // to be the length of the target path.
    const auto link_size = fs::symlink_status(folder / "link").type() == fs::file_type::symlink
                               ? outside.path().string().size()
                               : 0;

    // The regular files give 10 + 20 + 30 across every depth; the 5000 bytes behind the link are
    // not counted.
    EXPECT_EQ(folder_size(folder.path()), 60 + link_size);
    EXPECT_EQ(files_size(folder.path()), 10u);
    EXPECT_EQ(folder_size(folder / "missing"), 0u);
    EXPECT_EQ(files_size(folder / "missing"), 0u);
    EXPECT_EQ(folder_size(folder / "a"), 0u);
}

TEST(Folders, ClearingRemovesLinksAsLinksAndKeepsTheFolder) {
    TemporaryFolder outside;
    write_sized(outside / "kept", 10, 0);
    TemporaryFolder folder;
    write_sized(folder / "a", 10, 0);
    write_sized(folder / "sub/deeper/c", 30, 0);
    fs::create_symlink(outside.path(), folder / "link");
    fs::create_symlink(outside.path(), folder / "sub/link");

    clear_folder(folder.path());
    EXPECT_TRUE(fs::is_directory(folder.path()));
    EXPECT_TRUE(fs::is_empty(folder.path()));
    EXPECT_TRUE(fs::exists(outside / "kept"));
    clear_folder(folder / "missing");  // nothing to do, and no failure
}

TEST(Folders, TrimmingDeletesTheOldestFilesOfSubFoldersUntilTheBudgetFits) {
    constexpr std::size_t mib = 1 << 20;
    TemporaryFolder folder;
    write_sized(folder / "one/forty", 40 * mib, 1000);
    write_sized(folder / "two/thirty", 30 * mib, 2000);
    write_sized(folder / "two/twenty", 20 * mib, 3000);
    write_sized(folder / "top-level", 50 * mib, 0);  // not in a sub-folder: never considered

    // The sub-folder files total exactly 90 MiB, so nothing is deleted; the 50 MiB top-level file
    // is not counted.
    ASSERT_TRUE(trim_to_size(folder.path(), 90 * mib));
    EXPECT_TRUE(fs::exists(folder / "one/forty"));
    // At 64 MiB, deleting forty, the oldest at time 1000, leaves 50 MiB, which fits, so the newer
    // two stay.
    ASSERT_TRUE(trim_to_size(folder.path(), 64 * mib));
    EXPECT_FALSE(fs::exists(folder / "one/forty"));
    EXPECT_TRUE(fs::exists(folder / "two/thirty"));
    EXPECT_TRUE(fs::exists(folder / "two/twenty"));
    EXPECT_TRUE(fs::exists(folder / "top-level"));

    const auto failed = trim_to_size(folder / "missing", 0);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code, std::errc::no_such_file_or_directory);
}

TEST(Folders, TrimmingOrdersEqualTimesBySizeAndPassesOverWhatCannotBeDeleted) {
    TemporaryFolder folder;
    write_sized(folder / "a/large", 300, 1000);
    write_sized(folder / "a/small", 100, 1000);
    write_sized(folder / "b/newest", 100, 2000);
    // The total of 500 is against a budget of 400. small and large share time 1000, so the smaller
    // goes first, and 400 then fits.
    ASSERT_TRUE(trim_to_size(folder.path(), 400));
    EXPECT_FALSE(fs::exists(folder / "a/small"));
    EXPECT_TRUE(fs::exists(folder / "a/large"));

    // A file in a folder that refuses removal stays and still counts, so the
    // next file goes in its place. Root may remove anything, so then the
    // trimming runs in a child that has given up root.
    TemporaryFolder locked;
    write_sized(locked / "old/first", 100, 1000);
    write_sized(locked / "new/second", 100, 2000);
    write_sized(locked / "new/third", 100, 3000);
    fs::permissions(locked.path(), fs::perms::all);
    fs::permissions(locked / "new", fs::perms::all);
    // old is made unwritable, so removing old/first fails for any user but root; locked and new
    // allow everything, so a different user can still delete there.
    fs::permissions(locked / "old", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    // Trimming 300 bytes to 150: first cannot be deleted and still counts, so second and third
    // both go, leaving 100.
    if (::geteuid() == 0) {
        const pid_t child = ::fork();
        if (child == 0) {
            // The child exits with 2 when it cannot give up its ids, 1 when trimming fails and 0
            // on success; the parent accepts only a status of 0.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
            ::_exit(trim_to_size(locked.path(), 150) ? 0 : 1);
        }
        int status = -1;
        ::waitpid(child, &status, 0);
        ASSERT_EQ(status, 0);
    } else {
        ASSERT_TRUE(trim_to_size(locked.path(), 150));
    }
    fs::permissions(locked / "old", fs::perms::owner_all);
    EXPECT_TRUE(fs::exists(locked / "old/first"));
    EXPECT_FALSE(fs::exists(locked / "new/second"));
    EXPECT_FALSE(fs::exists(locked / "new/third"));
}

TEST(Folders, TrimmingNeverReachesThroughLinks) {
    TemporaryFolder outside;
    write_sized(outside / "precious", 1000, 0);
    write_sized(outside / "sub/precious", 1000, 0);
    TemporaryFolder folder;
    fs::create_symlink(outside.path(), folder / "linked-folder");
    write_sized(folder / "real/file", 10, 5000);
    fs::create_symlink(outside / "precious", folder / "real/linked-file");

    // A budget of 0 deletes every candidate. The linked folder survives because it is not entered,
    // and the linked file survives because it is not a regular file.
    ASSERT_TRUE(trim_to_size(folder.path(), 0));
    EXPECT_TRUE(fs::exists(outside / "precious"));
    EXPECT_TRUE(fs::exists(outside / "sub/precious"));
    EXPECT_TRUE(fs::is_symlink(folder / "real/linked-file"));
    EXPECT_FALSE(fs::exists(folder / "real/file"));
}

}  // namespace
}  // namespace morvalet::diagnostics
