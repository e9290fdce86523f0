/*
 * Checks the statistics against hand-worked inputs, plus one read of the real process table, and
 * the report rows built from a fixed record. fixed_record gives every column a known value so that
 * whole rows can be compared as text. The Report tests cover the column layout, which block size
 * the breakdown picks, padding counted in characters, and names whose control characters must not
 * break a row.
 */
#include "playback/benchmark/statistics.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <limits>

#include "base/temporary_folder_for_tests.hpp"
#include "base/utf8.hpp"
#include "playback/benchmark/report.hpp"

namespace morvalet::benchmark {
namespace {

using std::chrono::microseconds;

TEST(BlockCount, DefaultsAndRoundingUp) {
    struct Case {
        double seconds;
        std::uint64_t block;
        std::uint64_t blocks;
    };
    // 10 s at 64 frames is 480000 / 64 = 7500 blocks; 1 s at 8192 is 5.86, rounded up to 6; a
    // negative time or a zero block gives 0.
    for (const Case c : {Case{10, 64, 7500}, Case{10, 128, 3750}, Case{10, 256, 1875}, Case{1, 8192, 6},
                         Case{1e-9, 8192, 1}, Case{0.02, 64, 15}, Case{-1, 64, 0}, Case{1, 0, 0}})
        EXPECT_EQ(block_count(c.seconds, c.block), c.blocks) << c.seconds << " s at " << c.block;
    // 64 × 1e9 / 48000 = 1'333'333.33, rounded down to 1'333'333 ns.
    EXPECT_EQ(deadline_of(64).count(), 1'333'333);
    EXPECT_EQ(deadline_of(128).count(), 2'666'667);
}

TEST(BlockStatistics, IndexesRoundHalvesAwayAndLateIsStrict) {
    EXPECT_EQ(block_statistics({}, microseconds(5)), BlockStatistics{});
    // A single 7 µs time fills all three figures and counts as late against 5 µs.
    const auto one = block_statistics({microseconds(7)}, microseconds(5));
    EXPECT_EQ(one, (BlockStatistics{microseconds(7), microseconds(7), microseconds(7), 1}));
    // Four times: the median index is round(1.5) = 2, the 1 in 100 round(2.97) = 3.
    const auto four =
        block_statistics({microseconds(4), microseconds(1), microseconds(5), microseconds(2)}, microseconds(4));
    // Sorted as 1, 2, 4, 5 µs; the 4 µs time equals the deadline and is not late, so only 5 µs
    // counts.
    EXPECT_EQ(four, (BlockStatistics{microseconds(4), microseconds(5), microseconds(5), 1}));
}

TEST(DeviceKindTimes, GroupsByNameAndSortsStably) {
    const std::vector<NamedDevice> devices = {
        {{engine::MeteredKind::instrument, 1, 0}, "synth"},
        {{engine::MeteredKind::track_device, 1, 0}, "reverb"},
        {{engine::MeteredKind::instrument, 2, 0}, "synth"},
        {{engine::MeteredKind::track_device, 2, 0}, "delay"},
    };
    const std::vector<DeviceSum> sums = {
        {{engine::MeteredKind::track_device, 2, 0}, 10},  // delay: 10 / 10 × 1 ms
        {{engine::MeteredKind::instrument, 1, 0}, 1},
        {{engine::MeteredKind::track_device, 1, 0}, 20},
        {{engine::MeteredKind::instrument, 2, 0}, 9},
        {{engine::MeteredKind::track_device, 9, 9}, 99},  // no such device: dropped
    };
    // Reverb is 20 / 10 × 1 ms = 2 ms; synth adds 0.1 ms and 0.9 ms from its two devices; the
    // unknown identity 9, 9 is dropped.
    const auto kinds = device_kind_times(devices, sums, 10, std::chrono::milliseconds(1));
    ASSERT_EQ(kinds.size(), 3u);
    EXPECT_EQ(kinds[0], (DeviceKindTime{"reverb", std::chrono::milliseconds(2), 1}));
    // delay and synth both take 1 ms: the first seen stays first.
    EXPECT_EQ(kinds[1], (DeviceKindTime{"delay", std::chrono::milliseconds(1), 1}));
    EXPECT_EQ(kinds[2], (DeviceKindTime{"synth", std::chrono::milliseconds(1), 2}));
}

TEST(ReadProcessStat, ParsesAfterTheLastParenthesis) {
    const long ticks = ::sysconf(_SC_CLK_TCK);
    // The name "(a) b) c)" holds extra ')', so only the fields after the last one are parsed; the
    // user and system ticks are 30 + 20 = 50.
    const auto stat = read_process_stat("42 (a) b) c) S 7 1 1 0 -1 4194304 100 0 0 0 30 20 0 0 20 0 1 0");
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->parent, 7);
    EXPECT_EQ(stat->time, std::chrono::nanoseconds(50 * 1'000'000'000LL / ticks));
    // Rejected in turn: no ')' at all, only 12 fields after it, a non-decimal user time, and a
    // negative parent.
    for (const char* line : {"42 no parenthesis S 7 1 1 0 -1 4194304 100 0 0 0 30 20",
                             "42 (short) S 7 1 1 0 -1 4194304 100 0 0 0 30",
                             "42 (word) S 7 1 1 0 -1 4194304 100 0 0 0 3x 20", "42 (neg) S -7 1 1 0 -1 4 1 0 0 0 3 2"})
        EXPECT_FALSE(read_process_stat(line)) << line;
}

TEST(CpuSnapshot, ReadsThisProcessAndShowsUnknownAsQuestionMarks) {
    // Reads the real process table, so it needs one; the children total is present even when it is
    // zero.
    const CpuSnapshot real = cpu_snapshot();
    ASSERT_TRUE(real.own);
    ASSERT_TRUE(real.children);
    base::testing::TemporaryFolder folder;
    // A name inside a fresh temporary folder, so the path cannot exist.
    const CpuSnapshot none = cpu_snapshot(folder.path() / "no-proc");
    EXPECT_FALSE(none.own);
    EXPECT_FALSE(none.children);
    const CpuColumns unknown = cpu_columns(real, none);
    EXPECT_EQ(unknown.studio, "?");
    EXPECT_EQ(unknown.plugins, "?");
}

// With a 2 ms deadline the block times show as 25%, 50% and 125%; over 2 s the studio's 1000 ms is
// 50%, and the reverb's 300 µs is 15% of the deadline.
RunRecord fixed_record(std::string label, std::uint64_t block) {
    RunRecord r;
    r.label = std::move(label);
    r.block = block;
    r.deadline = std::chrono::milliseconds(2);
    r.median = std::chrono::microseconds(500);
    r.one_in_100 = std::chrono::microseconds(1000);
    r.longest = std::chrono::microseconds(2500);
    r.late = 3;
    r.device_kinds = {{"reverb", std::chrono::microseconds(300), 8}, {"Échos…", std::chrono::microseconds(20), 1}};
    r.before.instant = std::chrono::steady_clock::time_point(std::chrono::seconds(1));
    r.after.instant = std::chrono::steady_clock::time_point(std::chrono::seconds(3));
    r.before.own = std::chrono::milliseconds(100);
    r.after.own = std::chrono::milliseconds(1100);
    r.before.children = std::chrono::milliseconds(500);
    r.after.children = std::chrono::milliseconds(400);  // went back: 0%
    return r;
}

TEST(Report, RowsOfEverySection) {
    EXPECT_EQ(column_header(),
              "  song                                      block    median  1 in 100   longest   late  studio  plugins\n");
    EXPECT_EQ(run_row(fixed_record("8 tracks", 128)),
              "  8 tracks                                    128     25.0%     50.0%    125.0%      3     50%       0%\n");
    // 250 ms against 10 is expected as 2.5% of real time.
    EXPECT_EQ(unclocked_row("8 tracks", std::chrono::milliseconds(250), 10),
              "  8 tracks                                    2.5% of real time\n");
    EXPECT_EQ(edit_row("10 tracks", std::chrono::microseconds(1300)),
              "  10 tracks                                1.3 ms\n");
    EXPECT_EQ(device_row("a synth playing chords", 812.4, std::nullopt),
              "  a synth playing chords                       812× real time\n");
    // An infinite speed is expected as inf, and a negative share as 0.00%.
    EXPECT_EQ(device_row("… with reverb", std::numeric_limits<double>::infinity(), -0.5),
              "  … with reverb                                inf× real time  (0.00% of a core by itself)\n");
}

TEST(Report, BreakdownPrefers128AndPadsByCharacters) {
    // No records give no breakdown at all.
    EXPECT_EQ(write_breakdown({}), "");
    const std::vector<RunRecord> records = {fixed_record("8 tracks", 64), fixed_record("50 tracks, 2 playing", 128)};
    // Of the 64- and 128-frame records only the 128-frame one is listed.
    EXPECT_EQ(write_breakdown(records),
              "\nWhere a block's time went, at 128 frames (each kind of device together):\n"
              "  50 tracks, 2 playing\n"
              "    reverb                                 ×8    15.0%\n"
              "    Échos…                                 ×1     1.0%\n");
    const std::vector<RunRecord> project = {fixed_record("the project", 256), fixed_record("the project", 64)};
    // With no 128-frame record, the 256-frame one is expected over the 64-frame one.
    EXPECT_NE(write_breakdown(project).find("at 256 frames"), std::string::npos);
}

TEST(Report, ControlCharactersOfNamesNeverBreakARow) {
    // A plug-in's name and a label as a song or a plug-in may give them.
    RunRecord record = fixed_record("Echo\nDelay", 128);
    // Holds control characters and a byte that is not valid UTF-8.
    record.device_kinds = {{"Bad\x1b[2J\nname\x7f\xff", std::chrono::microseconds(300), 1}};
    const std::string rows = run_row(record) + write_breakdown(std::vector<RunRecord>{record});
    EXPECT_EQ(rows.find('\x1b'), std::string::npos);
    EXPECT_EQ(rows.find('\x7f'), std::string::npos);
    EXPECT_TRUE(base::is_valid_utf8(rows));
    // Each replaced character is one column of the padding.
    const std::string label = "Echo\uFFFDDelay", name = "Bad\uFFFD[2J\uFFFDname\uFFFD\uFFFD";
    EXPECT_EQ(rows, "  " + label + std::string(40 - 10, ' ') +
                        "    128     25.0%     50.0%    125.0%      3     50%       0%\n"
                        "\nWhere a block's time went, at 128 frames (each kind of device together):\n"
                        "  " + label + "\n"
                        "    " + name + std::string(36 - 14, ' ') + "   ×1    15.0%\n");
}

}  // namespace
}  // namespace morvalet::benchmark
