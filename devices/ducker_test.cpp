/*
 * Checks the ducker kernel against its stated behaviour. These cases are covered: a block without
 * a sidechain passes bit-for-bit, and the reduction depends linearly on sidechain level. The
 * attack and release follow their time constants, the parameter ranges are enforced, and the
 * kernel can take over state from a kernel of its own type.
 */
#include "devices/ducker.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "devices/compressor.hpp"
#include "devices/sidechain_for_tests.hpp"

namespace morvalet::devices::ducker {
namespace {

using testing::Stereo;

constexpr std::uint32_t rate = 48000;

TEST(Ducker, WithoutASidechainPassesEverythingUntouched) {
    DuckerKernel kernel(rate, 256);
    Stereo music(4800, 0.5f);
    const Stereo kick(4800, 0.9f);
    testing::run_with_sidechain(kernel, music, kick);
    // The kick is far above −24 dBFS, so the full default 9 dB is reached before the sidechain is
    // removed.
    ASSERT_LT(*kernel.meter(), -8.0f);

    Stereo signal(testing::sine(440, rate, 512), testing::sine(440, rate, 512));
    signal.left[7] = std::numeric_limits<float>::quiet_NaN();
    Stereo before = signal;
    testing::run(kernel, signal);
    // Compared bytewise so the NaN at index 7 counts as equal. The envelope is still near −9 dB
    // from the kick run, yet no gain is applied without a sidechain.
    EXPECT_EQ(std::memcmp(signal.left.data(), before.left.data(), 512 * sizeof(float)), 0);
    EXPECT_EQ(*kernel.meter(), 0.0f);
}

// The reduction grows linearly from nothing at −50 dBFS on the sidechain to
// the whole amount at −24 dBFS.
TEST(Ducker, DucksByTheSidechainLevel) {
    struct Case {
        double side_db, amount, expected;
    };
    // Worked mapping: −44.5 dB is 5.5 dB above −50, so 5.5/26 of amount 26 gives −5.5. −30 dB
    // gives 20/26 of 60, and −6 dB clamps to the full amount.
    const Case cases[] = {
        {-24.0, 9.0, -9.0},
        {-6.0, 9.0, -9.0},
        {-37.0, 9.0, -4.5},
        {-44.5, 26.0, -5.5},
        {-30.0, 60.0, -60.0 * 20.0 / 26.0},
        {-24.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        DuckerKernel kernel(rate, 256);
        ASSERT_TRUE(kernel.set_parameter(601, KernelValue::of_number(c.amount)));
        // A quarter second (12000 frames) lets the 3 ms attack settle fully before the last sample
        // is read.
        Stereo music(rate / 4, 0.5f);
        // A steady level on one channel of the sidechain; the other is silent.
        const Stereo side(std::vector<float>(rate / 4, 0.0f),
                          std::vector<float>(rate / 4, -testing::amplitude_of_db(c.side_db)));
        testing::run_with_sidechain(kernel, music, side);
        EXPECT_NEAR(testing::to_db(music.left.back() / 0.5), c.expected, 0.05)
            << c.side_db << " " << c.amount;
        EXPECT_NEAR(*kernel.meter(), c.expected, 0.05);
    }
}

TEST(Ducker, QuietSidechainLeavesTheTrackUntouchedAfterRelease) {
    DuckerKernel kernel(rate, 256);
    ASSERT_TRUE(kernel.set_parameter(602, KernelValue::of_number(0.02)));
    Stereo music(2 * rate, 0.5f);
    Stereo side(2 * rate, 0.0f);
    std::fill(side.left.begin(), side.left.begin() + 4800, 0.5f);
    std::fill(side.left.begin() + 4800, side.left.end(), 0.002f);  // −54 dBFS
    testing::run_with_sidechain(kernel, music, side);
    // Deep after 3 ms of attack, back by 1 − 1/e one release time after.
    EXPECT_NEAR(testing::to_db(music.left[143] / 0.5), -9.0 * (1.0 - std::exp(-1.0)), 0.05);
    // From sample 4800 the sidechain sits below −50 dBFS, so the target is 0. The 0.02 s release
    // is 960 steps, after which about −9/e ≈ −3.31 dB remains.
    EXPECT_NEAR(testing::to_db(music.left[4799 + 960] / 0.5), -9.0 * std::exp(-1.0), 0.05);
    EXPECT_EQ(kernel.state().envelope, 0.0);  // the tail flushed to exactly 0
    EXPECT_EQ(music.left.back(), 0.5f);
    EXPECT_EQ(*kernel.meter(), 0.0f);
}

TEST(Ducker, AcceptsOnlyItsRangesAndTakesOver) {
    struct Case {
        std::uint32_t number;
        double value;
        bool accepted;
    };
    const Case cases[] = {
        {601, 0.0, true},   {601, 60.0, true}, {601, 60.5, false}, {601, -1.0, false},
        {602, 0.005, true}, {602, 5.0, true},  {602, 5.5, false},  {603, 1.0, false},
    };
    for (const Case& c : cases) {
        DuckerKernel kernel(rate, 64);
        EXPECT_EQ(kernel.set_parameter(c.number, KernelValue::of_number(c.value)), c.accepted)
            << c.number;
    }

    DuckerKernel old_kernel(rate, 256);
    Stereo music(2400, 0.5f);
    const Stereo side(2400, 0.5f);
    testing::run_with_sidechain(old_kernel, music, side);
    const double envelope = old_kernel.state().envelope;
    // 2400 frames of a 0.5 sidechain put the envelope at nearly the full default 9 dB.
    ASSERT_LT(envelope, -8.9);
    DuckerKernel kernel(rate, 256);
    compressor::CompressorKernel other(rate, 256);
    // A kernel of another type is refused.
    EXPECT_FALSE(kernel.take_over(other));
    ASSERT_TRUE(kernel.take_over(old_kernel));
    // The envelope is carried across exactly.
    EXPECT_EQ(kernel.state().envelope, envelope);
    kernel.reset();
    EXPECT_EQ(kernel.state().envelope, 0.0);
    EXPECT_EQ(debug_text(*make_effect_blueprint<DuckerKernel>()), "devices::ducker::DuckerKernel");
}

}  // namespace
}  // namespace morvalet::devices::ducker
