/*
 * Tests switching to another project through the file job results that deliver it. The fixture
 * writes a second project folder, "Other", and opens it into a shared opened project. Each test
 * hands that project to the studio with handle_file_job_result as FolderOpened or ProjectOpened.
 * The tests check four outcomes: the old project's per-project state starts afresh and the home's
 * hooks run in order; a refused leave keeps the old project and frees the new one's lock; a
 * recovered folder leaves status lines; an import with remarks leaves a report to show.
 */
#include "application/studio/jobs/project_switch.hpp"

#include <gtest/gtest.h>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "document/project/project_history.hpp"
#include "views/view_model/project_import.hpp"

namespace morvalet::studio {
namespace project_switch_test {

namespace fs = std::filesystem;

// Members are initialised in declaration order, so `fixture` has to come before `studio` and
// `folder`, which both read from it.
struct SwitchFixture {
    testing::StudioFixture fixture;
    std::unique_ptr<Studio> studio = fixture.open();
    fs::path folder = fixture.folder / "projects" / "Other";
    fs::path known = fixture.folder / "known-projects.json";

    // The other project is on disk before any test opens it, so open_other only has to open it.
    SwitchFixture() { document::testing::make_project(folder, {}, 2); }

    // Each call opens the folder afresh. On failure it records a non-fatal test failure with the
    // described reason and returns nullptr, so the test's own ASSERT stops it. A second call
    // succeeds only once no earlier opened project holds the folder's lock.
    job_result::SharedOpenedProject open_other() {
        auto opened = document::open_project(folder, document::testing::fixture_replica, known,
                                             document::load_project_history);
        EXPECT_TRUE(opened) << (opened ? "" : document::describe(opened.error()));
        if (!opened) return nullptr;
        return std::make_shared<document::OpenedProject>(std::move(*opened));
    }
};

TEST(ProjectSwitch, AnOpenedFolderBecomesTheOpenProjectAndStartsAfresh) {
    SwitchFixture with;
    Studio& studio = *with.studio;
    // Per-project state is set away from its defaults, so the switch's reset of each part shows
    // below.
    studio.armed_track = model::ObjectId{7, 2};
    studio.redo_available = true;
    studio.cursor = rational::exact(9, 2);
    studio.played_notes.push_back({});
    auto other = with.open_other();
    ASSERT_TRUE(other);
    const std::string identity = other->identity;

    studio.handle_file_job_result(std::nullopt, FileJobResult{job_result::FolderOpened{false, false, 0, 0, other, with.folder}});
    // The test's own reference is dropped, so the lock checked below is held by what the studio
    // kept.
    other.reset();
    ASSERT_TRUE(studio.project.open);
    EXPECT_EQ(studio.project.open->identity(), identity);
    EXPECT_EQ(studio.project.open->save_folder(), std::optional<fs::path>(with.folder));
    EXPECT_TRUE(studio.project.open->holds_lock());
    EXPECT_EQ(studio.song()->name, "Song");
    EXPECT_FALSE(studio.armed_track);
    EXPECT_TRUE(studio.played_notes.empty());
    EXPECT_FALSE(studio.redo_available);
    EXPECT_EQ(studio.cursor, units::Rational{});
    EXPECT_TRUE(studio.project_open);
    const auto lines = with.fixture.log->taken();
    // Only the last three log lines are compared, because the fixture's own opening logged earlier
    // ones. The order matches close_project, then finish_project_switch's home hook, then
    // after_edit.
    const std::vector<std::string> tail(lines.end() - 3, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"leave_project", "on_project_opened", "after_edit"}));
    EXPECT_TRUE(studio.status.empty());
}

TEST(ProjectSwitch, ARefusedLeaveKeepsTheOldProjectAndLetsTheNewOneGo) {
    SwitchFixture with;
    Studio& studio = *with.studio;
    const std::string before = studio.project.open->identity();
    // The fake home refuses to leave with this reason, so close_project pushes
    // "status-project-stays-open" with it and the switch returns false before anything changes.
    with.fixture.home_services.leave_failure = "the disk is full";
    studio.armed_track = model::ObjectId{7, 2};

    // The opened project lives only inside this temporary job result, so when the switch is
    // refused it is dropped here.
    studio.handle_file_job_result(std::nullopt,
                                  FileJobResult{job_result::FolderOpened{false, false, 0, 0, with.open_other(), with.folder}});
    EXPECT_EQ(studio.project.open->identity(), before);
    // The armed track is untouched, which shows finish_project_switch never ran.
    EXPECT_EQ(studio.armed_track, std::optional<model::ObjectId>(model::ObjectId{7, 2}));
    EXPECT_EQ(std::vector<std::string>(studio.status.begin(), studio.status.end()),
              (std::vector<std::string>{"The project stays open, it could not be saved: the disk is full"}));
    // Its lock went with it: the folder opens again at once.
    EXPECT_TRUE(with.open_other());
}

TEST(ProjectSwitch, ARecoveredFolderSaysWhatWasLostAndOpens) {
    SwitchFixture with;
    Studio& studio = *with.studio;
    // Unlike the first test, the flags here are true and one count is 3, and the two expected
    // status lines below follow from these values, in this order.
    studio.handle_file_job_result(std::nullopt,
                                  FileJobResult{job_result::FolderOpened{true, true, 3, 0, with.open_other(), with.folder}});
    EXPECT_EQ(std::vector<std::string>(studio.status.begin(), studio.status.end()),
              (std::vector<std::string>{
                  "This folder is a copy of a project that is still on this computer. It is now a project of its "
                  "own: what is done here stays here, and the original is as it was",
                  "Part of that project could not be read from the disk (edits lost: 3, recordings lost: 0). What "
                  "could be read is open as a new project, Song. The damaged folder was not changed"}));
    // Even as a recovered copy, the project is kept in the folder it was opened from.
    EXPECT_EQ(studio.project.open->save_folder(), std::optional<fs::path>(with.folder));
}

TEST(ProjectSwitch, AnUnpackedProjectOpensWithTheReportOfEverythingItLost) {
    SwitchFixture with;
    Studio& studio = *with.studio;
    using enum document::ImportRemarkKind;
    // Two remarks of different kinds: each becomes one report line, in the order given.
    const std::vector<document::ImportRemark> remarks = {
        {.kind = sample_missing, .name = "Gone"},
        {.kind = notes_left_out, .count = 1, .track = "Lead", .clip = "Hook", .value = 2.5, .pitch = 300}};
    studio.handle_file_job_result(std::nullopt, FileJobResult{job_result::ProjectOpened{
                                                    with.open_other(), with.folder, remarks, "/in/Beat.mstudio"}});
    EXPECT_EQ(studio.project.open->save_folder(), std::optional<fs::path>(with.folder));
    ASSERT_FALSE(studio.status.empty());
    EXPECT_EQ(studio.status.back(), studio.song()->name + " is imported, with changes.");
    // Every remark is in the report, which opens at the next refresh.
    ASSERT_TRUE(studio.import);
    EXPECT_TRUE(studio.import->show_requested);
    const auto report = studio.import_view_data();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->stage, ImportStage::report);
    EXPECT_EQ(report->lines,
              (std::vector<std::string>{
                  "Gone is not in the file, so its clips are left out.",
                  "Lead: in the clip Hook, a note a project cannot hold is left out: pitch 300 on beat 2.5."}));
    EXPECT_TRUE(report->rows.empty());

    // Without remarks there is nothing to report.
    SwitchFixture plain;
    plain.studio->handle_file_job_result(
        std::nullopt, FileJobResult{job_result::ProjectOpened{plain.open_other(), plain.folder, {}, "/in/Beat.mstudio"}});
    EXPECT_FALSE(plain.studio->import);
}

}  // namespace project_switch_test
}  // namespace morvalet::studio
