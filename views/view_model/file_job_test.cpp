/*
 * Tests start_file_job, which runs a body on its own thread and hands back a FileJob whose
 * receiver gets the body's one result and whose process records how the job ended. wait_for waits
 * on the receiver for the tests. The first test runs one table of bodies through the same checks.
 * The others check the thread's name, a body that ends its own process, and a thread that cannot
 * start.
 */
#include "views/view_model/file_job.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "base/hang_deadline_for_tests.hpp"
#include "base/thread_name.hpp"

namespace morvalet::studio {
namespace file_job_test {

using namespace std::chrono_literals;

FileJobResult wait_for(FileJob& job) {
    // Waiting only up to the hang deadline lets a job that never sends fail the test instead of
    // stalling it.
    auto received = job.receiver.receive_within(base::testing::hang_deadline());
    // A made-up failure keeps the callers simple: an empty channel shows up as a wrong kind in
    // their checks.
    if (!received) return FileJobResult::failure("nothing arrived");
    return std::move(*received);
}

// One row of the table: the name for the trace, the body to run, the kind of result expected, and
// the text the process should end with (none after a success).
struct Outcome {
    const char* name;
    FileJobBody body;
    FileJobResult::Kind kind;
    std::optional<std::string> process_outcome;
};

TEST(FileJobs, SendOneResultAndEndTheirProcessWithIt) {
    // A returned success, a returned failure and a thrown exception; the exception's message must
    // reach both the Failed result and the process outcome, just as a returned failure's does.
    const Outcome outcomes[] = {
        {"saved", [](processes::Process&) { return FileJobResult{job_result::CopySaved{"/tmp/copy"}}; },
         FileJobResult::Kind::CopySaved, std::nullopt},
        {"failed", [](processes::Process&) { return FileJobResult::failure("the disk is full"); },
         FileJobResult::Kind::Failed, "the disk is full"},
        {"threw",
         [](processes::Process&) -> FileJobResult { throw std::runtime_error("the folder went away"); },
         FileJobResult::Kind::Failed, "the folder went away"},
    };
    auto list = std::make_shared<processes::ProcessList>();
    for (const auto& outcome : outcomes) {
        // Tags each failing check with the row's name, as all three rows share one test.
        SCOPED_TRACE(outcome.name);
        FileJob job = start_file_job(list, StudioClocks{}, {{"process-saving-copy", {{"name", "Song"}}}}, outcome.body);
        const FileJobResult result = wait_for(job);
        EXPECT_EQ(result.kind(), outcome.kind);
        if (outcome.process_outcome) {
            EXPECT_EQ(std::get<job_result::Failed>(result.value).text, *outcome.process_outcome);
        }
        // The thread held the only sender: once it is gone the channel closes.
        auto after = job.receiver.receive_within(base::testing::hang_deadline());
        // A second receive must report the channel closed rather than time out or deliver a second
        // result.
        ASSERT_FALSE(after);
        EXPECT_EQ(after.error(), ring::ReceiveError::closed);
        EXPECT_TRUE(job.process->ended());
        EXPECT_EQ(job.process->outcome(), outcome.process_outcome);
        EXPECT_EQ(job.label.message, "process-saving-copy");
        // Each job's process is listed and cancellable, and is dropped after success but kept
        // after failure.
        EXPECT_TRUE(job.process->flags().listed);
        EXPECT_TRUE(job.process->flags().cancellable);
        EXPECT_FALSE(job.process->flags().kept_after_success);
        EXPECT_TRUE(job.process->flags().kept_after_failure);
    }
}

TEST(FileJobs, RunOnAThreadNamedAfterTheLabel) {
    auto list = std::make_shared<processes::ProcessList>();
    auto named = std::make_shared<std::string>();
    // The body writes the name through the shared string from the job's thread; it is read only
    // after the result that the body returned has arrived.
    FileJob job = start_file_job(list, StudioClocks{}, {{"process-tidying-store", {}}},
                                 [named](processes::Process&) {
                                     *named = base::this_thread_name();
                                     return FileJobResult{job_result::Tidied{}};
                                 });
    EXPECT_EQ(wait_for(job).kind(), FileJobResult::Kind::Tidied);
    // The thread takes the label's message id as its name.
    EXPECT_EQ(*named, "process-tidying-store");
}

TEST(FileJobs, ABodyThatEndedItsProcessKeepsThatEnd) {
    auto list = std::make_shared<processes::ProcessList>();
    FileJob job = start_file_job(list, StudioClocks{}, {{"process-exporting-projects", {}}},
                                 [](processes::Process& process) {
                                     // The body ends its own process as cancelled and still
                                     // returns a success result.
                                     process.finish_cancelled();
                                     return FileJobResult{job_result::ProjectsExported{}};
                                 });
    EXPECT_EQ(wait_for(job).kind(), FileJobResult::Kind::ProjectsExported);
    while (!job.process->ended()) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(job.process->cancelled());
    // A body's own end is not overwritten: the process stays cancelled with no outcome, although
    // the result was a success.
    EXPECT_EQ(job.process->outcome(), std::nullopt);
}

TEST(FileJobs, WithoutAThreadTheJobFailsAndStaysListed) {
    auto list = std::make_shared<processes::ProcessList>();
    StudioClocks clocks;
    bool ran = false;
    // Faked clocks make every thread start fail, and supply the system's reason for it.
    clocks.start_thread = [](std::string_view, std::function<void()>) { return false; };
    clocks.thread_failure = [] { return std::string("Resource temporarily unavailable"); };
    FileJob job = start_file_job(list, clocks, {{"process-importing", {}}}, [&ran](processes::Process&) {
        ran = true;
        return FileJobResult{job_result::AudioImported{}};
    });
    // The failure text is the fixed prefix followed by whatever thread_failure returns.
    const std::string text = "no thread to run it on: Resource temporarily unavailable";
    // try_receive does not wait, so the failure must already be queued when start_file_job
    // returns.
    auto received = job.receiver.try_receive();
    ASSERT_TRUE(received);
    EXPECT_EQ(std::get<job_result::Failed>(received->value).text, text);
    EXPECT_EQ(job.process->outcome(), text);
    EXPECT_FALSE(ran);
    const auto rows = list->rows();
    // The failed process stays in the list, as kept_after_failure asks, under the id the job
    // reports.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, job.process_id);
}

}  // namespace file_job_test
}  // namespace morvalet::studio
