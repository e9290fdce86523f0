/*
 * Tests for bookmark naming, listing and reopening, for age wording in English, and for
 * key-binding changes and their file. Each test opens a studio from a fixture, changes it through
 * Studio methods, and checks its status lines, history and written files.
 */
#include "application/studio/record/bookmarks.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "application/studio/record/age_text.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "versioning/ideas.hpp"

namespace morvalet::studio {
namespace bookmarks_test {

// One minute in milliseconds, the unit bookmark times use.
constexpr std::uint64_t minute_ms = 60'000;

TEST(Bookmarks, TheThirdIsNamedByItsNumberWhateverTheOthersAreCalled) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    ASSERT_TRUE(versioning::name_version(*studio->history(), "Verse", fixture.wall_ms));
    ASSERT_TRUE(versioning::name_version(*studio->history(), "Chorus", fixture.wall_ms));
    studio->set_bookmark();
    const auto bookmarks = versioning::list_bookmarks(*studio->history());
    ASSERT_EQ(bookmarks.size(), 3u);
    // Bookmarks made by set_bookmark take the English name "It was good here" with their number.
    EXPECT_EQ(bookmarks.back().name, "It was good here 3");
    EXPECT_EQ(std::vector<std::string>(studio->status.begin(), studio->status.end()),
              std::vector<std::string>{"Marked \"It was good here 3\" in History"});
    EXPECT_TRUE(studio->project.last_edit.has_value());
    EXPECT_TRUE(studio->project.open->unsaved_since().has_value());
}

// Three bookmarks, A, B and C, set 2 days, 2 hours and 30 seconds before the fixture's wall time.
struct ThreeBookmarks {
    testing::StudioFixture fixture;
    std::unique_ptr<Studio> studio = fixture.open();
    ThreeBookmarks() {
        const std::uint64_t now = fixture.wall_ms;
        for (const auto& [name, age] : {std::pair{"A", 2 * 24 * 60 * minute_ms}, std::pair{"B", 2 * 60 * minute_ms},
                                        std::pair{"C", minute_ms / 2}})
            EXPECT_TRUE(versioning::name_version(*studio->history(), name, now - age));
    }
};

TEST(Bookmarks, RowsAreNewestFirstWithTheirIndexAndAge) {
    ThreeBookmarks s;
    // The rows come in reverse of the history's order, and each keeps its history index.
    EXPECT_EQ(s.studio->bookmark_rows(), (std::vector<BookmarkRow>{
                                             {"C", "Just now", 2}, {"B", "2 h ago", 1}, {"A", "2 days ago", 0}}));
}

TEST(Bookmarks, TryingAgainOpensTheBookmarkAsAnIdea) {
    ThreeBookmarks s;
    // With three bookmarks, index 3 is out of range: a status says so and no idea starts.
    s.studio->try_again_from_bookmark(3);
    EXPECT_EQ(s.studio->status.back(), "That bookmark is no longer in this project");
    EXPECT_FALSE(s.studio->history()->in_use);

    // Redo is set first so the test can see opening an idea clear it.
    s.studio->redo_available = true;
    s.studio->try_again_from_bookmark(2);
    EXPECT_TRUE(s.studio->history()->in_use);
    EXPECT_FALSE(s.studio->redo_available);
    EXPECT_EQ(s.studio->status.back(),
              "Working on \"C\" as an idea; the song as it is now is one command away");
    const auto log = s.fixture.log->taken();
    // after_edit must run exactly once for the opened idea.
    EXPECT_EQ(std::count(log.begin(), log.end(), "after_edit"), 1);
}

TEST(AgeText, WholeMinutesHoursAndDays) {
    const auto english = localization::bundles_for_language("en");
    // The boundary cases check where each unit starts: 59 s is still "just now" and 60 s is the
    // first minute.
    const WallTime now = WallTime{} + std::chrono::hours(24 * 365 * 50);
    const struct {
        std::chrono::seconds ago;
        const char* text;
    } cases[] = {
        {std::chrono::seconds(-30), "Just now"}, {std::chrono::seconds(59), "Just now"},
        {std::chrono::seconds(60), "1 min ago"}, {std::chrono::seconds(3599), "59 min ago"},
        {std::chrono::seconds(3600), "1 h ago"}, {std::chrono::seconds(86399), "23 h ago"},
        {std::chrono::seconds(86400), "1 day ago"}, {std::chrono::seconds(3 * 86400), "3 days ago"},
    };
    for (const auto& c : cases) EXPECT_EQ(application::age_text(english, now - c.ago, now), c.text) << c.ago.count();
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(KeyBindings, ChangesApplyAndAreWrittenWhenThereIsAHome) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    std::filesystem::create_directories(fixture.home_folders().settings);
    const auto file = fixture.home_folders().settings / "key-bindings.json";
    studio->key_bindings.defaults["transport.play"] = {"Space"};

    // A Bind with no shortcut stores an empty list, which still overrides the default "Space" and
    // is written as "transport.play=".
    studio->change_key_binding({KeyBindingChange::Bind{"transport.play", std::nullopt}});
    EXPECT_EQ(studio->key_bindings.user.at("transport.play"), std::vector<std::string>{});
    EXPECT_EQ(read_text(file), "transport.play=\n");

    studio->change_key_binding({KeyBindingChange::Bind{"edit.copy", "Ctrl+C"}});
    studio->change_key_binding({KeyBindingChange::Reset{"transport.play"}});
    EXPECT_FALSE(studio->key_bindings.user.contains("transport.play"));
    // After the reset, only edit.copy is left in the file.
    EXPECT_EQ(read_text(file), "edit.copy=Ctrl+C \n");

    // ResetAll empties the user bindings and the file and adds no status line.
    studio->change_key_binding({KeyBindingChange::ResetAll{}});
    EXPECT_TRUE(studio->key_bindings.user.empty());
    EXPECT_EQ(read_text(file), "");
    EXPECT_TRUE(studio->status.empty());
}

TEST(KeyBindings, AFailedWriteIsSaidAndTheChangeStays) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    // A file where the settings folder should be: nothing can be written in it.
    std::filesystem::create_directories(fixture.home_folders().settings.parent_path());
    // A file where the settings folder should be makes the write fail.
    std::ofstream(fixture.home_folders().settings) << "in the way";
    studio->change_key_binding({KeyBindingChange::Bind{"edit.copy", "Ctrl+C"}});
    EXPECT_EQ(studio->key_bindings.user.at("edit.copy"), std::vector<std::string>{"Ctrl+C"});
    ASSERT_EQ(studio->status.size(), 1u);
    // The failure's reason is the system's own text for the failed path.
    EXPECT_EQ(studio->status.back(), "The key bindings could not be saved: Not a directory");
}

TEST(KeyBindings, WithoutAHomeNothingIsWritten) {
    testing::StudioFixture fixture;
    fixture.with_home = false;
    auto studio = fixture.open();
    studio->change_key_binding({KeyBindingChange::Bind{"edit.copy", "Ctrl+C"}});
    EXPECT_EQ(studio->key_bindings.user.at("edit.copy"), std::vector<std::string>{"Ctrl+C"});
    // No home means the window services are never asked to write.
    EXPECT_TRUE(fixture.window_services.bindings_written.empty());
}

}  // namespace bookmarks_test
}  // namespace morvalet::studio
