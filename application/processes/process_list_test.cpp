/*
 * Tests ProcessList against its flags. Only listed processes get rows. Cancel reaches only
 * cancellable processes that are still running. A failed process keeps its row only with
 * kept_after_failure. Ends on other threads call the list's wake-up after the outcome is stored.
 */
#include "application/processes/process_list.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace morvalet::processes {
namespace {

TEST(ProcessList, RowsFollowTheFlagsAndEndingOfTheirProcesses) {
    auto list = std::make_shared<ProcessList>();
    // start returns the new process's id and a shared handle. Omitted flags are false.
    const auto saving = ProcessList::start(list, {"process-saving", {}}, {.listed = true});
    const auto hidden = ProcessList::start(list, {"process-hidden", {}}, {});
    const auto kept = ProcessList::start(list, {"process-importing", {{"name", "a"}}},
                                         {.listed = true, .cancellable = true,
                                          .kept_after_failure = true});
    // Ids increase in start order, whether or not the process is listed.
    EXPECT_LT(saving.id, hidden.id);
    EXPECT_LT(hidden.id, kept.id);
    // The hidden process is not listed, so only two rows show.
    ASSERT_EQ(list->rows().size(), 2u);

    // Not cancellable from the interface: the request reaches nothing.
    EXPECT_FALSE(list->cancel(saving.id));
    EXPECT_FALSE(saving.process->asked_to_stop());
    EXPECT_TRUE(list->cancel(kept.id));
    EXPECT_TRUE(kept.process->asked_to_stop());

    // Ending on another thread; a process that ends without an error drops its row.
    std::thread([p = saving.process] { p->finish(std::nullopt); }).join();
    kept.process->finish("it failed");
    const auto rows = list->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, kept.id);
    // The failed process keeps its row because of kept_after_failure, and the row exposes the
    // failure text.
    EXPECT_EQ(rows[0].process->outcome(), "it failed");
    // Its row stays, but an ended process is asked nothing.
    EXPECT_FALSE(list->cancel(kept.id));
    // An id no process has is refused the same way.
    EXPECT_FALSE(list->cancel(9999));

    // An ended process can no longer be asked to stop.
    saving.process->request_stop();
    EXPECT_FALSE(saving.process->asked_to_stop());
}

// Covers a process that is asked to stop and honours it, compared with one that ends normally.
TEST(ProcessList, AStopOnRequestEndsCancelledWithoutOutcome) {
    auto list = std::make_shared<ProcessList>();
    const auto stopped = ProcessList::start(list, {"process-exporting", {}}, {.cancellable = true});
    const auto done = ProcessList::start(list, {"process-exporting", {}}, {.cancellable = true});
    ASSERT_TRUE(list->cancel(stopped.id));
    std::thread([p = stopped.process] { p->finish_cancelled(); }).join();
    done.process->finish(std::nullopt);

    EXPECT_TRUE(stopped.process->ended());
    EXPECT_TRUE(stopped.process->cancelled());
    // A cancelled end leaves no outcome, just like a normal end, so only cancelled() tells them
    // apart.
    EXPECT_FALSE(stopped.process->outcome().has_value());
    // Ended well: the same outcome, but not cancelled.
    EXPECT_TRUE(done.process->ended());
    EXPECT_FALSE(done.process->cancelled());
}

TEST(ProcessList, EveryEndOnAnyThreadCallsTheWakeUpAfterTheOutcomeIsThere) {
    auto list = std::make_shared<ProcessList>();
    std::atomic<int> woken{0};
    std::atomic<bool> outcome_seen{true};
    const auto failed = ProcessList::start(list, {"process-exporting", {}}, {});
    // The wake-up is set after the first process has started, yet it still fires for that
    // process's end. The first call checks that the failure text was already stored.
    list->set_wake_up([&, p = failed.process.get()] {
        if (++woken == 1) outcome_seen = p->ended() && p->outcome() == std::optional<std::string>("full");
    });
    const auto cancelled = ProcessList::start(list, {"process-exporting", {}}, {});
    std::thread([p = failed.process] { p->finish("full"); }).join();
    std::thread([p = cancelled.process] { p->finish_cancelled(); }).join();
    // One call for the failed process and one for the cancelled one.
    EXPECT_EQ(woken.load(), 2);
    EXPECT_TRUE(outcome_seen.load()) << "the wake-up came before the outcome";
    // A process made on its own belongs to no list and wakes nothing.
    Process alone({"process-exporting", {}}, {});
    alone.finish(std::nullopt);
    EXPECT_EQ(woken.load(), 2);
}

}  // namespace
}  // namespace morvalet::processes
