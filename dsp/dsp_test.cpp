/*
 * Unit tests for the sample helpers, the ramp, the delay line, the dry/wet mixer and the audio
 * buffer. They pin values at the edges: non-finite and out-of-range inputs, zero lengths,
 * retargeting midway, arbitrary block splits and in-place use. Many expectations use exact
 * equality, so they also fix rounding and the exact landing point of each glide.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

#include "dsp/audio_buffer.hpp"
#include "dsp/delay_line.hpp"
#include "dsp/dry_wet_mix.hpp"
#include "dsp/ramp.hpp"
#include "dsp/sample.hpp"

namespace morvalet::dsp {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Builds from, from+1, … so each sample is recognisable after a delay or blend.
std::vector<float> counting(std::size_t n, float from = 1.0f) {
    std::vector<float> v(n);
    std::iota(v.begin(), v.end(), from);
    return v;
}

TEST(RampLength, TruncatesAndHoldsToUnsigned32) {
    struct Case {
        double seconds, rate;
        std::uint32_t expected;
    };
    // Each case is seconds × rate truncated: 0.02 × 48000 = 960, 0.00001 × 48000 = 0.48 gives 0,
    // 1e6 × 1e6 = 1e12 clamps to the largest 32-bit value, and 1.9999 gives 1.
    const Case cases[] = {
        {0.02, 48000, 960},       {0.01, 44100, 441},         {0.00001, 48000, 0},
        {0.0, 48000, 0},          {inf, 48000, 0},            {nan, 48000, 0},
        {-1.0, 48000, 0},         {1e6, 1e6, 4294967295u},    {1.9999 / 48000, 48000, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ramp_length(c.seconds, c.rate), c.expected) << c.seconds;
}

TEST(Ramp, GlidesLinearlyAndLandsExactlyOnTarget) {
    // A glide from 0 to 1 over 4 samples steps by 0.25.
    Ramp ramp(0.0f, 4);
    ramp.set_target(1.0f);
    EXPECT_FALSE(ramp.is_idle());
    EXPECT_FLOAT_EQ(ramp.next(), 0.25f);
    EXPECT_FLOAT_EQ(ramp.next(), 0.5f);
    EXPECT_FLOAT_EQ(ramp.next(), 0.75f);
    EXPECT_EQ(ramp.next(), 1.0f);  // the last step lands on the target, not near it
    EXPECT_TRUE(ramp.is_idle());
    EXPECT_EQ(ramp.next(), 1.0f);
}

TEST(Ramp, SameTargetStartsNoGlideAndLengthZeroTakesOneSample) {
    Ramp resting(0.5f, 100);
    resting.set_target(0.5f);
    EXPECT_TRUE(resting.is_idle());
    EXPECT_EQ(resting.step(), 0.0f);
    EXPECT_EQ(resting.next(), 0.5f);

    Ramp instant(0.0f, 0);
    instant.set_target(0.3f);
    // A length of 0 still takes one step, landing on the target at the next call.
    EXPECT_EQ(instant.remaining(), 1u);
    EXPECT_EQ(instant.next(), 0.3f);
    EXPECT_TRUE(instant.is_idle());
}

TEST(Ramp, RetargetMidwayGlidesFromWhereItIsAndSettleJumps) {
    Ramp ramp(0.0f, 10);
    ramp.set_target(1.0f);
    for (int i = 0; i < 5; ++i) ramp.next();
    ramp.set_target(0.0f);
    // After 5 of 10 steps the value is 0.5; the retarget restarts the full 10 steps from there, so
    // the step is (0 − 0.5) / 10 = −0.05.
    EXPECT_EQ(ramp.remaining(), 10u);
    EXPECT_FLOAT_EQ(ramp.step(), -0.05f);
    ramp.set_target(2.0f);
    ramp.settle();
    EXPECT_TRUE(ramp.is_idle());
    EXPECT_EQ(ramp.current(), 2.0f);
    EXPECT_EQ(ramp.next(), 2.0f);
}

TEST(Ramp, NotANumberAlwaysStartsAGlide) {
    // A NaN start never equals the target, so set_target always begins a glide.
    Ramp ramp(std::numeric_limits<float>::quiet_NaN(), 3);
    ramp.set_target(1.0f);
    EXPECT_EQ(ramp.remaining(), 3u);
    ramp.next();
    ramp.next();
    EXPECT_EQ(ramp.next(), 1.0f);  // the glide still ends on the target
}

TEST(SampleHygiene, ReadsAndWritesNonFiniteAsZero) {
    EXPECT_EQ(read_sample(std::numeric_limits<float>::infinity()), 0.0);
    EXPECT_EQ(read_sample(std::numeric_limits<float>::quiet_NaN()), 0.0);
    EXPECT_EQ(read_sample(-0.5f), -0.5);
    EXPECT_EQ(write_sample(nan), 0.0f);
    EXPECT_EQ(write_sample(-inf), 0.0f);
    EXPECT_EQ(write_sample(1e300), 0.0f);  // finite in 64 bits, infinite in 32
    EXPECT_EQ(write_sample(0.25), 0.25f);
    // 9e-26 is flushed to 0 in both signs, while 1e-24 is kept.
    EXPECT_EQ(flush_tiny(9e-26), 0.0);
    EXPECT_EQ(flush_tiny(-9e-26), 0.0);
    EXPECT_EQ(flush_tiny(1e-24), 1e-24);
}

TEST(TimeCoefficient, OnePoleAndDegenerateProducts) {
    // The coefficient is exp(−1 / (seconds × rate)), here exp(−1 / 480).
    EXPECT_DOUBLE_EQ(time_coefficient(0.01, 48000), std::exp(-1.0 / 480.0));
    EXPECT_EQ(time_coefficient(0.0, 48000), 0.0);
    EXPECT_EQ(time_coefficient(inf, 48000), 0.0);
    EXPECT_EQ(time_coefficient(nan, 48000), 0.0);
    EXPECT_EQ(time_coefficient(-0.01, 48000), 0.0);  // would exceed 1 and diverge
    const double c = time_coefficient(0.001, 1000);
    // With seconds × rate = 1 the coefficient is exp(−1), so following from 1 toward 0 keeps
    // exp(−1); a coefficient of 0 jumps straight to 0.7.
    EXPECT_DOUBLE_EQ(follow(1.0, 0.0, c), std::exp(-1.0));
    EXPECT_EQ(follow(0.3, 0.7, 0.0), 0.7);
    // 20 · log10(0.1) = −20; silence floors at −200 dB rather than minus infinity.
    EXPECT_DOUBLE_EQ(level_db(0.1), -20.0);
    EXPECT_DOUBLE_EQ(level_db(0.0), -200.0);
}

TEST(DelayLine, DelayZeroCopiesAndStillRecords) {
    delay::DelayLine line(0);
    EXPECT_EQ(line.capacity(), 1u);
    const std::vector<float> in = counting(5);
    std::vector<float> out(5, -1.0f);
    line.push_block(in, out);
    // Delay 0 has capacity 1, so each sample is written and read back at once.
    EXPECT_EQ(out, in);
}

TEST(DelayLine, OutputIsInputDelayedStartingFromZerosAcrossAnySplit) {
    for (std::size_t d : {1u, 3u, 7u, 64u}) {
        const std::vector<float> in = counting(200);
        std::vector<float> expected(200, 0.0f);
        // The first d outputs are zeros, then each output is the input d places back.
        for (std::size_t i = d; i < 200; ++i) expected[i] = in[i - d];

        delay::DelayLine whole(d);
        std::vector<float> out(200);
        whole.push_block(in, out);
        EXPECT_EQ(out, expected) << d;

        // Pieces of 1, 17, 32, … samples give the same stream.
        delay::DelayLine pieces(d);
        std::vector<float> split(200);
        std::size_t at = 0;
        // The sizes sum to 200, and odd splits cross the wrap of the circular buffer at varying
        // points.
        for (std::size_t size : {1u, 17u, 32u, 5u, 145u}) {
            pieces.push_block(std::span(in).subspan(at, size), std::span(split).subspan(at, size));
            at += size;
        }
        EXPECT_EQ(split, expected) << d;
    }
}

TEST(DelayLine, InPlaceShorterSideAndClear) {
    delay::DelayLine line(2);
    std::vector<float> block = counting(4);
    line.push_block(block, block);
    // Delay 2 in place: each input is read before its slot is overwritten, giving 0, 0, 1, 2.
    EXPECT_EQ(block, (std::vector<float>{0, 0, 1, 2}));

    // Only min(source, destination) samples move; the rest is untouched.
    const std::vector<float> in = counting(6, 10);
    std::vector<float> out(3, -1.0f);
    line.push_block(in, out);
    // The history holds 3 and 4, so out is 3, 4 and then 10; only those three inputs enter the
    // line.
    EXPECT_EQ(out, (std::vector<float>{3, 4, 10}));

    line.clear();
    std::vector<float> after(3);
    line.push_block(counting(3, 50), after);
    // clear zeroes the history, so the first two outputs are silence again.
    EXPECT_EQ(after, (std::vector<float>{0, 0, 50}));
}

// With no latency and an idle, fully wet mix, apply returns before touching the wet samples.
TEST(DryWetMix, FullyWetAndIdleLeavesWetBitIdentical) {
    DryWetMix mix(48000, 16, 0);
    std::vector<float> left = counting(16, 0.125f), right = counting(16, -3.0f);
    mix.capture(left, right);
    std::vector<float> wet_left(16, std::numeric_limits<float>::quiet_NaN());
    std::vector<float> wet_right(16, -0.0f);
    mix.apply(wet_left, wet_right);
    for (float s : wet_left) EXPECT_TRUE(std::isnan(s));  // untouched, not even cleaned
    for (float s : wet_right) EXPECT_TRUE(std::signbit(s));
}

TEST(DryWetMix, MixZeroGivesTheDryCopyDelayedByTheLatency) {
    for (std::size_t latency : {0u, 32u}) {
        DryWetMix mix(48000, 64, latency);
        mix.set_mix(0.0f);
        // Without the clear, the mix would glide from wet toward dry over the first block.
        mix.clear();  // settles at fully dry
        std::vector<float> all_dry;
        std::vector<float> inputs;
        for (int block = 0; block < 3; ++block) {
            std::vector<float> left = counting(64, 1.0f + 64.0f * block);
            std::vector<float> right = left;
            for (float& s : right) s = -s;
            inputs.insert(inputs.end(), left.begin(), left.end());
            mix.capture(left, right);
            std::vector<float> wet_left(64, 1000.0f), wet_right(64, 1000.0f);
            mix.apply(wet_left, wet_right);
            // Right is the negated left on both paths, so the blend keeps that symmetry.
            for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(wet_right[i], -wet_left[i]);
            all_dry.insert(all_dry.end(), wet_left.begin(), wet_left.end());
        }
        for (std::size_t i = 0; i < all_dry.size(); ++i) {
            // Output sample i equals input i − latency across block boundaries, with zeros first.
            const float expected = i < latency ? 0.0f : inputs[i - latency];
            ASSERT_EQ(all_dry[i], expected) << "latency " << latency << " sample " << i;
        }
    }
}

TEST(DryWetMix, DelayRunsWhileFullyWetSoTheDryPathIsCurrentWhenTheMixMoves) {
    // Block one feeds 1..8 into a delay of 4. Block two's delayed copy is then 5..8 followed by
    // 9..12, and the one-sample glide makes the first sample already fully dry.
    DryWetMix mix(50, 8, 4);  // 0.02 s at 50 Hz: a glide of one sample
    std::vector<float> wet_left(8, 0.0f), wet_right(8, 0.0f);
    mix.capture(counting(8), counting(8));
    mix.apply(wet_left, wet_right);  // fully wet: output unchanged, delay fed
    EXPECT_EQ(wet_left, std::vector<float>(8, 0.0f));

    mix.set_mix(0.0f);
    mix.capture(counting(8, 9), counting(8, 9));
    mix.apply(wet_left, wet_right);
    EXPECT_EQ(wet_left, (std::vector<float>{5, 6, 7, 8, 9, 10, 11, 12}));
}

// At 1000 Hz the glide is 20 samples of −0.05. Sample 0 blends at m = 0.95 to give 0.05, sample 9
// at m = 0.5 gives 0.5, and sample 19 lands on fully dry.
TEST(DryWetMix, MixGlidesOverTwentyMilliseconds) {
    DryWetMix mix(1000, 40, 0);
    std::vector<float> dry(40, 1.0f);
    mix.capture(dry, dry);
    mix.set_mix(0.0f);
    std::vector<float> wet_left(40, 0.0f), wet_right(40, 0.0f);
    mix.apply(wet_left, wet_right);
    EXPECT_NEAR(wet_left[0], 0.05f, 1e-6);
    EXPECT_NEAR(wet_left[9], 0.5f, 1e-6);
    EXPECT_EQ(wet_left[19], 1.0f);
    EXPECT_EQ(wet_left[39], 1.0f);
    EXPECT_TRUE(mix.mix().is_idle());
}

TEST(DryWetMix, CaptureCleansNonFiniteAndRespectsMaxBlock) {
    DryWetMix mix(48000, 4, 0);
    mix.set_mix(0.0f);
    mix.clear();
    const float bad = std::numeric_limits<float>::infinity();
    std::vector<float> left{1, bad, 3, 4, 5, 6}, right{std::nanf(""), 2, 3, 4, 5, 6};
    mix.capture(left, right);
    std::vector<float> wet_left(6, 9.0f), wet_right(6, 9.0f);
    mix.apply(wet_left, wet_right);
    // Only 4 samples are captured and blended: infinity and NaN become 0, and positions 4 and 5
    // keep their 9.
    EXPECT_EQ(wet_left, (std::vector<float>{1, 0, 3, 4, 9, 9}));
    EXPECT_EQ(wet_right, (std::vector<float>{0, 2, 3, 4, 9, 9}));
}

TEST(AudioBuffer, AcceptsOneOrTwoEqualChannels) {
    // One empty channel is accepted as mono with zero frames.
    auto mono = AudioBuffer::create({{}}, 44100);
    ASSERT_TRUE(mono.has_value());
    EXPECT_EQ(mono->frames(), 0u);
    EXPECT_EQ(mono->channels().size(), 1u);

    auto stereo = AudioBuffer::create({{1, 2, 3}, {4, 5, 6}}, 48000);
    ASSERT_TRUE(stereo.has_value());
    EXPECT_EQ(stereo->frames(), 3u);
    EXPECT_EQ(stereo->rate(), 48000u);
    EXPECT_EQ(stereo->channels()[1], (std::vector<float>{4, 5, 6}));
}

TEST(AudioBuffer, RefusesEachBadShapeWithItsKind) {
    struct Case {
        std::vector<std::vector<float>> channels;
        ChannelLayoutError expected;
        const char* text;
    };
    const Case cases[] = {
        {{}, ChannelLayoutError::NoChannels, "NoChannels"},
        {{{1}, {1}, {1}}, ChannelLayoutError::TooManyChannels, "TooManyChannels"},
        {{{1, 2}, {1}}, ChannelLayoutError::UnequalChannels, "UnequalChannels"},
        {{{1, 2}, {}}, ChannelLayoutError::UnequalChannels, "UnequalChannels"},
    };
    for (const Case& c : cases) {
        auto made = AudioBuffer::create(c.channels, 48000);
        ASSERT_FALSE(made.has_value());
        EXPECT_EQ(made.error(), c.expected);
        EXPECT_EQ(describe(made.error()), c.text);
    }
}

}  // namespace
}  // namespace morvalet::dsp
