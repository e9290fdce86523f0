/*
 * Tests the start screen's recent-project rows, built from three entries in different places, and
 * the licence file's path with and without home folders.
 */
#include "application/home/home_lists.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "document/project/opened_project.hpp"
#include "document/project/project_history.hpp"
#include "document/random_id.hpp"
#include "document/temporary_folder_for_tests.hpp"

namespace morvalet::application {
namespace home_lists_test {


// Creates a real project folder with an empty history, so folder_holds_project finds it.
void make_project(const std::filesystem::path& place) {
    auto created = document::create_project(
        std::make_unique<document::VersionedHistory>(document::testing::empty_history()),
        document::new_identity_text(), 7, place);
    ASSERT_TRUE(created) << document::describe_error(created.error());
}

using document::testing::read_text;

}  // namespace home_lists_test

TEST(ProjectRows, TellWhereEachProjectIsAndWhetherItIsStillThere) {
    studio::testing::StudioFixture fixture;
    auto studio = fixture.open();
    const std::filesystem::path person = fixture.folder / "person";
    const std::filesystem::path in_projects = studio->home->projects / "a";
    const std::filesystem::path in_music = person / "Music" / "b";
    const std::filesystem::path gone = fixture.folder / "elsewhere" / "c";
    home_lists_test::make_project(in_projects);
    home_lists_test::make_project(in_music);
    const std::uint64_t hour = 3'600'000;
    // A is two hours older than the other two, so its age text differs from B's.
    studio->recent_projects = {{in_projects, "A", studio::testing::fixture_now_ms - 2 * hour},
                               {in_music, "B", studio::testing::fixture_now_ms},
                               {gone, "C", studio::testing::fixture_now_ms}};

    // The person's folder is passed as home, so B's parent reads with "~".
    const auto rows = project_rows(*studio, person);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "A");
    EXPECT_EQ(rows[0].path, in_projects.string());
    EXPECT_EQ(rows[0].location, "");
    EXPECT_FALSE(rows[0].missing);
    EXPECT_NE(rows[0].age, rows[1].age);
    EXPECT_EQ(rows[1].location, "~/Music");
    EXPECT_FALSE(rows[1].missing);
    // C was never created, so it is marked missing, and its parent, outside both folders, is shown
    // in full.
    EXPECT_EQ(rows[2].location, (fixture.folder / "elsewhere").string());
    EXPECT_TRUE(rows[2].missing);
}

TEST(Licences, GoToTheSettingsFolderOrWithoutAHomeToTheTemporaryFolder) {
    // Runs the whole check once with home folders and once without.
    for (const bool with_home : {true, false}) {
        SCOPED_TRACE(with_home);
        studio::testing::StudioFixture fixture;
        fixture.with_home = with_home;
        auto studio = fixture.open();
        const auto written = write_licences_file(*studio);
        ASSERT_TRUE(written.has_value()) << written.error();
        if (with_home)
            EXPECT_EQ(*written, studio->home->settings / "licences.txt");
        else
            EXPECT_EQ(written->filename(), "morvalet-licences.txt");
        // The file holds the notices' text from its first line.
        EXPECT_TRUE(home_lists_test::read_text(*written).starts_with("Open source licences\n"));
    }
}

}  // namespace morvalet::application
