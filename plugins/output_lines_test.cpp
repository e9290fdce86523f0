#include "plugins/output_lines.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <fmt/format.h>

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
    EXPECT_EQ(plugins_testing::journal_count(" I plugin: kept-test "), 26u);
    EXPECT_EQ(plugins_testing::journal_count(" I plugin: kept-test 2\n"), 1u) << "no carriage return kept";
}

TEST(OutputLines, ALineThatIsNotTextEndsTheReading) {
    const auto lines = read_through_pipe("cut-test a\ncut-test \xff\ncut-test c\n", "plugin");
    EXPECT_EQ(lines->lines(), std::vector<std::string>{"cut-test a"});
}

TEST(OutputLines, AHostOfTwentyFiveLinesLeavesTheLastTwentyInItsReport) {
    base::testing::TemporaryFolder folder;
    host::scan_file(plugins_testing::fake("fake-scan-host.sh"), folder / "stderr-25.clap", 10s);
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
    host::scan_file(plugins_testing::fake("fake-scan-host.sh"), path, 10s);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_EQ(plugins_testing::reports_naming("stderr-open.clap").size(), 1u);
    plugins_testing::end_noted_process(path + ".pid");
}

}  // namespace
}  // namespace morvalet::bridge
