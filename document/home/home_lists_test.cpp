/*
 * Exercises the recent-projects and known-projects lists on real files in temporary folders:
 * reading, the pretty written form, missing, unreadable, damaged and newer files, and the
 * in-memory helpers that note and forget entries. The two lists treat bad files differently. A
 * damaged recent list is renamed to a ".damaged" file and comes with a notice. A bad
 * known-projects file is read as an empty map without a notice and stays where it is. Both writers
 * refuse a newer file and folder paths that are not UTF-8, and leave the disk untouched when they
 * do.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "document/home/known_projects.hpp"
#include "document/home/recent_projects.hpp"
#include "document/temporary_folder_for_tests.hpp"

namespace morvalet::document {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::TemporaryFolder;
using testing::write_text;

// Wraps raw entry text in a format-1 header so that the reader's format check passes. The entries
// are spliced in as they are, so the caller supplies the commas between them.
std::string recent_file(const std::string& entries) {
    return "{\"format\": 1, \"oldest_reader_format\": 1, \"projects\": [" + entries + "]}";
}

// Builds an entry in the object form; for example, entry(5) has folder "/p/5", name "Song 5" and
// opened 1005.
std::string entry(int i) {
    return "{\"folder\": \"/p/" + std::to_string(i) + "\", \"name\": \"Song " + std::to_string(i) +
           "\", \"opened\": " + std::to_string(1000 + i) + "}";
}

// Entry 0 uses the array form [folder, name, opened]. Entry 1 uses the object form with its keys
// reordered and an unknown "later" member, which must be ignored. With twenty entries in all, only
// the first twelve survive, in file order.
TEST(RecentProjects, ReadsBothElementFormsAndKeepsTheFirstTwelve) {
    TemporaryFolder tmp;
    const fs::path path = tmp / "recent-projects.json";
    std::string entries =
        "[\"/p/0\", \"Song 0\", 1000], {\"opened\": 1001, \"later\": [1], \"name\": \"Song 1\", "
        "\"folder\": \"/p/1\"}";
    // Entries 2 to 19 make the file longer than the twelve that are kept.
    for (int i = 2; i < 20; ++i) entries += ", " + entry(i);
    write_text(path, recent_file(entries));

    auto [list, notice] = read_recent_projects(path);
    EXPECT_FALSE(notice);
    ASSERT_EQ(list.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(list[i], (RecentEntry{"/p/" + std::to_string(i), "Song " + std::to_string(i),
                                        static_cast<std::uint64_t>(1000 + i)}));
    }

    // Writing the list and reading it back must give the same list and no notice.
    ASSERT_TRUE(write_recent_projects(list, path));
    auto [again, again_notice] = read_recent_projects(path);
    EXPECT_EQ(again, list);
    EXPECT_FALSE(again_notice);
}

TEST(RecentProjects, WritesThePrettyForm) {
    TemporaryFolder tmp;
    // The "local" folder does not exist yet, so the write has to create it.
    const fs::path path = tmp / "local" / "recent-projects.json";
    ASSERT_TRUE(write_recent_projects({}, path));
    // Two-space indentation, with an empty array kept on one line.
    EXPECT_EQ(read_text(path),
              "{\n  \"format\": 1,\n  \"oldest_reader_format\": 1,\n  \"projects\": []\n}");

    ASSERT_TRUE(write_recent_projects({{"/a \"b\"", "Näme\x01", 18446744073709551615u}}, path));
    EXPECT_EQ(read_text(path),
              "{\n  \"format\": 1,\n  \"oldest_reader_format\": 1,\n  \"projects\": [\n    {\n     "
              " \"folder\": "
              "\"/a \\\"b\\\"\",\n      \"name\": \"Näme\\u0001\",\n      \"opened\": "
              "18446744073709551615\n    }\n  "
              "]\n}");
}

// A missing file is the normal first start, so there is nothing to tell the user.
TEST(RecentProjects, MissingFileIsAnEmptyListWithoutNotice) {
    TemporaryFolder tmp;
    auto [list, notice] = read_recent_projects(tmp / "recent-projects.json");
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(notice);
}

TEST(RecentProjects, UnreadableFileStaysWithANotice) {
    TemporaryFolder tmp;
    const fs::path path = tmp / "recent-projects.json";
    // A folder at the file's path makes the read fail with the system's error text, which becomes
    // the notice. The folder must not be moved aside.
    fs::create_directories(path);
    auto [list, notice] = read_recent_projects(path);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(notice, "the list of recent projects could not be read: Is a directory");
    EXPECT_TRUE(fs::is_directory(path));
}

// For each damaged text, the reason appears in the notice, the file moves to
// "recent-projects.json.damaged" with its bytes intact, and the original path is gone.
TEST(RecentProjects, DamagedFileIsSetAsideWithItsReason) {
    struct Case {
        std::string text;
        std::string reason;
    };
    // "[]" and format 0 are rejected by the header check with short reasons. The texts without a
    // format member still reach the record reader, as their line-and-column reasons show.
    const Case cases[] = {
        {recent_file("{\"folder\": \"/a\", \"name\": \"\", \"opened\": -1}"),
         "invalid value: integer `-1`, expected u64 at line 1 column 95"},
        {"{\"projects\": {}}", "invalid type: map, expected a sequence at line 1 column 14"},
        {"{\"projects\": [], \"projects\": []}", "duplicate field `projects` at line 1 column 28"},
        {recent_file("{\"folder\": \"/a\", \"opened\": 1}"),
         "missing field `name` at line 1 column 83"},
        {recent_file("[\"/a\", \"n\"]"),
         "invalid length 2, expected struct RecentEntry with 3 elements at line 1 column 65"},
        {recent_file("[\"/a\", \"n\", 1, 2]"), "trailing characters at line 1 column 70"},
        {"[]", "not an object"},
        {"{\"format\": 0}", "`format` is not a format number"},
        {"{\"projects\": [", "EOF while parsing a list at line 1 column 14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh folder for each case, so that a ".damaged" file from an earlier case cannot
        // affect the next one.
        TemporaryFolder tmp;
        const fs::path path = tmp / "recent-projects.json";
        write_text(path, c.text);
        auto [list, notice] = read_recent_projects(path);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(notice, "the list of recent projects is damaged: " + c.reason +
                              "; the old file is kept as " +
                              (tmp / "recent-projects.json.damaged").native());
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(read_text(tmp / "recent-projects.json.damaged"), c.text);
    }
}

// Format 3 with oldest_reader_format 3 counts as newer before "projects": 7 is ever looked at.
// Both lists therefore give their newer notice instead of being set aside. Both writers then
// refuse, and the bytes on disk stay the same.
TEST(HomeLists, NewerFilesAreLeftAloneAndNotOverwritten) {
    TemporaryFolder tmp;
    const std::string newer = "{\"format\": 3, \"oldest_reader_format\": 3, \"projects\": 7}";
    const fs::path recent = tmp / "recent-projects.json";
    const fs::path known = tmp / "known-projects.json";
    write_text(recent, newer);
    write_text(known, newer);

    auto [list, recent_notice] = read_recent_projects(recent);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(recent_notice, newer_recent_projects_notice);
    auto [places, known_notice] = read_project_places(known);
    EXPECT_TRUE(places.empty());
    EXPECT_EQ(known_notice, newer_project_places_notice);

    auto wrote_recent = write_recent_projects({{"/a", "A", 1}}, recent);
    ASSERT_FALSE(wrote_recent);
    EXPECT_EQ(wrote_recent.error().text, "made with a newer Morvalet");
    auto wrote_known = write_project_places({{"0123456789abcdef0123456789abcdef", "/a"}}, known);
    ASSERT_FALSE(wrote_known);
    EXPECT_EQ(wrote_known.error().text, "made with a newer Morvalet");
    EXPECT_EQ(read_text(recent), newer);
    EXPECT_EQ(read_text(known), newer);
}

// Byte 0xff makes the folder path invalid UTF-8. Each writer fails with the path error, and
// neither file comes into being.
TEST(HomeLists, FolderPathsThatAreNotUtf8AreNotWritten) {
    TemporaryFolder tmp;
    const fs::path recent = tmp / "recent-projects.json";
    const fs::path known = tmp / "known-projects.json";
    auto wrote_recent = write_recent_projects({{"/a\xff", "A", 1}}, recent);
    ASSERT_FALSE(wrote_recent);
    EXPECT_EQ(wrote_recent.error().text, "path contains invalid UTF-8 characters");
    auto wrote_known =
        write_project_places({{"0123456789abcdef0123456789abcdef", "/a\xff"}}, known);
    ASSERT_FALSE(wrote_known);
    EXPECT_EQ(wrote_known.error().text, "path contains invalid UTF-8 characters");
    EXPECT_FALSE(fs::exists(recent));
    EXPECT_FALSE(fs::exists(known));
}

// Noting an entry moves its folder to the front, replacing an entry with an equal folder. Equality
// ignores repeated slashes, a trailing slash and "." components, but not "..". So "/p/x/../1" does
// not replace "/p/1", and the cap of twelve drops "/p/12" instead.
TEST(RecentProjects, NotingAndForgettingCompareFoldersByComponents) {
    auto folders = [](const RecentList& list) {
        std::string out;
        for (const auto& e : list) out += (out.empty() ? "" : " ") + e.folder.native();
        return out;
    };
    RecentList list;
    // Noting 12 down to 1 puts each new folder at the front, so "/p/1" ends up first.
    for (int i = 12; i >= 1; --i) note_recent_project(list, "/p/" + std::to_string(i), "", i);
    ASSERT_EQ(folders(list), "/p/1 /p/2 /p/3 /p/4 /p/5 /p/6 /p/7 /p/8 /p/9 /p/10 /p/11 /p/12");

    struct Case {
        std::string folder;
        std::string after;
    };
    // Each case notes its folder on the list the previous case left.
    const Case cases[] = {
        {"/p/3", "/p/3 /p/1 /p/2 /p/4 /p/5 /p/6 /p/7 /p/8 /p/9 /p/10 /p/11 /p/12"},
        {"/p//5", "/p//5 /p/3 /p/1 /p/2 /p/4 /p/6 /p/7 /p/8 /p/9 /p/10 /p/11 /p/12"},
        {"/p/7/", "/p/7/ /p//5 /p/3 /p/1 /p/2 /p/4 /p/6 /p/8 /p/9 /p/10 /p/11 /p/12"},
        {"/p/./9", "/p/./9 /p/7/ /p//5 /p/3 /p/1 /p/2 /p/4 /p/6 /p/8 /p/10 /p/11 /p/12"},
        {"/p/x/../1", "/p/x/../1 /p/./9 /p/7/ /p//5 /p/3 /p/1 /p/2 /p/4 /p/6 /p/8 /p/10 /p/11"},
    };
    // Each case applies to the list the previous case left. The replaced entry also takes the new
    // name and time, as the check on the front entry shows.
    for (const Case& c : cases) {
        note_recent_project(list, c.folder, "n", 99);
        EXPECT_EQ(folders(list), c.after) << c.folder;
    }
    EXPECT_EQ(list.front(), (RecentEntry{"/p/x/../1", "n", 99}));

    // Forgetting returns true only when an entry was removed. "//p/5//" matches "/p//5", but the
    // relative "p/3" does not match "/p/3".
    EXPECT_TRUE(forget_recent_project(list, "/p/9"));
    EXPECT_TRUE(forget_recent_project(list, "//p/5//"));
    EXPECT_FALSE(forget_recent_project(list, "/p/9"));
    EXPECT_FALSE(forget_recent_project(list, "p/3"));
    EXPECT_EQ(folders(list), "/p/x/../1 /p/7/ /p/3 /p/1 /p/2 /p/4 /p/6 /p/8 /p/10 /p/11");
}

// The file lists keys in byte order whatever the order they were given in, and reading it back
// gives an equal map.
TEST(KnownProjects, WritesAndReadsTheMap) {
    TemporaryFolder tmp;
    const fs::path path = tmp / "local" / "known-projects.json";
    const ProjectPlaces places{{"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "/b"},
                               {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "/a"}};
    ASSERT_TRUE(write_project_places(places, path));
    EXPECT_EQ(read_text(path),
              "{\n  \"format\": 1,\n  \"oldest_reader_format\": 1,\n  \"projects\": {\n    "
              "\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\": \"/a\",\n    "
              "\"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\": \"/b\"\n  }\n}");
    auto [read, notice] = read_project_places(path);
    EXPECT_EQ(read, places);
    EXPECT_FALSE(notice);

    // An empty map is written as "{}" on one line.
    ASSERT_TRUE(write_project_places({}, path));
    EXPECT_EQ(read_text(path),
              "{\n  \"format\": 1,\n  \"oldest_reader_format\": 1,\n  \"projects\": {}\n}");
}

// Covers a value of the wrong type, an array in place of the map, a duplicate member, text that is
// not JSON, and a header the format check rejects without calling it newer (no notice follows).
// Each reads as an empty map, and the file stays unrenamed.
TEST(KnownProjects, DamagedOrUnreadableFilesAreEmptyWithoutNoticeAndStay) {
    const std::string texts[] = {
        "{\"projects\": {\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\": 3}}",
        "{\"projects\": [], \"other\": 1}",
        "{\"projects\": {}, \"projects\": {}}",
        "not json",
        "{\"format\": 2, \"oldest_reader_format\": 3}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        TemporaryFolder tmp;
        const fs::path path = tmp / "known-projects.json";
        write_text(path, text);
        auto [places, notice] = read_project_places(path);
        EXPECT_TRUE(places.empty());
        EXPECT_FALSE(notice);
        EXPECT_EQ(read_text(path), text);
        EXPECT_FALSE(fs::exists(tmp / "known-projects.json.damaged"));

        // A later write replaces the bad file, showing that only a newer list stops the writer.
        ASSERT_TRUE(write_project_places({{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "/a"}}, path));
        EXPECT_EQ(read_project_places(path).first.at("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"), "/a");
    }
    TemporaryFolder tmp;
    // A folder at the path is an unreadable file. It too reads as empty without a notice.
    fs::create_directories(tmp / "known-projects.json");
    auto [places, notice] = read_project_places(tmp / "known-projects.json");
    EXPECT_TRUE(places.empty());
    EXPECT_FALSE(notice);
}

// A folder reached through a symbolic link is stored in its resolved, canonical form. A path that
// cannot be resolved, like "gone/../x", is stored exactly as given. A path holding a NUL byte is
// stored byte for byte. Noting the same identity again replaces its folder, so the map keeps one
// entry.
TEST(KnownProjects, NotingAPlaceResolvesTheFolderWhenItCan) {
    TemporaryFolder tmp;
    fs::create_directories(tmp / "real" / "song");
    fs::create_directory_symlink(tmp / "real", tmp / "link");
    const std::string id = "0123456789abcdef0123456789abcdef";

    ProjectPlaces places;
    note_project_place(places, id, tmp / "link" / "." / "song");
    EXPECT_EQ(places.at(id), fs::canonical(tmp / "real" / "song"));
    note_project_place(places, id, tmp / "gone" / ".." / "x");
    EXPECT_EQ(places.at(id), tmp / "gone" / ".." / "x");
    note_project_place(places, id, std::string("/a\0b", 4));
    EXPECT_EQ(places.at(id).native(), std::string("/a\0b", 4));
    EXPECT_EQ(places.size(), 1u);
}

}  // namespace
}  // namespace morvalet::document
