/*
 * Checks that OverlappedBlocks gives the same samples, and leaves the same state, as process_block
 * run block by block on one thread. Two engines are built from the same seed: one renders alone,
 * and its twin, on a pool, is planned for overlapping. Because the overlapped engine hands back
 * each block's sound one call late, the alone engine's blocks wait in a queue until their sound
 * arrives and are then compared bit for bit. A second test covers which engines plan refuses and
 * which spans begin_block and finish_block turn down.
 */
#include "engine/overlapped_blocks.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <vector>

#include "engine/block.hpp"
#include "engine/random_songs_for_tests.hpp"

namespace morvalet::engine {
namespace {

using testing::build_song;
using testing::largest;

// Adds the master's own noise, drawn from the note context block by block.
class NoisyMaster final : public devices::Kernel {
public:
    void process(devices::ProcessContext& context) override {
        for (std::size_t i = 0; i < context.frames(); ++i)
            context.left[i] += static_cast<float>(context.context.next_noise() >> 16) * 0x1p-24f;
    }
    void reset() override {}
    bool take_over(devices::Kernel&) override { return false; }
    devices::TypeIdentity as_any() const override { return typeid(NoisyMaster); }
};

// Builds the song without automation, because plan refuses automation. Even seeds turn the
// metronome on, so clicks are exercised in half of the songs.
void build(Engine& engine, std::uint32_t seed, std::size_t count) {
    build_song(engine, seed, count, false);
    engine.master_devices.push_back(std::make_unique<NoisyMaster>());
    engine.master_times.resize(1);
    engine.timeline.metronome_on = seed % 2 == 0;
}

struct Sound {
    std::vector<float> left, right;
};

// Random songs (groups, sends, sidechains, latencies, tracks without an
// instrument behind them, clicks, a master that draws noise) rendered block
// by block on one thread, and overlapped on a pool in blocks of random
// sizes, now and then with the block in hand finished alone: every block
// the same samples, and the same state left in every track and the master.
TEST(OverlappedBlocks, RandomSongsRenderAsBlockByBlockOnOneThread) {
    // Four threads meet plan's need for a pool of more than one thread.
    WorkerPool pool(4);
    std::mt19937 random(731);
    std::size_t overlapped_songs = 0;
    bool heard = false;
    for (std::uint32_t song = 0; song < 30; ++song) {
        // Between 1 and 40 tracks.
        const std::size_t count = 1 + random() % 40;
        Engine alone(48000, largest);
        Engine pooled(48000, largest);
        use_pool(pooled, &pool);
        build(alone, song, count);
        build(pooled, song, count);
        auto overlapped = OverlappedBlocks::plan(pooled);
        // Every song must plan: there is no automation and no meter selection, and build_song adds
        // a master.
        ASSERT_TRUE(overlapped) << "song " << song;
        ++overlapped_songs;
        // The alone engine's blocks, oldest first. The front one is the block whose late sound the
        // overlapped engine writes next.
        std::deque<Sound> expected;
        std::vector<float> left(largest), right(largest);
        std::size_t in_hand = 0;
        // Compares the in_hand frames bitwise through memcmp. It also records any nonzero left
        // sample, so the test cannot pass on silence alone.
        const auto compare = [&](int block) {
            const Sound& want = expected.front();
            ASSERT_EQ(std::memcmp(want.left.data(), left.data(), in_hand * sizeof(float)), 0)
                << "song " << song << " of " << count << " tracks, block " << block;
            ASSERT_EQ(std::memcmp(want.right.data(), right.data(), in_hand * sizeof(float)), 0)
                << "song " << song << " of " << count << " tracks, block " << block;
            for (std::size_t i = 0; i < in_hand; ++i) heard |= left[i] != 0.0f;
            expected.pop_front();
        };
        for (int block = 0; block < 120; ++block) {
            // Block sizes run from 1 to largest (512).
            const std::size_t n = 1 + random() % largest;
            Sound sound{std::vector<float>(n), std::vector<float>(n)};
            ASSERT_TRUE(process_block(alone, sound.left, sound.right));
            expected.push_back(std::move(sound));
            // About one time in seven, the block in hand is finished alone. The next begin_block
            // then gets empty spans and renders no tail beside its batches.
            if (overlapped->holds_block() && random() % 7 == 0) {
                ASSERT_TRUE(overlapped->finish_block(pooled, std::span(left).first(in_hand),
                                                     std::span(right).first(in_hand)));
                compare(block);
                in_hand = 0;
            }
            // The spans must be as long as the block in hand, or check refuses the call.
            ASSERT_TRUE(overlapped->begin_block(pooled, n, std::span(left).first(in_hand),
                                                std::span(right).first(in_hand)));
            if (in_hand > 0) compare(block);
            in_hand = n;
        }
        // After the loop one block is always in hand. Finishing it empties the queue.
        ASSERT_TRUE(overlapped->finish_block(pooled, std::span(left).first(in_hand), std::span(right).first(in_hand)));
        compare(120);
        // The same counters and noise states show that no step ran twice, was skipped or drew in
        // the wrong order.
        for (std::size_t j = 0; j < count; ++j) {
            EXPECT_EQ(alone.tracks[j].next_note_id, pooled.tracks[j].next_note_id);
            EXPECT_EQ(alone.tracks[j].noise_state, pooled.tracks[j].noise_state);
            EXPECT_EQ(alone.tracks[j].peak_left, pooled.tracks[j].peak_left);
        }
        EXPECT_EQ(alone.note_context.noise_state, pooled.note_context.noise_state);
        EXPECT_EQ(alone.note_context.next_note_id, pooled.note_context.next_note_id);
        EXPECT_EQ(alone.click.phase, pooled.click.phase);
        EXPECT_EQ(alone.frames_rendered, pooled.frames_rendered);
    }
    EXPECT_EQ(overlapped_songs, 30u);
    EXPECT_TRUE(heard);
}

TEST(OverlappedBlocks, IsPlannedOnlyWhereBlocksCanOverlap) {
    WorkerPool pool(4);
    WorkerPool lone(1);
    struct Case {
        const char* what;
        WorkerPool* pool;
        bool automation;
        std::int64_t selection;
        bool planned;
    };
    // Each case but the first breaks exactly one of plan's conditions.
    for (const Case& c : {Case{"a pool", &pool, false, -1, true}, Case{"no pool", nullptr, false, -1, false},
                          Case{"a pool of one thread", &lone, false, -1, false},
                          Case{"automation", &pool, true, -1, false},
                          Case{"a meter selection", &pool, false, 2, false}}) {
        Engine engine(48000, largest);
        use_pool(engine, c.pool);
        build_song(engine, 7, 12, c.automation);
        engine.meter_selection.kind = c.selection;
        EXPECT_EQ(OverlappedBlocks::plan(engine).has_value(), c.planned) << c.what;
    }
    Engine engine(48000, largest);
    use_pool(engine, &pool);
    build_song(engine, 7, 12, false);
    auto overlapped = OverlappedBlocks::plan(engine);
    ASSERT_TRUE(overlapped);
    std::vector<float> left(largest), right(largest);
    // Frames above largest are refused as too large. With nothing in hand, the empty spans pass
    // the length check.
    EXPECT_FALSE(overlapped->begin_block(engine, largest + 1, {}, {}));
    ASSERT_TRUE(overlapped->begin_block(engine, 100, {}, {}));
    // The block in hand has 100 frames: its sound needs room for them.
    EXPECT_FALSE(overlapped->begin_block(engine, 100, std::span(left).first(99), std::span(right).first(99)));
    // Spans of exactly 100 frames take the held block's sound, and it ends with nothing held.
    EXPECT_TRUE(overlapped->finish_block(engine, std::span(left).first(100), std::span(right).first(100)));
}

}  // namespace
}  // namespace morvalet::engine
