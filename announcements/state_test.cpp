/*
 * Tests that announcement state reads back what write_state and state_text produce, that any
 * unreadable input gives the default State, that a folder that cannot be made is reported, and
 * that the shown list holds each id once and follows the kept notices. state_of writes text into a
 * temporary folder and reads it through read_state, so each case goes through the real file path.
 */
#include "announcements/state.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::announcements {
namespace state_test {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Overwrites the same file each time, so every case starts from its own text alone.
State state_of(const base::testing::TemporaryFolder& folder, const std::string& text) {
    std::ofstream(folder / "announcements.json") << text;
    return read_state(folder / "announcements.json");
}

TEST(AnnouncementState, ReadsWhatItWritesAndTheDefaultForAnythingElse) {
    base::testing::TemporaryFolder folder;
    // A missing file and an empty path both give the default rather than an error.
    EXPECT_EQ(read_state(folder / "announcements.json"), State{});
    EXPECT_EQ(read_state(""), State{});

    State only_shown;
    only_shown.shown = {"a"};
    EXPECT_EQ(state_of(folder, R"({"shown": ["a"]})"), only_shown);
    EXPECT_EQ(state_of(folder, "{}"), State{});
    // An unknown key is passed over while the known fields still read.
    EXPECT_EQ(state_of(folder, R"({"format": 2, "extra": {"k": [1]}, "shown": ["a"]})").shown, only_shown.shown);
    // null for an optional reads the same as leaving it out.
    EXPECT_EQ(state_of(folder, R"({"dismissed_update": null})"), State{});
    // Each fails the whole state: format 3, a two-number version, a non-string id, a repeated key,
    // text after the object, a negative sequence, and a byte that is not UTF-8.
    for (const char* unreadable : {R"({"format": 3, "shown": ["a"]})", R"({"dismissed_update": "1.2", "shown": ["a"]})",
                                   R"({"shown": ["a", 1]})", R"({"shown": ["a"], "shown": []})",
                                   R"({"shown": ["a"]} x)", R"({"updates": {"certificate_sequence": -1}, "shown": ["a"]})",
                                   "\xFF"})
        EXPECT_EQ(state_of(folder, unreadable), State{}) << unreadable;

    // A kept manifest is read back without the address checks.
    State full;
    full.updates = {3, 9, true};
    full.notices = {1, 2, false};
    full.dismissed_update = Version{0, 6, 0};
    // The page is plain http and off the site domain, yet it reads back, since the state reads the
    // kept manifest with read_update_manifest rather than read_update_file.
    full.update_file = UpdateManifest{1, 1, 4, "p", {Release{{0, 7, 0}, "beta", "d", {{{"en", "x"}, {"de", "y"}}},
                                                              "http://elsewhere.example", {}}}};
    // A number kept as its text "1.50" must come back with exactly that text for the states to
    // compare equal.
    JsonValue odd;
    odd.kind = JsonValue::Kind::number;
    odd.text = "1.50";
    full.notice_file = NoticeFile{1, 1, 2, "q", {odd}};
    // Deliberately unsorted, so the check shows the shown order survives.
    full.shown = {"b", "a"};
    // The "deeper" folder does not exist yet, so this also covers creating it.
    ASSERT_TRUE(write_state(full, folder / "deeper" / "announcements.json"));
    // The part file was renamed onto the target, so none is left.
    EXPECT_FALSE(std::filesystem::exists(folder / "deeper" / "announcements.json.part"));
    State read = read_state(folder / "deeper" / "announcements.json");
    EXPECT_EQ(read.format, 2u);
    // The state read back keeps format 2 while full has the default 0, so it is cleared before
    // comparing.
    read.format = 0;
    EXPECT_EQ(read, full);
}

TEST(AnnouncementState, WritesTheDefaultStateInItsOneForm) {
    // The exact text pins the key order, the null optionals and the pretty layout state_text
    // produces.
    EXPECT_EQ(state_text(State{}), R"({
  "format": 2,
  "updates": {
    "certificate_sequence": 0,
    "highest_sequence": 0,
    "newer_format": false
  },
  "notices": {
    "certificate_sequence": 0,
    "highest_sequence": 0,
    "newer_format": false
  },
  "update_file": null,
  "dismissed_update": null,
  "notice_file": null,
  "shown": []
})");
}

TEST(AnnouncementState, ReportsAFolderThatCannotBeMade) {
    base::testing::TemporaryFolder folder;
    // A regular file named "file" stands where write_state must create a folder.
    std::ofstream(folder / "file") << "x";
    const auto written = write_state(State{}, folder / "file" / "announcements.json");
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.error().empty());
}

TEST(AnnouncementState, ShownHoldsEachIdOnceAndFollowsTheKeptNotices) {
    State state;
    add_shown(state, "a");
    add_shown(state, "a");
    add_shown(state, "A");
    EXPECT_EQ(state.shown, (std::vector<std::string>{"a", "A"}));
    // No kept notices file yet, so both ids stay.
    prune_shown(state, "site.example");
    EXPECT_EQ(state.shown.size(), 2u);  // no kept file: left as it is
    // An empty kept notices file accepts no notices, so every id is pruned.
    state.notice_file = NoticeFile{};
    prune_shown(state, "site.example");
    EXPECT_TRUE(state.shown.empty());
}

}  // namespace state_test
}  // namespace morvalet::announcements
