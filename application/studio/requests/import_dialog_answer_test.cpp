/*
 * Tests the import dialog's answer. Only the first chosen file is read, by one "process-importing"
 * job that carries no project identity, and its result moves the studio into the choosing stage.
 * An answer for a project that is no longer open starts nothing and gives a status saying why.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/requests/file_dialog_answers.hpp"
#include "base/hang_deadline_for_tests.hpp"

namespace morvalet::studio {
namespace import_dialog_answer_test {


// Takes job results until the import's read song has arrived, or gives up.
void wait_for_import(Studio& studio) {
    // Polls for at most the hang deadline, taking results and sleeping 1 ms between tries while
    // studio.import is still empty.
    const auto deadline = base::testing::hang_deadline_from_now();
    while (!studio.import && std::chrono::steady_clock::now() < deadline) {
        studio.take_file_job_results();
        if (!studio.import) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Pointers into studio.jobs.entries, valid only until the job list changes.
std::vector<const FileJob*> import_jobs(const Studio& studio) {
    std::vector<const FileJob*> found;
    for (const FileJob& job : studio.jobs.entries)
        if (job.label.message == "process-importing") found.push_back(&job);
    return found;
}

}  // namespace import_dialog_answer_test

TEST(ImportDialogAnswer, ReadsTheFirstChosenFileIntoTheImportChoice) {
    using import_dialog_answer_test::import_jobs;
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    const std::vector<std::filesystem::path> chosen = {"/music/Song.mid", "/music/Other.mid"};
    // Two files are chosen, but the import reads only the first.
    studio->handle_file_dialog_answer(FilePurpose{FilePurpose::Import{}}, studio->project.open->identity(), chosen);

    const auto jobs = import_jobs(*studio);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0]->label, (processes::ProcessLabel{"process-importing", {{"name", "Song.mid"}}}));
    EXPECT_FALSE(jobs[0]->project_identity);
    import_dialog_answer_test::wait_for_import(*studio);
    ASSERT_TRUE(studio->import);
    EXPECT_EQ(studio->import->read.path, "/music/Song.mid");
    EXPECT_EQ(studio->import->stage, ImportStage::choosing);
    // The recorded import jobs are read under the fixture's import lock.
    std::lock_guard guard(fixture.home_services.import_lock);
    EXPECT_EQ(fixture.home_services.import_jobs, std::vector<std::string>{"read /music/Song.mid"});
}

TEST(ImportDialogAnswer, AnAnswerForAnotherProjectImportsNothing) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    // The other identity is refused before any job is listed.
    studio->handle_file_dialog_answer(FilePurpose{FilePurpose::Import{}}, "another project", {"/music/Song.mid"});
    EXPECT_TRUE(import_dialog_answer_test::import_jobs(*studio).empty());
    ASSERT_FALSE(studio->status.empty());
    EXPECT_EQ(studio->status.back(), "That was chosen for another project, which is no longer open. Nothing was done");
}

}  // namespace morvalet::studio
