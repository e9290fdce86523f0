/*
 * Tests the rows of the projects list against real project folders made in the fixture's home.
 * Each project is created with a renamed history, and its project file's times are then set, so
 * order and age texts are fixed against the fixture's clock. A test starts a reading, runs it with
 * collect_until_done, and compares the rows as "name | when | …" text. Other tests feed
 * take_projects_lists directly to check that stale answers are dropped and how folders are named.
 */
#include "application/studio/jobs/projects_lists.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "application/studio/jobs/project_switch.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "document/project/project_file.hpp"
#include "document/project/project_history.hpp"
#include "document/random_id.hpp"

namespace morvalet::studio {
namespace projects_lists_test {

using testing::collect_until_done;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Makes the parent folders first. It writes files that are not readable projects.
void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Sets the project file's modification time.
void touch_project(const fs::path& folder, std::int64_t seconds, long nanoseconds) {
    auto file = document::find_project_file(folder);
    ASSERT_TRUE(file);
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file->c_str(), times, 0), 0);
}

// A kept project named `name` in the projects folder, last changed at that time.
fs::path kept_project(const testing::StudioFixture& fixture, const std::string& folder, const std::string& name,
                      std::int64_t seconds, long nanoseconds) {
    // The folder sits in the home's projects folder, where a reading lists it.
    const fs::path place = fixture.home_folders().projects / folder;
    auto history = document::testing::empty_history();
    document::testing::perform(history, command::edit::RenameProject{name});
    auto created = document::create_project(std::make_unique<document::VersionedHistory>(std::move(history)),
                                            document::new_identity_text(), 7, place);
    EXPECT_TRUE(created);
    // The time is set after creating, which wrote the file.
    touch_project(place, seconds, nanoseconds);
    return place;
}

// An empty `when`, as for an unreadable row, shows as two spaces between bars.
std::vector<std::string> row_texts(const std::vector<ProjectRow>& rows) {
    std::vector<std::string> out;
    for (const ProjectRow& row : rows) {
        std::string text = row.name + " | " + row.when;
        if (row.problem) text += " | " + *row.problem;
        if (row.deleted) text += " | deleted";
        if (row.open_now) text += " | open";
        out.push_back(text);
    }
    return out;
}

// The fixture's clock in whole seconds, for the file times below.
constexpr std::int64_t now_seconds = testing::fixture_now_ms / 1000;

TEST(ProjectsLists, NoRowsBeforeTheFirstAnswerAndNoneAfterAnEmptyOne) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    collect_until_done(*studio);  // the tidying job of the start
    // Before any answer there is no list at all.
    EXPECT_FALSE(studio->projects_view_data());
    studio->start_reading_projects();
    ASSERT_EQ(studio->jobs.entries.size(), 1u);
    EXPECT_EQ(studio->jobs.entries.front().label.message, "process-reading-projects");
    EXPECT_FALSE(studio->jobs.entries.front().project_identity);
    collect_until_done(*studio);
    auto rows = studio->projects_view_data();
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->empty());
}

TEST(ProjectsLists, RowsComeNewestFirstWithUnreadableFoldersLastAndDeletedOnesAfter) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    collect_until_done(*studio);
    kept_project(fixture, "a", "Older", now_seconds - 7200, 0);
    // These two differ only by nanoseconds within one second, so only the tuple order puts "later"
    // first.
    kept_project(fixture, "b", "Same second, earlier", now_seconds - 90, 100);
    kept_project(fixture, "c", "Same second, later", now_seconds - 90, 900);
    // A project file with no readable content makes this folder unreadable.
    write_file(fixture.home_folders().projects / "broken" / "Broken Song.morvalet", "{}");
    const fs::path gone = kept_project(fixture, "d", "Gone", now_seconds - 10, 0);
    // Deleted one hour before now, so its age text is "1 h ago".
    ASSERT_TRUE(document::delete_project(gone, fixture.home_folders().deleted_projects, testing::fixture_now_ms - 3'600'000));

    studio->start_reading_projects();
    collect_until_done(*studio);
    auto rows = studio->projects_view_data();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 5u);
    const auto texts = row_texts(*rows);
    EXPECT_EQ(texts[0], "Same second, later | 1 min ago");
    EXPECT_EQ(texts[1], "Same second, earlier | 1 min ago");
    EXPECT_EQ(texts[2], "Older | 2 h ago");
    // Only the start is fixed, because the problem text is whatever describe_error gives.
    EXPECT_TRUE(texts[3].starts_with("Broken Song |  | ")) << texts[3];
    EXPECT_EQ(texts[4], "Gone | Deleted · 1 h ago | deleted");
    EXPECT_FALSE((*rows)[3].size);
    EXPECT_TRUE((*rows)[0].size);
    // A deleted row points into the deleted-projects folder, not the projects folder.
    EXPECT_EQ((*rows)[4].folder, fixture.home_folders().deleted_projects / "d");

    // Shown again, the rows need nothing of the disk.
    fs::remove_all(fixture.home_folders().projects / "broken");
    // The unreadable row keeps the name it got when the lists arrived.
    EXPECT_EQ(row_texts(*studio->projects_view_data()), texts);
}

TEST(ProjectsLists, TheOpenProjectsRowShowsItsUnsavedName) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    collect_until_done(*studio);
    const fs::path open = kept_project(fixture, "a", "Mine", now_seconds - 30, 0);
    kept_project(fixture, "b", "Theirs", now_seconds - 90, 0);
    auto opened = document::read_project(open, 7, document::load_project_history);
    ASSERT_TRUE(opened);
    // The folder is spelled with a trailing ".", so marking the row open relies on same_place
    // matching it.
    ASSERT_TRUE(switch_to_opened_project(*studio, std::move(*opened), open / "."));
    // The rename is not saved, yet the open row shows it, because the name comes from the song in
    // memory.
    ASSERT_TRUE(studio->apply_edit(command::edit::RenameProject{"Mine, renamed"}));
    studio->start_reading_projects();
    collect_until_done(*studio);
    EXPECT_EQ(row_texts(*studio->projects_view_data()),
              (std::vector<std::string>{"Mine, renamed | Just now | open", "Theirs | 1 min ago"}));
}

TEST(ProjectsLists, AnOlderReadingAnsweringLastIsIgnored) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    const auto listing = [](std::uint64_t reading, std::string name) {
        job_result::ProjectsListed lists;
        document::ProjectSummary summary;
        summary.folder = "/p/" + name;
        summary.name = std::move(name);
        lists.listed.push_back(ListedProject{summary});
        lists.reading = reading;
        return lists;
    };
    // Set by hand, because no reading was started here.
    studio->projects_readings.started = 2;
    take_projects_lists(*studio, listing(2, "Newer"));
    // Answer 1 arrives after 2 was applied, so it is dropped.
    take_projects_lists(*studio, listing(1, "Older"));
    ASSERT_EQ(studio->known_projects->size(), 1u);
    EXPECT_EQ(studio->known_projects->front().summary()->name, "Newer");
    studio->projects_readings.started = 3;
    take_projects_lists(*studio, listing(3, "Newest"));
    EXPECT_EQ(studio->known_projects->front().summary()->name, "Newest");
}

TEST(ProjectsLists, AListedProjectIsNamedByTheFirstRuleThatKnowsIt) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    job_result::ProjectsListed lists;
    document::ProjectSummary listed;
    listed.folder = "/p/listed";
    listed.name = "From the list";
    lists.listed.push_back(ListedProject{listed});
    document::ProjectSummary deleted = listed;
    deleted.folder = "/d/deleted";
    deleted.name = "From the deleted";
    lists.deleted.push_back(DeletedProject{"/d/deleted", 1, deleted});
    // This answer is unstamped (reading 0), so it is taken.
    take_projects_lists(*studio, lists);
    studio->recent_projects.push_back({"/r/recent", "From the recent", 1});
    // The same place is listed too, so the list's name wins over this one.
    studio->recent_projects.push_back({"/p/listed", "Not this one", 1});
    const fs::path with_file = fixture.folder / "with file";
    write_file(with_file / "Filed Song.morvalet", "{}");
    const fs::path dotted = fixture.folder / "dotted";
    write_file(dotted / ".morvalet", "{}");

    struct Case {
        fs::path folder;
        std::string name;
    };
    // In order: the list rule, including a path spelled differently; the deleted rule; the recent
    // rule; the project file; the folder's own name; the root folder.
    const Case cases[] = {
        {"/p/listed", "From the list"},
        {"/p//listed/", "From the list"},
        {"/d/deleted", "From the deleted"},
        {"/r/recent", "From the recent"},
        {with_file, "Filed Song"},
        // ".morvalet" has no name before its extension, so is no project file.
        {dotted, "dotted"},
        {fixture.folder / "nothing here", "nothing here"},
        {"/", "/"},
    };
    for (const Case& one : cases) EXPECT_EQ(studio->listed_project_name(one.folder), one.name) << one.folder;
}

TEST(ProjectsLists, TheProjectsFolderWithoutHomeIsTheScratchFolders) {
    testing::StudioFixture fixture;
    // Without a home, no deleted-projects record is read.
    fixture.with_home = false;
    auto studio = fixture.open();
    EXPECT_EQ(studio->projects_folder(), fixture.scratch() / "projects");
    studio->start_reading_projects();
    collect_until_done(*studio);
    EXPECT_TRUE(studio->projects_view_data());
    EXPECT_TRUE(studio->deleted_projects.empty());
}

TEST(ProjectsLists, AVersionsTimeSaysWhereItWasMade) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    // 2 h and 5 ms before now reads as "2 h ago".
    EXPECT_EQ(studio->describe_version_time(testing::fixture_now_ms - 2 * 3'600'000 - 5, true),
              "2 h ago on this computer");
    EXPECT_EQ(studio->describe_version_time(testing::fixture_now_ms - 10, false), "Just now on another computer");
}

}  // namespace projects_lists_test
}  // namespace morvalet::studio
