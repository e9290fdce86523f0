/*
 * Checks the clocked run and the unclocked measurements on small songs from build_test_song. The
 * clocked test counts allocations inside the block loop through the RunOptions hooks: they are
 * plain function pointers, so the lambdas capture nothing and pass the count out through a global.
 * Other tests point proc at a missing folder to get unreadable processor times, and check that a
 * block of no frames and a plug-in without a setup are refused with their debug forms.
 */
#include "playback/benchmark/runs.hpp"

#include <gtest/gtest.h>

#include "base/allocation_counter_for_tests.hpp"
#include "playback/benchmark/test_songs.hpp"

namespace morvalet::benchmark {
namespace {

// Starts below zero so that an after_blocks hook that never ran fails the EXPECT_GE check.
long allocations_in_loop = -1;

// Aborts when the song cannot be built, since every test here needs one; no plug-in setting is
// passed.
PlayableSong small_song() {
    auto built = build_test_song({2, 2, true, std::nullopt});
    if (!built) std::abort();
    return playable(built->song.history, std::nullopt);
}

TEST(PlayRun, PlaysAgainstTheClockAndNamesTheDevices) {
    const PlayableSong song = small_song();
    std::string report;
    RunOptions options;
    // The counts are reset before arming, so only allocations made between the two hooks are
    // counted.
    options.before_blocks = [] {
        base::testing::thread_allocation_counts = {};
        ++base::testing::thread_allocation_counts.armed;
    };
    // Reads the count before disarming, so nothing after the loop adds to it.
    options.after_blocks = [] {
        allocations_in_loop = base::testing::thread_allocation_counts.allocations;
        --base::testing::thread_allocation_counts.armed;
    };
    auto record = play_run(report, "2 tracks", song, 128, 0.1, options);
    ASSERT_TRUE(record) << exporting::debug_form(record.error());
    // block_count(0.1, 128) = ceil(0.1 × 48000 / 128) = ceil(37.5) = 38.
    EXPECT_EQ(record->blocks, 38u);
    EXPECT_EQ(record->deadline, deadline_of(128));
    EXPECT_LE(record->median, record->longest);
    // rfind from position 0 finds a match only at the start, so this checks that the report begins
    // with the indented label.
    EXPECT_EQ(report.rfind("  2 tracks", 0), 0u);
    std::vector<std::string> names;
    for (const auto& kind : record->device_kinds) names.push_back(kind.name);
    // Each kind must appear among the record's kind names; their order is not checked.
    for (const char* name : {"synth", "drums", "equalizer", "compressor", "reverb", "delay"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // The device sums are laid out once, when the first meter snapshot lists
    // the devices; nothing else in the block loop allocates.
    EXPECT_GE(allocations_in_loop, 0);
    EXPECT_LE(allocations_in_loop, 1);
}

// With no stat file under the missing folder, both snapshots lack processor times, so the row ends
// with two question marks in their columns.
TEST(PlayRun, UnreadableProcessorTimesShowAsQuestionMarks) {
    std::string report;
    RunOptions options;
    options.proc = "/nonexistent/proc";
    auto record = play_run(report, "2 tracks", small_song(), 256, 0.01, options);
    ASSERT_TRUE(record) << exporting::debug_form(record.error());
    EXPECT_FALSE(record->before.own);
    EXPECT_TRUE(report.ends_with("       ?        ?\n")) << report;
}

TEST(PlayRun, RefusesABlockOfNoFrames) {
    const PlayableSong song = small_song();
    std::string report;
    // A zero-frame block is refused before any row is written, which is why the report stays
    // empty.
    auto clocked = play_run(report, "x", song, 0, 1);
    ASSERT_FALSE(clocked);
    EXPECT_EQ(exporting::debug_form(clocked.error()), "Render(\"a block of no frames\")");
    EXPECT_TRUE(report.empty());
    auto unclocked = time_without_clock(song, 0, 1);
    ASSERT_FALSE(unclocked);
    EXPECT_EQ(exporting::debug_form(unclocked.error()), "Render(\"a block of no frames\")");
}

TEST(PlayRun, APluginWithoutASetupIsIncomplete) {
    // The song holds a plug-in but playable gets no plug-in setting, which makes the run
    // Incomplete rather than a render failure.
    auto built = build_test_song({1, 1, false, [] {
                                      model::PluginIdentity p;
                                      p.format = model::PluginFormat::clap;
                                      p.id = "org.example.none";
                                      p.name = "None";
                                      return p;
                                  }()});
    ASSERT_TRUE(built) << built.error();
    std::string report;
    auto run = play_run(report, built->label, playable(built->song.history, std::nullopt), 64, 0.01);
    ASSERT_FALSE(run);
    EXPECT_EQ(exporting::debug_form(run.error()),
              "Incomplete(\"the plugin “None” cannot be played into the file: plugins cannot be run here\")");
}

// Only positive times are checked, since how long rendering takes depends on the machine.
TEST(Unclocked, RendersAndMeasuresEdits) {
    const PlayableSong song = small_song();
    auto taken = time_without_clock(song, 256, 0.05);
    ASSERT_TRUE(taken) << exporting::debug_form(taken.error());
    EXPECT_GT(taken->count(), 0);
    EXPECT_GT(edit_latency(song, 2).count(), 0);
    EXPECT_EQ(engine_error_form(engine::block_error::TooLarge{2048, 1024}),
              "BlockTooLarge { frames: 2048, capacity: 1024 }");
}

}  // namespace
}  // namespace morvalet::benchmark
