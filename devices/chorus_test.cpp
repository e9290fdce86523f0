/*
 * Checks the chorus through its parameters and exposed state: a fixed 576-sample delay at depth
 * zero, the mix and feedback arithmetic, and the swept delay read back from a ramp input. It also
 * checks phase continuity across a rate change, range checks, and what take_over and reset do to
 * the lines, position and ramps.
 */
#include "devices/chorus.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "devices/effect_signals_for_tests.hpp"

namespace morvalet::devices::chorus {
namespace {

using testing::Stereo;

constexpr std::uint32_t rate = 48000;

// Every number given is expected to be accepted. reset afterwards leaves the ramps on their
// targets, so tests see the set values from the first frame instead of a glide from zero.
ChorusKernel make(std::initializer_list<std::pair<std::uint32_t, double>> settings) {
    ChorusKernel kernel(rate, 256);
    for (auto [number, value] : settings) {
        EXPECT_TRUE(kernel.set_parameter(number, KernelValue::of_number(value))) << number;
    }
    kernel.reset();
    return kernel;
}

Stereo impulse(std::size_t n) {
    Stereo signal(n, 0.0f);
    signal.left[0] = 1.0f;
    signal.right[0] = 1.0f;
    return signal;
}

TEST(Chorus, DepthZeroIsAFixedTwelveMillisecondDelayMixedHalfAndHalf) {
    ChorusKernel kernel = make({{1202, 0.0}});
    Stereo signal = impulse(2000);
    testing::run(kernel, signal);
    for (std::size_t i = 0; i < signal.left.size(); ++i) {
        // The default mix 0.5 halves the dry impulse at frame 0 and the delayed one at 576 (0.012
        // s × 48000).
        const float expected = i == 0 || i == 576 ? 0.5f : 0.0f;
        ASSERT_NEAR(signal.left[i], expected, 1e-7) << i;
        ASSERT_NEAR(signal.right[i], expected, 1e-7) << i;
    }
}

TEST(Chorus, MixChoosesBetweenInputAndSweptSignal) {
    const std::vector<float> input = testing::sine(700, rate, 4000, 0.8);
    // Mix 0 must return the input bit for bit even while feedback fills the line.
    ChorusKernel dry = make({{1204, 0.0}, {1203, 0.5}});
    Stereo passed(input, input);
    testing::run(dry, passed);
    EXPECT_EQ(passed.left, input);
    EXPECT_EQ(passed.right, input);

    // Mix 1 drops the dry impulse and passes the delayed one whole.
    ChorusKernel wet = make({{1204, 1.0}, {1202, 0.0}});
    Stereo delayed = impulse(1000);
    testing::run(wet, delayed);
    EXPECT_EQ(delayed.left[0], 0.0f);
    EXPECT_NEAR(delayed.left[576], 1.0f, 1e-7);
}

TEST(Chorus, FullFeedbackLoopsAtNineTenths) {
    ChorusKernel kernel = make({{1202, 0.0}, {1203, 1.0}, {1204, 1.0}});
    Stereo signal = impulse(2 * rate);
    testing::run(kernel, signal);
    for (std::size_t echo = 1; echo <= 8; ++echo) {
        // Each pass round the line scales by 0.9, so echo e at frame 576·e is 0.9^(e−1).
        EXPECT_NEAR(signal.left[576 * echo], std::pow(0.9, echo - 1), 1e-5) << echo;
    }
    EXPECT_LE(testing::peak(signal.left), 1.0);
    // After 1.5 s, some 125 passes: 0.9^124 is about 2.1e-6.
    EXPECT_LT(testing::peak(std::span<const float>(signal.left).last(rate / 2)), 2.2e-6);
}

// With a rising ramp as input, each output is the input value `delay`
// samples earlier, so the delay of every sample can be read off.
TEST(Chorus, TheSweepFollowsTheOscillatorWithTheRightChannelAQuarterAhead) {
    // At 10 Hz with the default depth 0.4, the delay sweeps between 576·0.64 = 368.64 and 576·1.36
    // = 783.36 samples.
    ChorusKernel kernel = make({{1201, 10.0}, {1204, 1.0}});
    const std::size_t n = 12000;
    std::vector<float> ramp(n);
    for (std::size_t i = 0; i < n; ++i) ramp[i] = static_cast<float>(i);
    Stereo signal(ramp, ramp);
    testing::run(kernel, signal, 113);

    const double centre = 576.0;
    const double increment = 10.0 / rate;
    // Mirrors process by advancing the phase before each frame is read.
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        phase += increment;
        if (phase >= 1.0) phase -= 1.0;
        if (i < 1000) continue;  // the line is still filling
        const double left = (std::sin(2 * std::numbers::pi * phase) * 0.9 * 0.4 + 1.0) * centre;
        const double right =
            (std::sin(2 * std::numbers::pi * (phase + 0.25)) * 0.9 * 0.4 + 1.0) * centre;
        // The cubic returns points on a straight line exactly, so i minus the output is the delay
        // itself. The 0.02 tolerance covers float rounding on values up to 12000.
        ASSERT_NEAR(i - signal.left[i], left, 0.02) << i;
        ASSERT_NEAR(i - signal.right[i], right, 0.02) << i;
    }
}

TEST(Chorus, ARateChangeTakesEffectAtOnceWithoutAPhaseJump) {
    ChorusKernel kernel(rate, 256);
    Stereo signal(1000, 0.1f);
    testing::run(kernel, signal);
    const double phase = kernel.state().phase;
    // The default rate is 0.6 Hz, so 1000 frames advance the phase by 0.0125 of a cycle.
    EXPECT_NEAR(phase, 1000 * 0.6 / rate, 1e-12);
    ASSERT_TRUE(kernel.set_parameter(1201, KernelValue::of_number(5.0)));
    // The increment changes at once while the phase stays where it was.
    EXPECT_EQ(kernel.state().increment, 5.0 / rate);
    EXPECT_EQ(kernel.state().phase, phase);
    Stereo one(1, 0.1f);
    testing::run(kernel, one);
    EXPECT_DOUBLE_EQ(kernel.state().phase, phase + 5.0 / rate);
}

TEST(Chorus, AcceptsOnlyItsRanges) {
    struct Case {
        std::uint32_t number;
        double value;
        bool accepted;
    };
    // The edges of each range pass and values just beyond them fail; 1205 is not a parameter.
    const Case cases[] = {
        {1201, 0.01, true}, {1201, 0.009, false}, {1201, 10.0, true}, {1201, 10.01, false},
        {1202, 1.0, true},  {1202, 1.01, false},  {1203, 0.0, true},  {1203, -0.01, false},
        {1204, 1.0, true},  {1204, 2.0, false},   {1205, 0.5, false},
    };
    for (const Case& c : cases) {
        ChorusKernel kernel(rate, 64);
        EXPECT_EQ(kernel.set_parameter(c.number, KernelValue::of_number(c.value)), c.accepted)
            << c.number;
        // A refused value keeps the defaults and starts no glide.
        if (!c.accepted) {
            EXPECT_EQ(kernel.state().increment, 0.6 / rate);
            EXPECT_TRUE(kernel.state().depth.is_idle() && kernel.state().mix.is_idle());
        }
    }
    ChorusKernel kernel(rate, 64);
    // A toggle is refused for a number parameter.
    EXPECT_FALSE(kernel.set_parameter(1202, KernelValue::of_toggle(true)));
}

TEST(Chorus, ResetAndTakeOver) {
    ChorusKernel old_kernel = make({{1202, 0.0}, {1204, 1.0}});
    Stereo signal = impulse(300);
    testing::run(old_kernel, signal);

    ChorusKernel kernel(rate, 256);
    // The line, write position and current ramp values carry over, while targets come from the new
    // kernel's defaults, so depth moves from 0 toward 0.4.
    ASSERT_TRUE(kernel.take_over(old_kernel));
    EXPECT_EQ(kernel.state().write, 300u);
    EXPECT_EQ(kernel.state().depth.current(), 0.0f);
    EXPECT_FLOAT_EQ(kernel.state().depth.target(), 0.4f);
    EXPECT_EQ(kernel.state().mix.current(), 1.0f);
    EXPECT_EQ(kernel.state().left[0], 1.0f);  // the impulse is still in the line
    Stereo next(300, 0.0f);
    testing::run(kernel, next);
    // The impulse written 300 frames earlier still reaches the output.
    EXPECT_GT(testing::peak(next.left), 0.5);  // and comes out of the new kernel

    // reset empties the line, zeroes position and phase, and stops the ramps.
    kernel.reset();
    EXPECT_EQ(kernel.state().write, 0u);
    EXPECT_EQ(kernel.state().phase, 0.0);
    EXPECT_EQ(testing::peak(kernel.state().left), 0.0);
    EXPECT_TRUE(kernel.state().depth.is_idle());
}

}  // namespace
}  // namespace morvalet::devices::chorus
