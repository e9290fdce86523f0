/*
 * Tests the pruning of finished exports. It starts three export processes in one shared process
 * list and ends two of them in different ways. It then moves the instant passed to the pruning and
 * checks both the entry vector and the rows left in the list.
 */
#include "application/studio/jobs/finished_exports.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morvalet::studio {
namespace finished_exports_test {

using namespace std::chrono_literals;

// Keeps the process list and the export entries side by side, so each pruning call can take rows
// out of the same list the entries were started in.
struct Exports {
    std::shared_ptr<processes::ProcessList> list = std::make_shared<processes::ProcessList>();
    std::vector<ExportEntry> entries;
    // Listed, cancellable, kept when done and when failed, as exports are.
    std::shared_ptr<processes::Process> start(const char* name) {
        auto started = processes::ProcessList::start(list, {"process-exporting", {{"name", name}}},
                                                     {true, true, true, true});
        entries.push_back({started.id, started.process, std::nullopt});
        return started.process;
    }
    std::vector<std::string> rows() {
        std::vector<std::string> names;
        // Each row's label carries the name given to start as its first argument, so the rows read
        // back as those names.
        for (const auto& row : list->rows()) names.push_back(row.process->label().arguments.at(0).second);
        return names;
    }
};

TEST(FinishedExports, ASucceededExportLeavesTwoWholeSecondsAfterItsEndAndAFailedOneStays) {
    Exports exports;
    auto mix = exports.start("mix");
    auto stems = exports.start("stems");
    auto running = exports.start("running");
    const Instant start = Instant{} + 1h;
    EXPECT_FALSE(prune_finished_exports(exports.entries, *exports.list, start)) << "nothing ended";

    mix->finish(std::nullopt);
    stems->finish("No space left on device");
    EXPECT_TRUE(prune_finished_exports(exports.entries, *exports.list, start)) << "two ends noted";
    EXPECT_EQ(exports.entries[0].end_noticed, start);
    EXPECT_EQ(exports.entries[1].end_noticed, start);
    EXPECT_FALSE(exports.entries[2].end_noticed.has_value());

    // At 1.999 s the difference floors to one whole second, which is short of two. A second before
    // the stamp is never due.
    for (const std::chrono::milliseconds at : {1'999ms, -1'000ms}) {
        SCOPED_TRACE(at.count());
        EXPECT_FALSE(prune_finished_exports(exports.entries, *exports.list, start + at));
        EXPECT_EQ(exports.entries.size(), 3u);
    }
    // Only mix leaves here. It ended with no failure, stems failed, and running has no end stamp.
    EXPECT_TRUE(prune_finished_exports(exports.entries, *exports.list, start + 2s));
    ASSERT_EQ(exports.entries.size(), 2u);
    EXPECT_EQ(exports.entries[0].process, stems);
    EXPECT_EQ(exports.rows(), (std::vector<std::string>{"stems", "running"}))
        << "the row of the succeeded export is gone, the failure still shows";

    EXPECT_FALSE(prune_finished_exports(exports.entries, *exports.list, start + 1h));
    EXPECT_EQ(exports.entries.size(), 2u);
}

}  // namespace finished_exports_test
}  // namespace morvalet::studio
