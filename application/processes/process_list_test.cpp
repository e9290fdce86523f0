#include "application/processes/process_list.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace morvalet::processes {
namespace {

TEST(ProcessList, RowsFollowTheFlagsAndEndingOfTheirProcesses) {
    auto list = std::make_shared<ProcessList>();
    const auto saving = ProcessList::start(list, {"process-saving", {}}, {.listed = true});
    const auto hidden = ProcessList::start(list, {"process-hidden", {}}, {});
    const auto kept = ProcessList::start(list, {"process-importing", {{"name", "a"}}},
                                         {.listed = true, .cancellable = true,
                                          .kept_after_failure = true});
    EXPECT_LT(saving.id, hidden.id);
    EXPECT_LT(hidden.id, kept.id);
    ASSERT_EQ(list->rows().size(), 2u);

    // Not cancellable from the interface: the request reaches nothing.
    EXPECT_FALSE(list->cancel(saving.id));
    EXPECT_FALSE(saving.process->asked_to_stop());
    EXPECT_TRUE(list->cancel(kept.id));
    EXPECT_TRUE(kept.process->asked_to_stop());

    std::thread([p = saving.process] { p->finish(std::nullopt); }).join();
    kept.process->finish("it failed");
    const auto rows = list->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, kept.id);
    EXPECT_EQ(rows[0].process->outcome(), "it failed");

    // An ended process can no longer be asked to stop.
    saving.process->request_stop();
    EXPECT_FALSE(saving.process->asked_to_stop());
}

}  // namespace
}  // namespace morvalet::processes
