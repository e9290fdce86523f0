/*
 * Tests the project-folder helpers against real trees built under temporary folders. It covers
 * which entries count as finished projects, what a summary reads from a project file, which
 * project wins a search by identity, how a free project-file name is picked, and how paths are
 * shown relative to a home folder. Each test builds its tree with make_project, which writes a
 * project file into a folder that also has an objects subfolder. Listings are compared through
 * names(), which keeps only file names and sorts them.
 */
#include "document/project_listing.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "document/project_file.hpp"
#include "document/temporary_folder_for_tests.hpp"

namespace morvalet::document {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;
using testing::write_text;

// Two distinct identities, each 32 lowercase hex digits; several test projects share one, and the
// search test relies on that.
const std::string id_a = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
const std::string id_b = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

// The objects subfolder is made before the project file is written. On failure, ASSERT_TRUE
// returns only from this helper, not from the calling test.
void make_project(const fs::path& folder, const std::string& identity) {
    fs::create_directories(folder / "objects");
    ASSERT_TRUE(write_project_file(folder, units::ContentHash{}, identity, std::nullopt, "Demo"));
}

// Only file names are kept, and they are sorted, so the checks don't depend on the order in which
// list_folder returns paths.
std::vector<std::string> names(const std::vector<fs::path>& paths) {
    std::vector<std::string> out;
    for (const auto& p : paths) out.push_back(p.filename().native());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ProjectListing, ListsOnlyFinishedProjectFolders) {
    TemporaryFolder tmp;
    make_project(tmp / "one", id_a);
    make_project(tmp / "two.partial", id_a);
    make_project(tmp / ".partial", id_b);
    make_project(tmp / "elsewhere" / "three", id_b);
    fs::create_directory_symlink(tmp / "elsewhere" / "three", tmp / "link");
    fs::create_directories(tmp / "no project" / "objects");
    write_text(tmp / "file.morvalet", "{}");
    fs::create_symlink(tmp / "gone", tmp / "dangling");

    // Only direct children holding a project file are listed. A name ending in .partial is
    // skipped, yet a name that is exactly .partial is kept. A link to a project folder counts. The
    // nested project, the folder with objects but no project file, the plain file and the dangling
    // link are all left out.
    EXPECT_EQ(names(list_folder(tmp.path())),
              (std::vector<std::string>{".partial", "link", "one"}));
    // A missing folder, or a path naming a file, gives an empty list rather than an error.
    EXPECT_TRUE(list_folder(tmp / "missing").empty());
    EXPECT_TRUE(list_folder(tmp / "file.morvalet").empty());

    TemporaryFolder nothing;
    make_project(nothing / "song.partial", id_a);
    fs::create_directories(nothing / "plain");
    // Here the only project is unfinished and the other folder is plain, so nothing is listed.
    EXPECT_TRUE(list_folder(nothing.path()).empty());
}

TEST(ProjectListing, SummaryFromTheProjectFile) {
    TemporaryFolder tmp;
    make_project(tmp / "p", id_a);
    write_text(tmp / "p" / "objects" / "blob", std::string(1000, 'x'));
    const fs::path file = tmp / "p" / "Demo.morvalet";
    // UTIME_OMIT leaves the access time alone. Only the modification time is set, to an exact
    // second and nanosecond, so that the summary's time can be compared exactly.
    const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    // Links are counted as links, never followed.
    write_text(tmp / "big", std::string(50000, 'y'));
    fs::create_symlink(tmp / "big", tmp / "p" / "link");

    auto summary = read_project_summary(tmp / "p");
    ASSERT_TRUE(summary) << describe(summary.error());
    EXPECT_EQ(summary->folder, tmp / "p");
    EXPECT_EQ(summary->identity, id_a);
    EXPECT_EQ(summary->modified, (FileTime{1700000000, 123456789}));
    // The size is the blob's 1000 bytes, plus the project file, plus the link counted as the
    // length of the path stored in it rather than the 50000 bytes it points at.
    EXPECT_EQ(summary->size, 1000 + fs::file_size(file) + (tmp / "big").native().size());

    auto missing = read_project_summary(tmp / "nothing");
    ASSERT_FALSE(missing);
    // A missing folder fails with the system's text for ENOENT.
    EXPECT_EQ(describe(missing.error()), "No such file or directory");
}

TEST(ProjectListing, FindsAProjectByIdentityFirstByPath) {
    TemporaryFolder tmp;
    make_project(tmp / "b", id_a);
    make_project(tmp / "a", id_a);
    make_project(tmp / "A", id_b);
    make_project(tmp / "c.partial", id_b);
    fs::create_directories(tmp / "broken" / "objects");
    write_text(tmp / "broken" / "x.morvalet", "{\"identity\": \"" + id_b + "\"}");

    // Two folders share id_a, and "a" wins over "b" because it comes first by path.
    EXPECT_EQ(find_project_by_identity(tmp.path(), id_a), tmp / "a");
    // For id_b, "A" comes before "broken" in byte order, because upper case sorts before lower
    // case.
    EXPECT_EQ(find_project_by_identity(tmp.path(), id_b), tmp / "A");
    // Matching is exact: the upper-case form of id_a finds nothing.
    EXPECT_EQ(find_project_by_identity(tmp.path(), "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"),
              std::nullopt);
    EXPECT_EQ(find_project_by_identity(tmp / "missing", id_a), std::nullopt);
}

TEST(ProjectListing, UnusedProjectFilePathCountsUp) {
    TemporaryFolder tmp;
    EXPECT_EQ(unused_project_file_path(tmp.path(), "Demo"), tmp / "Demo.morvalet");
    write_text(tmp / "Demo.morvalet", "");
    write_text(tmp / "Demo 2.morvalet", "");
    // Counting starts at 2 after the bare name, and the first free number is taken.
    EXPECT_EQ(unused_project_file_path(tmp.path(), "Demo"), tmp / "Demo 3.morvalet");
    // Writing through a dangling link would land the file wherever it points.
    fs::create_symlink(tmp / "elsewhere", tmp / "Demo 3.morvalet");
    fs::create_directories(tmp / "Demo 4.morvalet");
    // A dangling link and a folder both count as taken, so 3 and 4 are skipped.
    EXPECT_EQ(unused_project_file_path(tmp.path(), "Demo"), tmp / "Demo 5.morvalet");
}

TEST(ProjectListing, DisplayPath) {
    struct Case {
        std::string path;
        std::optional<std::string> home;
        std::string shown;
    };
    // Paths are compared by component after doubled slashes, dot segments and trailing slashes are
    // dropped. So a sibling whose name only begins with the home folder's name is not shortened. A
    // .. segment is kept rather than resolved, a path above home is left as it is, and with no
    // home nothing changes.
    const Case cases[] = {
        {"/home/ann", "/home/ann", "~"},
        {"/home/ann/", "/home/ann", "~"},
        {"/home/ann/Music/song", "/home/ann", "~/Music/song"},
        {"/home//ann/./Music//song/", "/home/ann/", "~/Music/song"},
        {"/home/anna/song", "/home/ann", "/home/anna/song"},
        {"/home/ann/../bob", "/home/ann", "~/../bob"},
        {"/home", "/home/ann", "/home"},
        {"/srv/x", std::nullopt, "/srv/x"},
        {"rel/x", "", "rel/x"},
        {"/home/ann/\xff", "/home/ann", "~/\xef\xbf\xbd"},
        {"/srv/\xff", "/home/ann", "/srv/\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        std::optional<fs::path> home;
        // home is set only when the case gives one; the streamed path tells the failing case
        // apart.
        if (c.home) home = *c.home;
        EXPECT_EQ(display_path(c.path, home), c.shown) << c.path;
    }
}

}  // namespace
}  // namespace morvalet::document
