/*
 * Runs scan_file against one fake host script, which acts according to the plug-in file's name,
 * and checks the single outcome of each run. It also checks what each run leaves behind: crash
 * reports and journal lines in the folder the test program keeps for its whole run. That folder is
 * shared by all tests, so the checks count entries that name one file, or compare counts taken
 * before and after a call.
 */
#include "plugins/scan.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <optional>

#include <fmt/format.h>

#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "plugins/testing_for_tests.hpp"

namespace morvalet::host {
namespace {

using namespace std::chrono_literals;
using base::testing::TemporaryFolder;
using plugins_testing::fake;
using protocol::PluginDescriptor;
using protocol::PluginFormat;
using protocol::ScanOutcome;

// An answer with an empty plug-in list: the scan worked and found nothing, which compares unequal
// to every failed outcome.
const ScanOutcome no_plugins{ScanOutcome::Plugins{}};

TEST(Scan, TurnsWhatTheHostDoesIntoOneOutcome) {
    struct Case {
        std::string file;
        ScanOutcome outcome;
        std::string crash_reason;  // empty: no report, no journal error line
    };
    // answer-then-3 shows that a non-zero exit outranks an answer already printed, because
    // scan_file looks at the exit status before it reads the output.
    const Case cases[] = {
        {"noise.clap", no_plugins, ""},
        {"two.clap",
         ScanOutcome{ScanOutcome::Plugins{{PluginDescriptor{PluginFormat::clap, "a", "A", "V", "1", true}}}}, ""},
        {"failed.clap", ScanOutcome::failed("The file holds no plugin of a known kind."), ""},
        {"silent.clap", ScanOutcome::failed("The plugin host gave no answer."), ""},
        {"both.clap", ScanOutcome::failed("The plugin host gave no answer."), ""},
        {"answer-then-3.clap", ScanOutcome::failed("The plugin crashed while being read (its process ended with code 3)."),
         "its process ended with code 3"},
        {"segv.VST3", ScanOutcome::failed("The plugin crashed while being read."), "the system stopped its process"},
    };
    TemporaryFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder / c.file;
        EXPECT_EQ(scan_file(fake("fake-scan-host.sh"), path, base::testing::hang_deadline()), c.outcome) << c.file;
        // Reports are matched by plug-in name, which scan_file sets to the file's name, so each
        // case sees only its own report.
        const auto reports = plugins_testing::reports_naming(c.file);
        const std::string error_line = fmt::format(" E plugin host: {} ended: {}", c.file, c.crash_reason);
        if (c.crash_reason.empty()) {
            EXPECT_TRUE(reports.empty()) << c.file;
            continue;
        }
        ASSERT_EQ(reports.size(), 1u) << c.file;
        EXPECT_EQ(reports[0].crashed.ended, c.crash_reason);
        // The standard is the extension as written, case kept: segv.VST3 gives "VST3".
        EXPECT_EQ(reports[0].crashed.plugin.standard, c.file.substr(c.file.rfind('.') + 1));
        // scan_file fills in only the name and the standard of the description, so the identifier
        // stays empty.
        EXPECT_EQ(reports[0].crashed.plugin.identifier, "");
        EXPECT_EQ(plugins_testing::journal_count(error_line), 1u) << c.file;
    }
    // Checked once after the loop because the journal is shared: a line the fake writes to
    // standard error, journaled under the reader's "plugin scan" label, appears a single time in
    // the whole run.
    EXPECT_EQ(plugins_testing::journal_count(" I plugin scan: about to fail\n"), 1u);
    // The crash report also carries the standard-error lines the host printed before it died.
    EXPECT_EQ(plugins_testing::reports_naming("segv.VST3").at(0).output, std::vector<std::string>{"going down"});
}

// A host that prints 300 MB before its answer: the scan keeps only the
// first megabyte, so its memory stays flat, and the answer, far beyond it,
// is not had.
TEST(Scan, AFloodOfOutputKeepsMemoryFlat) {
    TemporaryFolder folder;
    std::optional<ScanOutcome> outcome;
    const auto grown = plugins_testing::peak_memory_growth([&] {
        outcome = scan_file(fake("fake-scan-host.sh"), (folder / "flood.clap").native(), base::testing::hang_deadline());
    });
    ASSERT_TRUE(outcome);
    // The answer lies past the 1 MiB that collect_output keeps, so first_answer never sees it.
    EXPECT_EQ(*outcome, ScanOutcome::failed("The plugin host gave no answer."));
    // Without a reset the peak would include earlier tests, so the bound is not checked.
    if (!grown) GTEST_SKIP() << "the peak memory cannot be reset here";
    EXPECT_LT(*grown, 16u << 20);
}

TEST(Scan, AMissingHostLeavesNoTrace) {
    const std::size_t reports = plugins_testing::crash_report_count();
    const std::string journal = plugins_testing::journal_text();
    // Failing to start returns before any reader or journal line exists, so neither the report
    // count nor the journal may change.
    EXPECT_EQ(scan_file("/nonexistent/morvalet-plugin-host", "/p/x.clap", 10s),
              ScanOutcome::failed("The plugin host could not be started."));
    EXPECT_EQ(plugins_testing::crash_report_count(), reports);
    EXPECT_EQ(plugins_testing::journal_text(), journal);
}

TEST(Scan, AHostThatNeverEndsIsKilledAtTheLimit) {
    const std::size_t reports = plugins_testing::crash_report_count();
    // The 100 ms is the whole limit: scan_file looks every 2 ms, then kills and reaps the host.
    EXPECT_EQ(scan_file(fake("fake-scan-host.sh"), "/p/forever.clap", 100ms),
              ScanOutcome::failed("The plugin took too long to answer and was skipped."));
    // The time-out path returns before record_host_end, so a hang is not reported as a crash.
    EXPECT_EQ(plugins_testing::crash_report_count(), reports);
}

TEST(Scan, AGrandchildHoldingTheOutputDoesNotStallTheScan) {
    TemporaryFolder folder;
    const std::string path = folder / "grandchild.clap";
    EXPECT_EQ(scan_file(fake("fake-scan-host.sh"), path, base::testing::hang_deadline()), no_plugins);
    // The grandchild sleeps ten minutes; the scan took the answer before.
    std::ifstream noted(path + ".pid");
    pid_t grandchild = 0;
    ASSERT_TRUE(noted >> grandchild);
    // Signal 0 only asks whether the process exists; success shows that the scan returned while
    // the grandchild still lived.
    EXPECT_EQ(::kill(grandchild, 0), 0) << "the scan waited for the grandchild to end";
    // Killed here so the sleeping grandchild does not outlast the test.
    plugins_testing::end_noted_process(path + ".pid");
}

}  // namespace
}  // namespace morvalet::host
