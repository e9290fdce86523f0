/*
 * Tests of OutputGuard, at 48000 Hz unless stated, where it trips after 96 bad positions and holds
 * for 12000 clean ones. Block builds a stereo block whose right channel is the negated left, and
 * feeds it to a guard. The cases walk the guard's states in order: passing bit for bit, bad runs
 * that must come in consecutive blocks, muting, a glitch restarting the hold, fading in, and edge
 * lengths such as unequal sides, empty blocks and a rate of 0.
 */
#include "dsp/output_guard.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace morvalet::dsp {
namespace output_guard_test {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

struct Block {
    std::vector<float> left, right;
    explicit Block(std::size_t frames, float value = 0.25f) : left(frames, value), right(frames, -value) {}
    bool process(OutputGuard& guard) { return guard.process(left, right); }
    bool silent() const {
        for (const auto* side : {&left, &right})
            for (float s : *side)
                if (s != 0.0f) return false;
        return true;
    }
};

TEST(OutputGuard, CountsAreCeilingsOfTheRate) {
    struct Case {
        std::uint32_t rate;
        std::uint64_t trip_after, hold;
    };
    // Counts are ceilings: 44100 × 0.002 = 88.2 gives 89, 8001 × 0.002 = 16.002 gives 17, and 8001
    // × 0.25 = 2000.25 gives 2001.
    for (const Case c : {Case{48000, 96, 12000}, Case{44100, 89, 11025}, Case{96000, 192, 24000},
                         Case{8001, 17, 2001}}) {
        const OutputGuard guard(c.rate);
        EXPECT_EQ(guard.trip_after(), c.trip_after) << c.rate;
        EXPECT_EQ(guard.hold(), c.hold) << c.rate;
        EXPECT_FALSE(guard.muted());
    }
}

TEST(OutputGuard, LevelsUpToSixteenPassBitForBit) {
    OutputGuard guard(48000);
    Block block(5);
    // ±16 exactly and the float just below 16 are good, and −0.0 must keep its sign.
    block.left = {16.0f, -16.0f, 1.0f, -0.0f, std::nextafter(16.0f, 0.0f)};
    block.right = {-16.0f, 16.0f, 1e-30f, 0.5f, 3.0f};
    const Block before = block;
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(block.process(guard));
    EXPECT_EQ(block.left, before.left);
    EXPECT_EQ(block.right, before.right);
    EXPECT_EQ(guard.bad_run(), 0u);
}

TEST(OutputGuard, AStraySampleOfEachBadKindPassesAndACleanBlockForgetsIt) {
    const float just_above = std::nextafter(16.0f, 17.0f);
    for (const float bad : {nan, inf, -inf, just_above, -just_above}) {
        OutputGuard guard(48000);
        Block block(4);
        block.left[1] = bad;
        // Position 1, bad on both sides, counts once, and position 3 once more, so the run is 2.
        block.right[1] = bad;  // both sides of one position count once
        block.right[3] = bad;
        EXPECT_FALSE(block.process(guard)) << bad;
        EXPECT_EQ(guard.bad_run(), 2u) << bad;
        EXPECT_FALSE(guard.muted());
        EXPECT_EQ(block.left[0], 0.25f);
        EXPECT_EQ(std::isnan(block.right[3]), std::isnan(bad));

        Block clean(4);
        EXPECT_FALSE(clean.process(guard));
        EXPECT_EQ(guard.bad_run(), 0u);
    }
}

TEST(OutputGuard, BadRunsMustFollowEachOtherToTrip) {
    OutputGuard guard(48000);
    // 64 bad positions stay below the 96 needed to trip.
    Block loud(64, 20.0f);
    EXPECT_FALSE(loud.process(guard));
    EXPECT_EQ(guard.bad_run(), 64u);
    EXPECT_FALSE(loud.silent());  // still passed as it was

    // A clean block between two loud ones resets the count.
    Block clean(64);
    clean.process(guard);
    Block loud_again(64, -20.0f);
    EXPECT_FALSE(loud_again.process(guard));
    EXPECT_EQ(guard.bad_run(), 64u);

    Block third(64, nan);
    // 64 + 64 = 128 reaches 96, so this block trips and is silenced.
    EXPECT_TRUE(third.process(guard));  // 128 ≥ 96
    EXPECT_TRUE(third.silent());
    EXPECT_TRUE(guard.muted());
    EXPECT_EQ(guard.bad_run(), 0u);
    EXPECT_EQ(guard.clean_run(), 0u);

    // Staying muted is not a new runaway.
    Block fourth(64, nan);
    EXPECT_FALSE(fourth.process(guard));
    EXPECT_TRUE(fourth.silent());
}

TEST(OutputGuard, RecoversAfterTheHoldWithALinearFadeAndABadSampleRestartsIt) {
    OutputGuard guard(48000);
    // 96 bad positions reach the trip count exactly.
    Block loud(96, inf);
    ASSERT_TRUE(loud.process(guard));

    // 23 clean blocks of 512 make 11776 < 12000: silence.
    for (int i = 0; i < 23; ++i) {
        Block block(512, 0.5f);
        EXPECT_FALSE(block.process(guard));
        EXPECT_TRUE(block.silent()) << i;
    }
    EXPECT_EQ(guard.clean_run(), 23u * 512u);

    // One bad sample restarts the hold from zero.
    Block glitch(512, 0.5f);
    glitch.right[300] = nan;
    EXPECT_FALSE(glitch.process(guard));
    EXPECT_TRUE(glitch.silent());
    EXPECT_EQ(guard.clean_run(), 0u);
    for (int i = 0; i < 23; ++i) {
        Block block(512, 0.5f);
        block.process(guard);
        EXPECT_TRUE(block.silent()) << i;
    }

    // The 24th clean block completes the hold and fades in over its length.
    Block last(512, 0.5f);
    EXPECT_FALSE(last.process(guard));
    EXPECT_FALSE(guard.muted());
    for (std::size_t i = 0; i < 512; ++i) {
        // The gain rises as (i + 1) / 512, so the last sample has full level.
        const float gain = static_cast<float>(i + 1) / 512.0f;
        EXPECT_EQ(last.left[i], 0.5f * gain) << i;
        EXPECT_EQ(last.right[i], -0.5f * gain) << i;
    }
    EXPECT_EQ(last.left[511], 0.5f);

    Block after(512, 0.5f);
    after.process(guard);
    EXPECT_EQ(after.left, std::vector<float>(512, 0.5f));
}

TEST(OutputGuard, ExaminesTheShorterLengthButSilencesBothWholly) {
    OutputGuard guard(48000);
    // Only 96 positions are examined, which is enough to trip, yet the silence covers all 200 left
    // samples.
    std::vector<float> left(200, nan), right(96, nan);
    EXPECT_TRUE(guard.process(left, right));
    EXPECT_EQ(left, std::vector<float>(200, 0.0f));
    EXPECT_EQ(right, std::vector<float>(96, 0.0f));

    // Bad samples past the shorter side are not examined.
    std::vector<float> long_left(100, 0.5f), short_right(10, 0.5f);
    long_left[50] = nan;
    OutputGuard passing(48000);
    EXPECT_FALSE(passing.process(long_left, short_right));
    EXPECT_EQ(passing.bad_run(), 0u);
}

TEST(OutputGuard, EmptyBlocksCountAsCleanBlocksOfNoLength) {
    OutputGuard guard(48000);
    Block bad(10, nan);
    bad.process(guard);
    // An empty block has no bad positions, so it resets the bad run.
    EXPECT_FALSE(guard.process({}, {}));
    EXPECT_EQ(guard.bad_run(), 0u);

    Block loud(96, nan);
    ASSERT_TRUE(loud.process(guard));
    EXPECT_FALSE(guard.process({}, {}));
    EXPECT_TRUE(guard.muted());  // the hold is not reached by nothing
    // 12000 clean samples in one block meet the hold exactly, and sound passes again.
    Block half(12000, 0.1f);
    half.process(guard);
    EXPECT_FALSE(guard.muted());
}

TEST(OutputGuard, ARateOfZeroNeverTripsOnCleanBlocks) {
    // At rate 0 the trip count is raised to 1 and the hold is 0, so one bad sample trips.
    OutputGuard guard(0);
    EXPECT_EQ(guard.hold(), 0u);
    Block clean(32);
    EXPECT_FALSE(clean.process(guard));
    EXPECT_FALSE(guard.muted());
    EXPECT_EQ(clean.left, std::vector<float>(32, 0.25f));
    Block bad(1, nan);
    EXPECT_TRUE(bad.process(guard));
}

}  // namespace
}  // namespace morvalet::dsp
