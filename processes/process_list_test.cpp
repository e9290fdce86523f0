/*
 * Checks ids, rows, cancelling, the keep rule, progress and the wake-up of ProcessList, one case
 * at a time and from many threads at once. Each test makes its own list, starts processes with
 * given flags, ends them with success, failure or a stop, and then reads the rows, which also
 * drops those the keep rule rejects.
 */
#include "processes/process_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace morvalet::processes {
namespace {

// Reading the rows also prunes them.
std::vector<std::uint64_t> shown_ids(ProcessList& list) {
    std::vector<std::uint64_t> ids;
    for (const auto& row : list.rows()) ids.push_back(row.id);
    return ids;
}

TEST(ProcessList, IdsStartAtZeroAndOnlyListedProcessesGetRows) {
    auto list = std::make_shared<ProcessList>();
    const auto saving = ProcessList::start(list, {"process-saving", {}}, {.listed = true});
    const auto hidden = ProcessList::start(list, {"process-asking-account", {}}, {.cancellable = true});
    const auto kept = ProcessList::start(list, {"process-importing", {{"name", "a"}}},
                                         {.listed = true, .cancellable = true, .kept_after_failure = true});
    EXPECT_EQ(saving.id, 0u);
    EXPECT_EQ(hidden.id, 1u) << "an unlisted process still takes its id";
    EXPECT_EQ(kept.id, 2u);
    EXPECT_EQ(shown_ids(*list), (std::vector<std::uint64_t>{0, 2}));

    // The unlisted process is cancellable, but no row leads to it.
    EXPECT_FALSE(list->request_cancel(hidden.id));
    EXPECT_FALSE(hidden.process->asked_to_stop());
    // Not cancellable from the interface: the request reaches nothing.
    EXPECT_FALSE(list->request_cancel(saving.id));
    EXPECT_FALSE(saving.process->asked_to_stop());
    EXPECT_FALSE(list->request_cancel(9999));

    // Ending on another thread and joining it means the process has ended before the rows are
    // read.
    std::thread([p = saving.process] { p->finish(std::nullopt); }).join();
    kept.process->finish("it failed");
    // "saving" ended well and is not kept after success, so its row is gone; "kept" failed and is
    // kept after failure.
    const auto rows = list->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, kept.id);
    EXPECT_EQ(rows[0].process->outcome(), "it failed");
    // Its row stays, but an ended process is asked nothing.
    EXPECT_FALSE(list->request_cancel(kept.id));
    // The row goes although its flags would keep it.
    list->remove_ended(kept.id);
    EXPECT_TRUE(list->rows().empty());

    // An ended process can no longer be asked to stop.
    saving.process->request_stop();
    EXPECT_FALSE(saving.process->asked_to_stop());
}

// Each case uses a fresh list, so the single row is always the started one.
TEST(ProcessList, TheKeepRuleDecidesEachRowAtTheNextLook) {
    enum class End { running, done, stopped, failed };
    struct Case {
        const char* name;
        ProcessFlags flags;
        bool cancel;
        End end;
        bool kept;
    };
    const ProcessFlags cancellable{.listed = true, .cancellable = true};
    const ProcessFlags kept_done{.listed = true, .cancellable = true, .kept_after_success = true};
    const ProcessFlags kept_failed{.listed = true, .cancellable = true, .kept_after_failure = true};
    // Positional order: listed, cancellable, kept after success, kept after failure.
    const ProcessFlags all{true, true, true, true};
    // Being asked to stop drops the row at once unless it is kept after success, whatever its
    // later outcome; a stop on request leaves no outcome, so it counts as success.
    const Case cases[] = {
        {"running", cancellable, false, End::running, true},
        {"asked to stop, still running", cancellable, true, End::running, false},
        {"asked to stop, still running, kept when done", kept_done, true, End::running, true},
        {"asked to stop, kept when failed, failing", kept_failed, true, End::failed, false},
        {"asked to stop and stopped, kept when done", kept_done, true, End::stopped, true},
        {"done", cancellable, false, End::done, false},
        {"done, kept when done", kept_done, false, End::done, true},
        {"failed", kept_done, false, End::failed, false},
        {"failed, kept when failed", kept_failed, false, End::failed, true},
        {"failed, all kept", all, false, End::failed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = std::make_shared<ProcessList>();
        const auto started = ProcessList::start(list, {"process-importing", {}}, c.flags);
        if (c.cancel) {
            EXPECT_TRUE(list->request_cancel(started.id));
            // request_cancel does not look at an earlier request, only at whether the process has
            // ended.
            EXPECT_TRUE(list->request_cancel(started.id)) << "asked again while it has not ended";
        }
        switch (c.end) {
            case End::running: break;
            case End::done: started.process->finish(std::nullopt); break;
            case End::stopped: started.process->finish_cancelled(); break;
            case End::failed: started.process->finish("the disk is full"); break;
        }
        EXPECT_EQ(list->rows().size(), c.kept ? 1u : 0u);
        // A row once dropped never comes back.
        if (!c.kept) {
            EXPECT_TRUE(list->rows().empty());
        }
    }
}

TEST(ProcessList, AStopOnRequestEndsCancelledWithoutOutcome) {
    auto list = std::make_shared<ProcessList>();
    const ProcessFlags flags{.listed = true, .cancellable = true};
    const auto stopped = ProcessList::start(list, {"process-exporting", {}}, flags);
    const auto done = ProcessList::start(list, {"process-exporting", {}}, flags);
    ASSERT_TRUE(list->request_cancel(stopped.id));
    std::thread([p = stopped.process] { p->finish_cancelled(); }).join();
    done.process->finish(std::nullopt);

    EXPECT_TRUE(stopped.process->ended());
    EXPECT_TRUE(stopped.process->cancelled());
    EXPECT_FALSE(stopped.process->outcome().has_value());
    // Ended well: the same outcome, but not cancelled.
    EXPECT_TRUE(done.process->ended());
    EXPECT_FALSE(done.process->cancelled());
}

// Progress stays unknown until set, and setting NaN makes it unknown again.
TEST(ProcessList, ProgressIsUnknownUntilReportedAndStaysWithinZeroToOne) {
    auto list = std::make_shared<ProcessList>();
    const auto started = ProcessList::start(list, {"process-exporting", {}}, {.listed = true});
    EXPECT_FALSE(started.process->progress().has_value());
    started.process->set_progress(0.5f);
    EXPECT_EQ(started.process->progress(), 0.5f);
    started.process->set_progress(7.0f);
    EXPECT_EQ(started.process->progress(), 1.0f);
    started.process->set_progress(std::nanf(""));
    EXPECT_FALSE(started.process->progress().has_value());
}

// Workers start, report, fail and end while other threads look at the rows
// and cancel them: every id is given once, and when all have ended exactly
// the rows the flags keep are left. Run under ThreadSanitizer it also shows
// that the two locks and the atomics are used without a race.
TEST(ProcessList, StartsCancelsRowsAndEndingsFromManyThreadsAgree) {
    // 4 × 200 = 800 processes, so the ids must be exactly 0 to 799.
    constexpr int starters = 4;
    constexpr int per_starter = 200;
    auto list = std::make_shared<ProcessList>();
    std::atomic<bool> starting{true};
    std::vector<std::vector<ProcessList::Started>> started(starters);

    std::vector<std::thread> threads;
    for (int s = 0; s < starters; ++s)
        threads.emplace_back([&, s] {
            for (int i = 0; i < per_starter; ++i) {
                // Every fourth is kept when failed; half fail; the others
                // end well, or stop when asked.
                const ProcessFlags flags{i % 7 != 0, true, false, i % 4 == 0};
                auto job = ProcessList::start(list, {"process-importing", {}}, flags);
                started[static_cast<std::size_t>(s)].push_back(job);
                // Each worker is detached and checks the stop request once, so a request coming
                // after that check changes nothing in how it ends.
                std::thread([process = job.process, fail = i % 2 == 0] {
                    process->set_progress(0.25f);
                    (void)process->progress();
                    if (process->asked_to_stop())
                        process->finish_cancelled();
                    else if (fail)
                        process->finish("it failed");
                    else
                        process->finish(std::nullopt);
                }).detach();
            }
        });
    // Reads rows, outcomes and progress while workers end, to put the locks and atomics under
    // contention.
    std::thread looker([&] {
        while (starting.load())
            for (const auto& row : list->rows()) {
                (void)row.process->outcome();
                (void)row.process->progress();
            }
    });
    // Stepping by 3 modulo 800 visits every id, since 3 and 800 share no factor; ids not yet
    // started simply answer false.
    std::thread canceller([&] {
        std::uint64_t id = 0;
        while (starting.load()) {
            (void)list->request_cancel(id);
            id = (id + 3) % (starters * per_starter);
        }
    });
    for (auto& thread : threads) thread.join();

    std::vector<ProcessList::Started> all;
    for (const auto& from_one : started) all.insert(all.end(), from_one.begin(), from_one.end());
    // The workers are detached, so the test waits here until each one has marked its process ended
    // before it stops the other threads.
    for (const auto& job : all)
        while (!job.process->ended()) std::this_thread::yield();
    starting.store(false);
    looker.join();
    canceller.join();

    std::vector<bool> seen(all.size(), false);
    std::vector<std::uint64_t> expected;
    for (const auto& job : all) {
        ASSERT_LT(job.id, all.size());
        EXPECT_FALSE(seen[job.id]) << "id " << job.id << " given twice";
        seen[job.id] = true;
        const ProcessFlags& flags = job.process->flags();
        const bool failed = job.process->outcome().has_value();
        // The keep rule for these flags, with kept after success always false: a row stays only
        // when listed, failed, kept after failure and never asked to stop.
        if (flags.listed && failed && flags.kept_after_failure && !job.process->asked_to_stop())
            expected.push_back(job.id);
    }
    // Rows come in start order, and ids are taken under the same lock that appends rows, so the
    // rows are in rising id order; sorting makes the expected ids match that.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown_ids(*list), expected);
}

// Neither process is listed, yet both carry the list's wake-up, since start hands it to every
// process.
TEST(ProcessList, EveryEndOnAnyThreadCallsTheWakeUpAfterTheOutcomeIsThere) {
    auto list = std::make_shared<ProcessList>();
    std::atomic<int> woken{0};
    std::atomic<bool> outcome_seen{true};
    const auto failed = ProcessList::start(list, {"process-exporting", {}}, {});
    // Set after the first process started; the shared WakeUp still reaches it.
    list->set_wake_up([&, p = failed.process.get()] {
        // Only the first call checks, as the second comes from the cancelled process.
        if (++woken == 1) outcome_seen = p->ended() && p->outcome() == std::optional<std::string>("full");
    });
    const auto cancelled = ProcessList::start(list, {"process-exporting", {}}, {});
    std::thread([p = failed.process] { p->finish("full"); }).join();
    std::thread([p = cancelled.process] { p->finish_cancelled(); }).join();
    // A cancelled end wakes the list as well.
    EXPECT_EQ(woken.load(), 2);
    EXPECT_TRUE(outcome_seen.load()) << "the wake-up came before the outcome";
    // A process made on its own belongs to no list and wakes nothing.
    Process alone({"process-exporting", {}}, {});
    alone.finish(std::nullopt);
    EXPECT_EQ(woken.load(), 2);
}

}  // namespace
}  // namespace morvalet::processes
