/*
 * Tests drive the listed-project requests of a Studio against a temporary home. In ListedProjects,
 * the projects folder holds A and B, both named "Song", and no project is open until open is
 * called. Results are checked on disk with still_there and the project readers, through the last
 * status line, and through the thread names the fixture records for started jobs. Separate tests
 * cover a studio with no home and the file manager calls.
 */
#include "application/studio/requests/projects_requests.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "base/command_output_for_tests.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "document/home/deleted_projects.hpp"
#include "document/project/project_file.hpp"
#include "document/project/project_history.hpp"
#include "document/project/project_listing.hpp"

namespace morvalet::studio {
namespace projects_requests_test {

namespace fs = std::filesystem;

// `test -e` as the shell sees it: the place is still there.
bool still_there(const fs::path& path) {
    // The check compares against echo's output, newline included, so anything but "yes\n" means
    // the place is gone.
    return base::testing::command_output("test -e '" + path.string() + "' && echo yes") == "yes\n";
}

// A job or reading that started leaves its thread's name in the fixture's list.
bool started(const testing::StudioFixture& fixture, const std::string& thread) {
    return std::find(fixture.thread_names->begin(), fixture.thread_names->end(), thread) !=
           fixture.thread_names->end();
}

void wait_for_jobs(const Studio& studio) {
    // Polls each job until its process has ended.
    for (const auto& job : studio.jobs.entries)
        base::testing::eventually([&] { return job.process->ended(); });
}

// A temporary home whose projects folder holds the real projects "A" and
// "B", both named "Song"; the studio starts with no project open.
struct ListedProjects : ::testing::Test {
    testing::StudioFixture fixture;
    std::unique_ptr<Studio> studio;
    fs::path projects() const { return fixture.folder / "projects"; }
    fs::path deleted() const { return fixture.folder / "deleted"; }

    void SetUp() override {
        // Set before open so the studio starts with no project.
        fixture.with_project = false;
        document::testing::make_project(projects() / "A", {}, 2);
        document::testing::make_project(projects() / "B", {}, 2);
        studio = fixture.open();
    }
    // Opens the folder as the studio's open project, kept there.
    void open(const fs::path& folder) {
        auto opened = document::open_project(folder, document::testing::fixture_replica,
                                             fixture.folder / "known-projects.json", document::load_project_history);
        ASSERT_TRUE(opened) << document::describe(opened.error());
        studio->project.open = document::OpenProject::from_opened(std::move(*opened), folder, studio->processes);
        studio->project_open = true;
    }
    // The newest status line, or an empty string when nothing has been said.
    std::string status() const { return studio->status.empty() ? std::string() : studio->status.back(); }
};

TEST_F(ListedProjects, TheOpenProjectIsNotDeletedAndGoesOnceClosed) {
    open(projects() / "A");
    // A trailing slash still names the open project's kept place, so the folder is refused.
    studio->delete_listed_project(projects() / "A/");
    EXPECT_EQ(status(), "The open project is not deleted. Close it first, then delete it from Projects.");
    EXPECT_TRUE(still_there(projects() / "A"));
    // A refused delete does not start reading the lists again.
    EXPECT_FALSE(started(fixture, "process-reading-projects"));

    studio->project.open.reset();
    studio->project_open = false;
    studio->delete_listed_project(projects() / "A");
    EXPECT_EQ(status(), "Song was deleted. It can be brought back from Projects for 30 days.");
    EXPECT_FALSE(still_there(projects() / "A"));
    // The deletion record holds the fixture's wall clock time in milliseconds.
    EXPECT_EQ(document::read_deleted_record(deleted() / "A.json"), testing::fixture_now_ms);
    EXPECT_TRUE(started(fixture, "process-reading-projects"));

    // Gone from the projects folder, it is named by its folder.
    studio->delete_listed_project(projects() / "A");
    // A's project is gone, so the message names it by its folder.
    EXPECT_TRUE(status().starts_with("A was not deleted: ")) << status();
}

TEST_F(ListedProjects, AClockBefore1970RecordsTheDeletionAtZero) {
    studio->clocks.wall = [] { return WallTime{} - std::chrono::hours(1); };
    studio->delete_listed_project(projects() / "B");
    EXPECT_EQ(document::read_deleted_record(deleted() / "B.json"), std::uint64_t{0});
}

TEST_F(ListedProjects, ADeletedProjectComesBack) {
    studio->delete_listed_project(projects() / "A");
    // Restoring brings the folder back into projects and removes its deletion record.
    studio->restore_listed_project(deleted() / "A");
    EXPECT_EQ(status(), "Song is back among your projects.");
    EXPECT_TRUE(document::folder_holds_project(projects() / "A"));
    EXPECT_FALSE(still_there(deleted() / "A.json"));

    studio->restore_listed_project(deleted() / "A");
    // A second restore finds nothing in deleted, so the message names the folder A.
    EXPECT_TRUE(status().starts_with("A was not brought back: ")) << status();
}

TEST_F(ListedProjects, ForgedFoldersAreLeftAloneAndNothingIsSaid) {
    fs::create_directories(fixture.folder / "elsewhere");
    document::testing::make_project(fixture.folder / "outside", {}, 1);
    fs::create_directory_symlink(fixture.folder / "outside", projects() / "link");
    fs::create_directory_symlink(fixture.folder / "outside", deleted() / "link");
    const std::size_t said = studio->status.size();
    const std::size_t jobs = studio->jobs.entries.size();
    // Each path fails a different rule: a ".." component, a place outside the projects folder, a
    // link as last component, a folder two levels deep, and the same cases under deleted.
    for (const fs::path& folder : {projects() / ".." / "elsewhere", fixture.folder / "outside", projects() / "link",
                                   projects() / "A" / "objects", deleted() / ".." / "outside", deleted() / "link"}) {
        studio->delete_listed_project(folder);
        studio->restore_listed_project(folder);
        studio->export_listed_project(folder);
    }
    // Forged folders return silently: no status line, no dialog and no job.
    EXPECT_EQ(studio->status.size(), said);
    EXPECT_TRUE(fixture.window_services.dialogs.empty());
    EXPECT_EQ(studio->jobs.entries.size(), jobs);
    for (const fs::path& place : {fixture.folder / "elsewhere", fixture.folder / "outside", projects() / "link",
                                  projects() / "A" / "objects", deleted() / "link"})
        EXPECT_TRUE(still_there(place)) << place;
    EXPECT_TRUE(fs::is_empty(fixture.folder / "elsewhere"));
    EXPECT_TRUE(document::folder_holds_project(fixture.folder / "outside"));
    // Nothing was moved into the projects folder either.
    EXPECT_FALSE(still_there(projects() / "elsewhere"));
    EXPECT_FALSE(still_there(projects() / "outside"));
}

TEST_F(ListedProjects, RenamingTrimsAndTheOpenProjectIsRenamedByOneEdit) {
    open(projects() / "A");
    studio->rename_listed_project(projects() / "A", " \t ");
    // A blank name leaves the song's name unchanged.
    EXPECT_EQ(status(), "A project needs a name; the name was left as it was.");
    EXPECT_EQ(studio->song()->name, "Song");

    studio->rename_listed_project(projects() / "A", "  Tune  ");
    // The name is trimmed, and the open project is renamed at once by an edit.
    EXPECT_EQ(studio->song()->name, "Tune");
    EXPECT_TRUE(started(fixture, "process-reading-projects"));
    EXPECT_FALSE(started(fixture, "process-renaming-project"));
    // A single undo restores the old name, so the rename was one edit.
    studio->undo();
    EXPECT_EQ(studio->song()->name, "Song");
}

TEST_F(ListedProjects, AnotherProjectIsRenamedOnAJob) {
    open(projects() / "A");
    const std::size_t jobs = studio->jobs.entries.size();
    studio->rename_listed_project(projects() / "B", "  Chorus  ");
    EXPECT_EQ(studio->song()->name, "Song");
    ASSERT_EQ(studio->jobs.entries.size(), jobs + 1);
    // The label uses the name the lists showed before the rename.
    EXPECT_EQ(studio->jobs.entries.back().label,
              (processes::ProcessLabel{"process-renaming-project", {{"name", "Song"}}}));
    // The job carries no project identity.
    EXPECT_FALSE(studio->jobs.entries.back().project_identity);
    EXPECT_TRUE(started(fixture, "process-renaming-project"));
    wait_for_jobs(*studio);
    // The job's outcome is empty.
    EXPECT_EQ(studio->jobs.entries.back().process->outcome(), std::nullopt);
    const auto summary = document::read_project_summary(projects() / "B");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->name, "Chorus");
    // The folder keeps its name, and the job leaves the project unlocked.
    open(projects() / "B");
}

TEST_F(ListedProjects, ExportingAsksForAFileAfterSavingTheOpenProject) {
    studio->export_listed_project(projects() / "B");
    ASSERT_EQ(fixture.window_services.dialogs.size(), 1u);
    EXPECT_EQ(fixture.window_services.dialogs[0].first, FileDialogKind::ExportListedProject);
    EXPECT_EQ(studio->file_dialog->purpose, (FilePurpose{FilePurpose::ExportListedProject{projects() / "B"}}));

    // An open project that cannot be saved is not exported.
    studio->file_dialog.reset();
    // A new project whose save folder is blocked by a file named objects, so saving it fails.
    studio->project.open = document::OpenProject::new_from_parts(
        std::make_unique<document::VersionedHistory>(testing::small_song()), projects(), studio->processes);
    const fs::path unsavable = *studio->project.open->save_folder();
    fs::create_directories(unsavable);
    std::ofstream(unsavable / "objects") << "in the store's way";
    studio->project.open->mark_unsaved();
    // Its own save folder counts as its kept place, so export calls save_first, which fails.
    studio->export_listed_project(unsavable);
    EXPECT_TRUE(status().starts_with("The project could not be saved first, so nothing was done: ")) << status();
    // The failed save opened no second dialog.
    EXPECT_EQ(fixture.window_services.dialogs.size(), 1u);
}

TEST_F(ListedProjects, AShortcutNeedsAKeptProjectWhichIsSavedFirst) {
    studio->create_project_shortcut();
    EXPECT_EQ(status(), "This project is not kept on this computer, so there is nothing for a shortcut to open.");

    // A new project not saved yet is written before the dialog opens.
    studio->project.open = document::OpenProject::new_from_parts(
        std::make_unique<document::VersionedHistory>(testing::small_song()), projects(), studio->processes);
    const fs::path kept = *studio->project.open->save_folder();
    // The new project's folder holds no project yet, so it is marked unsaved and written before
    // the dialog.
    studio->create_project_shortcut();
    EXPECT_TRUE(document::folder_holds_project(kept));
    ASSERT_EQ(fixture.window_services.dialogs.size(), 1u);
    EXPECT_EQ(fixture.window_services.dialogs[0].first, FileDialogKind::CreateShortcut);
    // The dialog proposes the song's name, "Untitled".
    EXPECT_EQ(fixture.window_services.proposed_names[0], std::optional<std::string>("Untitled"));
    EXPECT_EQ(studio->file_dialog->purpose, (FilePurpose{FilePurpose::CreateShortcut{}}));

    // A project kept outside the projects folder gets none.
    studio->file_dialog.reset();
    studio->project.open.reset();
    document::testing::make_project(fixture.folder / "outside", {}, 1);
    open(fixture.folder / "outside");
    // A project kept outside the projects folder is refused, and no dialog opens.
    studio->create_project_shortcut();
    EXPECT_EQ(status(), "This project is not kept on this computer, so there is nothing for a shortcut to open.");
    EXPECT_EQ(fixture.window_services.dialogs.size(), 1u);
}

TEST(ListedProjectsWithoutHome, DeleteDoesNothingAndNoShortcutIsMade) {
    testing::StudioFixture fixture;
    fixture.with_home = false;
    document::testing::make_project(fixture.scratch() / "projects" / "A", {}, 1);
    auto studio = fixture.open();
    const std::size_t said = studio->status.size();
    // Without a home the folder fails the check, so nothing is deleted and nothing is said.
    studio->delete_listed_project(fixture.scratch() / "projects" / "A");
    EXPECT_TRUE(document::folder_holds_project(fixture.scratch() / "projects" / "A"));
    EXPECT_EQ(studio->status.size(), said);
    EXPECT_TRUE(studio->jobs.entries.empty());
    studio->create_project_shortcut();
    EXPECT_EQ(studio->status.back(),
              "This project is not kept on this computer, so there is nothing for a shortcut to open.");
}

TEST(ListedProjectsOnDisk, TheDesktopShowsTheFolderOrTheFailureIsSaid) {
    testing::StudioFixture fixture;
    fixture.with_home = false;
    auto studio = fixture.open();
    studio->show_projects_folder();
    // The projects folder is created before the file manager is asked to show it.
    EXPECT_TRUE(fs::is_directory(fixture.scratch() / "projects"));
    EXPECT_EQ(fixture.window_services.calls.back(), "show " + (fixture.scratch() / "projects").string());
    studio->show_project_on_disk("/missing/A");
    // The fake file manager's failure text appears in the status line.
    EXPECT_EQ(studio->status.back(), "The folder could not be shown: no such file");
}

}  // namespace projects_requests_test
}  // namespace morvalet::studio
