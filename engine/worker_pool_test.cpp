#include "engine/worker_pool.hpp"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "base/hang_deadline_for_tests.hpp"

#include "devices/effect_kernel.hpp"
#include "devices/kernels_for_tests.hpp"
#include "engine/block.hpp"
#include "engine/engine_for_tests.hpp"
#include "engine/random_songs_for_tests.hpp"

namespace morvalet::engine {
namespace {

using testing::build_song;
using testing::largest;

TEST(RenderThreadCount, FollowsTheCoresUnlessTheSettingForcesACount) {
    struct Case {
        const char* setting;
        unsigned cores;
        std::size_t threads;
    };
    for (const Case& c : {Case{nullptr, 8, 7}, Case{nullptr, 2, 1}, Case{nullptr, 1, 1},
                          Case{nullptr, 0, 1}, Case{nullptr, 64, 8}, Case{"1", 8, 1},
                          Case{"3", 2, 3}, Case{"8", 1, 8}, Case{"0", 8, 7}, Case{"9", 8, 7},
                          Case{"", 4, 3}, Case{"2x", 4, 3}, Case{"-2", 4, 3}})
        EXPECT_EQ(render_thread_count(c.setting, c.cores), c.threads)
            << (c.setting ? c.setting : "unset") << " on " << c.cores << " cores";
    // An offline render goes past the audio output's eight.
    for (const Case& c : {Case{nullptr, 15, 14}, Case{nullptr, 64, 32}, Case{"12", 4, 12}, Case{"33", 15, 14}})
        EXPECT_EQ(render_thread_count(c.setting, c.cores, most_offline_render_threads), c.threads)
            << (c.setting ? c.setting : "unset") << " on " << c.cores << " cores";
}

// A thread held to one core renders alone: helpers there would only take
// turns with it.
TEST(RenderThreadCount, CountsOnlyTheCoresTheThreadMayUse) {
    if (std::getenv("MORVALET_RENDER_THREADS") != nullptr) GTEST_SKIP() << "the setting decides";
    std::size_t pinned = 0;
    bool held = false;
    std::thread([&] {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
        int first = 0;
        while (!CPU_ISSET(first, &allowed)) ++first;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        held = sched_setaffinity(0, sizeof one, &one) == 0;
        pinned = render_thread_count();
    }).join();
    ASSERT_TRUE(held);
    EXPECT_EQ(pinned, 1u);
}

// Counts the runs of each job and which threads took part.
struct Tally final : PoolJob {
    std::vector<int> runs;
    std::vector<std::size_t> worker_of;
    // When set, the caller's first job waits (up to the hang deadline) for a
    // helper to take one: whether sleeping helpers wake does not then hang
    // on how quickly the caller would have done every job alone.
    bool wait_for_a_helper = false;
    std::atomic<bool> helped{false};
    void run(std::size_t job, std::size_t worker) noexcept override {
        ++runs[job];
        worker_of[job] = worker;
        if (worker != 0) helped.store(true);
        if (wait_for_a_helper && worker == 0 && job == 0) base::testing::eventually([&] { return helped.load(); });
    }
};

TEST(WorkerPool, RunsEveryJobOfEveryBatchExactlyOnce) {
    EXPECT_EQ(WorkerPool(most_offline_render_threads + 5).threads(), most_offline_render_threads);
    for (const std::size_t threads : {1, 2, 5, 12}) {
        WorkerPool pool(threads);
        EXPECT_EQ(pool.threads(), threads);
        std::mt19937 random(threads);
        for (int batch = 0; batch < 2000; ++batch) {
            const std::size_t count = batch % 7 == 0 ? 0 : random() % 40;
            Tally tally;
            tally.runs.assign(count, 0);
            tally.worker_of.assign(count, 0);
            pool.run(count, tally);
            for (std::size_t job = 0; job < count; ++job) {
                ASSERT_EQ(tally.runs[job], 1) << "job " << job << " of batch " << batch;
                ASSERT_LT(tally.worker_of[job], pool.threads());
            }
        }
    }
}

// Batches that come from a clock, as an audio output's do, with gaps the
// helpers poll across and gaps they fall asleep in, then stop and start
// again: every job still runs exactly once, and the helpers, woken each
// time, take part throughout.
TEST(WorkerPool, BatchesFromAClockThatStopsAndStartsRunEveryJobOnce) {
    WorkerPool pool(4);
    std::vector<std::size_t> helped_in_part(2, 0);
    for (std::size_t part = 0; part < 2; ++part) {
        auto next = std::chrono::steady_clock::now();
        for (int block = 0; block < 300; ++block) {
            next += std::chrono::microseconds(block % 50 == 49 ? 20000 : 700);
            std::this_thread::sleep_until(next);
            Tally tally;
            tally.runs.assign(24, 0);
            tally.worker_of.assign(24, 0);
            tally.wait_for_a_helper = block == 0;
            pool.run(24, tally);
            for (std::size_t job = 0; job < 24; ++job) {
                ASSERT_EQ(tally.runs[job], 1) << "job " << job << " of block " << block;
                helped_in_part[part] += tally.worker_of[job] != 0;
            }
        }
        // A long silence: every helper is asleep.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_GT(helped_in_part[0], 0u);
    EXPECT_GT(helped_in_part[1], 0u);
}

// Many short blocks of songs of random size rendered alone and with a pool
// of threads: every sample the same. Also run under the thread sanitizer.
TEST(WorkerPool, ManyShortBlocksOfRandomSongsRenderAsOnOneThread) {
    WorkerPool pool(4);
    std::mt19937 random(135);
    std::vector<float> alone_left(largest), alone_right(largest);
    std::vector<float> pooled_left(largest), pooled_right(largest);
    bool ran_in_parallel = false;
    bool heard = false;
    for (std::uint32_t song = 0; song < 40; ++song) {
        const std::size_t count = 1 + random() % 40;
        Engine alone(48000, largest);
        Engine pooled(48000, largest);
        use_pool(pooled, &pool);
        build_song(alone, song, count);
        build_song(pooled, song, count);
        ran_in_parallel |= pooled.routing.wave_ends.size() < pooled.routing.steps.size();
        for (int block = 0; block < 30; ++block) {
            const std::size_t n = 1 + random() % largest;
            ASSERT_TRUE(process_block(alone, std::span(alone_left).first(n),
                                      std::span(alone_right).first(n)));
            ASSERT_TRUE(process_block(pooled, std::span(pooled_left).first(n),
                                      std::span(pooled_right).first(n)));
            ASSERT_EQ(std::memcmp(alone_left.data(), pooled_left.data(), n * sizeof(float)), 0)
                << "song " << song << " of " << count << " tracks, block " << block;
            ASSERT_EQ(std::memcmp(alone_right.data(), pooled_right.data(), n * sizeof(float)), 0)
                << "song " << song << " of " << count << " tracks, block " << block;
            for (std::size_t i = 0; i < n; ++i) heard |= pooled_left[i] != 0.0f;
        }
        for (std::size_t j = 0; j < count; ++j) {
            EXPECT_EQ(alone.tracks[j].next_note_id, pooled.tracks[j].next_note_id);
            EXPECT_EQ(alone.tracks[j].noise_state, pooled.tracks[j].noise_state);
        }
    }
    EXPECT_TRUE(ran_in_parallel);
    EXPECT_TRUE(heard);
}

std::chrono::nanoseconds standing_clock() noexcept { return std::chrono::nanoseconds{0}; }

std::chrono::nanoseconds slow_clock() noexcept {
    // Every look a second later: any block rendered alone took too long.
    static std::chrono::nanoseconds now{0};
    now += std::chrono::seconds(1);
    return now;
}

// A stopped song renders on the audio thread alone while that keeps inside
// the block; one that does not gets the helpers at rest, with the same
// samples, until the next play.
TEST(WorkerPool, AStoppedSongTakesItsHelpersOnlyWhenItNeedsThem) {
    WorkerPool pool(4);
    std::vector<float> alone_left(largest), alone_right(largest);
    std::vector<float> pooled_left(largest), pooled_right(largest);
    for (const bool slow : {false, true}) {
        SCOPED_TRACE(slow ? "slow" : "quick");
        Engine alone(48000, largest);
        Engine pooled(48000, largest);
        use_pool(pooled, &pool);
        pooled.device_clock = slow ? slow_clock : standing_clock;
        build_song(alone, 7, 24);
        build_song(pooled, 7, 24);
        alone.playing = pooled.playing = false;
        for (int block = 0; block < 12; ++block) {
            ASSERT_TRUE(process_block(alone, std::span(alone_left), std::span(alone_right)));
            ASSERT_TRUE(process_block(pooled, std::span(pooled_left), std::span(pooled_right)));
            ASSERT_EQ(std::memcmp(alone_left.data(), pooled_left.data(), largest * sizeof(float)), 0);
            ASSERT_EQ(std::memcmp(alone_right.data(), pooled_right.data(), largest * sizeof(float)), 0);
        }
        EXPECT_EQ(pooled.helpers_at_rest, slow);
        testing::start_playing(pooled, 0.0);
        ASSERT_TRUE(process_block(pooled, std::span(pooled_left), std::span(pooled_right)));
        EXPECT_FALSE(pooled.helpers_at_rest) << "a play reconsiders";
    }
}

}  // namespace
}  // namespace morvalet::engine
