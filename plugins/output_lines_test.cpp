/*
 * Tests the standard-error reader from end to end: bytes go through a real pipe into
 * read_output_lines on a thread of its own, and the kept lines and journal entries are checked
 * once that thread has finished. One test drives a LineSplitter directly to check how a line over
 * the limit is cut. Two tests run a fake scan host through scan_file, to check that a crash report
 * holds the last twenty lines and that a standard error left open makes the end wait its full
 * time.
 */
#include "plugins/output_lines.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "plugins/scan.hpp"
#include "plugins/testing_for_tests.hpp"

namespace morvalet::bridge {
namespace {

using namespace std::chrono_literals;

// Feeds `bytes` through a pipe to the reader and waits for its end.
std::shared_ptr<OutputLines> read_through_pipe(std::string_view bytes, const std::string& target) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    auto lines = std::make_shared<OutputLines>();
    std::thread reader(read_output_lines, base::UniqueFd(fds[0]), lines, target);
    EXPECT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fds[1]);
    // The join returns only because the write end was closed just above: the reader reads until
    // end of file.
    reader.join();
    EXPECT_TRUE(lines->ended());
    return lines;
}

TEST(OutputLines, KeepsTheLastTwentyAndJournalsEveryLine) {
    std::string bytes;
    for (int i = 1; i <= 25; ++i) bytes += fmt::format("kept-test {}{}", i, i % 2 ? "\n" : "\r\n");
    bytes += "kept-test last without a feed";
    const auto lines = read_through_pipe(bytes, "plugin");
    const auto kept = lines->lines();
    ASSERT_EQ(kept.size(), 20u);
    EXPECT_EQ(kept.front(), "kept-test 7");
    EXPECT_EQ(kept[18], "kept-test 25");
    EXPECT_EQ(kept.back(), "kept-test last without a feed");
    // All 26 are journaled, including the six evicted ones and the final line delivered without a
    // feed at the end of the stream.
    EXPECT_EQ(plugins_testing::journal_count(" I plugin: kept-test "), 26u);
    EXPECT_EQ(plugins_testing::journal_count(" I plugin: kept-test 2\n"), 1u) << "no carriage return kept";
}

// A line longer than the limit is cut: journaled with its length and its
// beginning, not delivered, and the lines after it are read as ever.
TEST(OutputLines, ALineOverTheLimitIsCutAndTheNextOnesRead) {
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, std::uint64_t>> cut;
    LineSplitter splitter(8, [&](std::string_view kept, std::uint64_t length) { cut.emplace_back(kept, length); });
    const auto take = [&](std::string line) {
        lines.push_back(std::move(line));
        return true;
    };
    splitter.feed("short\nfar too long", take);
    splitter.feed(" a line\r\neight ok\nagain too long", take);
    splitter.finish(take);
    EXPECT_EQ(lines, (std::vector<std::string>{"short", "eight ok"}));
    // "far too long" and " a line\r" make 20 bytes, with the \r counted because the line was cut
    // before it could be stripped; "again too long" is 14 bytes and is cut only at finish; "eight
    // ok" is exactly 8 and is delivered.
    EXPECT_EQ(cut, (std::vector<std::pair<std::string, std::uint64_t>>{{"far too ", 20}, {"again to", 14}}));
}

// Ten megabytes of standard error without a line feed leave the reader's
// memory as it was, and the cut is journaled.
TEST(OutputLines, AnEndlessLineKeepsMemoryFlat) {
    // 10 << 20 is 10485760 bytes, the length the journal line below must show.
    const std::string endless(10 << 20, 'e');
    const auto grown = plugins_testing::peak_memory_growth([&] { (void)read_through_pipe(endless, "plugin"); });
    if (!grown) GTEST_SKIP() << "the peak memory cannot be reset here";
    // Growth under 4 MiB while 10 MiB pass through shows that the reader never holds the whole
    // line.
    EXPECT_LT(*grown, 4u << 20);
    EXPECT_EQ(plugins_testing::journal_count(" W plugin: a line of 10485760 bytes was cut; it began: eee"), 1u);
}

TEST(OutputLines, ALineThatIsNotTextEndsTheReading) {
    // \xff cannot appear in UTF-8, so the second line stops the reading, and the third, though
    // valid, is never kept.
    const auto lines = read_through_pipe("cut-test a\ncut-test \xff\ncut-test c\n", "plugin");
    EXPECT_EQ(lines->lines(), std::vector<std::string>{"cut-test a"});
}

TEST(OutputLines, AHostOfTwentyFiveLinesLeavesTheLastTwentyInItsReport) {
    base::testing::TemporaryFolder folder;
    host::scan_file(plugins_testing::fake("fake-scan-host.sh"), folder / "stderr-25.clap", base::testing::hang_deadline());
    const auto reports = plugins_testing::reports_naming("stderr-25.clap");
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(reports[0].output.size(), 20u);
    EXPECT_EQ(reports[0].output.front(), "line 6");
    EXPECT_EQ(reports[0].output.back(), "line 25");
    for (int i = 1; i <= 25; ++i)
        EXPECT_EQ(plugins_testing::journal_count(fmt::format(" I plugin scan: line {}\n", i)), 1u) << i;
}

TEST(OutputLines, AStandardErrorLeftOpenMakesTheEndWaitItsFullTime) {
    base::testing::TemporaryFolder folder;
    const std::string path = folder / "stderr-open.clap";
    const auto start = std::chrono::steady_clock::now();
    host::scan_file(plugins_testing::fake("fake-scan-host.sh"), path, base::testing::hang_deadline());
    // The fake host keeps its standard error open, so record_host_end waits the whole default 300
    // ms before it writes the report.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_EQ(plugins_testing::reports_naming("stderr-open.clap").size(), 1u);
    // The process noted in the .pid file is ended here so that it does not outlive the test.
    plugins_testing::end_noted_process(path + ".pid");
}

}  // namespace
}  // namespace morvalet::bridge
