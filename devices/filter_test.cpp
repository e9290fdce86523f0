/*
 * Drives FilterKernel through set_parameter, reset, take_over and testing::run. Sine gains
 * measured at 48000 Hz are compared with an analog state-variable model at the prewarped
 * frequency, and some model values are checked against numbers worked by hand. Other tests cover
 * the rate-dependent frequency limit, the 20 ms shape crossfade, the log-frequency glide with
 * per-sample coefficients, and how take_over carries filter memory while reset clears it.
 */
#include "devices/filter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "devices/effect_signals_for_tests.hpp"

namespace morvalet::devices::filter {
namespace {

using testing::Stereo;

constexpr std::uint32_t rate = 48000;

ParameterSetting number(std::uint32_t n, double value) {
    return {KernelValue::of_number(value), n};
}
ParameterSetting shape(Shape s) {
    return {KernelValue::of_choice(static_cast<std::uint32_t>(s)), 901};
}

// The trapezoidal filter matches the analog state-variable filter at the
// frequency warped by tan(π f / rate).
double expected_gain(Shape s, double resonance, double cutoff, double frequency) {
    // Same damping as the kernel. w is the warped frequency ratio, so at frequency = cutoff w = 1
    // and p = j.
    const double k = 2.0 - 1.94 * resonance;
    const double w =
        std::tan(std::numbers::pi * frequency / rate) / std::tan(std::numbers::pi * cutoff / rate);
    const std::complex<double> p(0.0, w);
    // With p = j this is 1/(jk), of magnitude 1/k. Band, p·low, also has magnitude 1/k, and notch,
    // (1+p²)·low, is 0.
    const std::complex<double> low = 1.0 / (p * p + k * p + 1.0);
    switch (s) {
        case Shape::low_pass:
            return std::abs(low);
        case Shape::high_pass:
            return std::abs(p * p * low);
        case Shape::band_pass:
            return std::abs(p * low);
        case Shape::notch:
            return std::abs((1.0 + p * p) * low);
    }
    return 0.0;
}

TEST(Filter, ResponsesMeasuredOnSines) {
    struct Case {
        Shape shape;
        double resonance, cutoff, frequency;
        // −1 marks cases with no hand value, where only the measurement is compared with the
        // model.
        double gain;  // by hand, where the case states one
    };
    // Hand values: k = 2 gives 1/2; resonance 1 gives k = 0.06 and a gain of 16.7; resonance 0.3
    // gives k = 1.418 for the band-pass peak.
    const Case cases[] = {
        {Shape::low_pass, 0.0, 1000, 1000, 0.5},  // critically damped: −6 dB at the cut-off
        {Shape::low_pass, 1.0, 1000, 1000, 1.0 / 0.06},  // about +24 dB
        {Shape::low_pass, 0.2, 1000, 100, -1},
        {Shape::low_pass, 0.2, 1000, 4000, -1},
        {Shape::high_pass, 0.0, 2000, 2000, 0.5},
        {Shape::high_pass, 0.2, 1000, 100, -1},
        {Shape::band_pass, 0.3, 1500, 1500, 1.0 / (2.0 - 1.94 * 0.3)},
        {Shape::band_pass, 0.3, 1500, 100, -1},
        {Shape::notch, 0.2, 1000, 1000, 0.0},  // low + high cancel at the cut-off
        {Shape::notch, 0.2, 1000, 4000, -1},
    };
    for (const Case& c : cases) {
        FilterKernel kernel(rate, 256);
        ASSERT_TRUE(kernel.set_parameter(901, shape(c.shape).value));
        ASSERT_TRUE(kernel.set_parameter(902, KernelValue::of_number(c.cutoff)));
        ASSERT_TRUE(kernel.set_parameter(903, KernelValue::of_number(c.resonance)));
        kernel.reset();
        // 0.3 s is 14400 samples. Only the last 0.1 s (4800 samples) is measured, after 0.2 s of
        // settling; dividing by the 0.01 amplitude gives the gain.
        const std::size_t n = 3 * rate / 10;
        Stereo signal(testing::sine(c.frequency, rate, n, 0.01),
                      testing::sine(c.frequency, rate, n, 0.01));
        testing::run(kernel, signal);
        const double measured =
            testing::amplitude_at(std::span<const float>(signal.left).last(rate / 10), c.frequency,
                                  rate) /
            0.01;
        const double expected = expected_gain(c.shape, c.resonance, c.cutoff, c.frequency);
        if (c.gain >= 0) {
            // The tolerance grows with gains above 1, as it does for the measurement below.
            EXPECT_NEAR(expected, c.gain, 1e-6 * std::max(1.0, c.gain));
        }
        EXPECT_NEAR(measured, expected, 1e-3 * std::max(1.0, expected))
            << static_cast<int>(c.shape) << " at " << c.frequency;
        // Both channels got the same sine, so the shared coefficients must give identical outputs.
        EXPECT_EQ(signal.left, signal.right);
    }
}

TEST(Filter, FrequencyMustLieBelowFortyFivePercentOfTheRate) {
    struct Case {
        std::uint32_t rate;
        ParameterSetting setting;
        bool accepted;
    };
    // The limits are 0.45·32000 = 14400 and 0.45·44100 = 19845. At 48000 the limit is 21600, so
    // the 20000 Hz range rejects 20000.5. A number sent to choice 901 and the unknown 904 are both
    // expected to fail.
    const Case cases[] = {
        {32000, number(902, 15000), false},
        {32000, number(902, 14400), true},
        {44100, number(902, 19845), true},
        {44100, number(902, 19846), false},
        {48000, number(902, 20000), true},
        {48000, number(902, 20000.5), false},
        {48000, number(902, 20), true},
        {48000, number(902, 19.9), false},
        {48000, number(903, 1.0), true},
        {48000, number(903, 1.001), false},
        {48000, number(903, -0.01), false},
        {48000, shape(Shape::notch), true},
        {48000, {KernelValue::of_choice(4), 901}, false},
        {48000, number(901, 1.0), false},
        {48000, number(904, 1.0), false},
    };
    for (const Case& c : cases) {
        FilterKernel kernel(c.rate, 64);
        EXPECT_EQ(kernel.set_parameter(c.setting.number, c.setting.value), c.accepted)
            << c.rate << " " << c.setting.number << " " << c.setting.value.number;
        if (!c.accepted) {
            EXPECT_EQ(kernel.settings().frequency, 18000.0);
            // A rejected setting must leave the default frequency and no pending recompute.
            EXPECT_FALSE(kernel.state().recompute);
        }
    }
}

TEST(Filter, ShapeChangesCrossfadeOverTwentyMilliseconds) {
    FilterKernel kernel(rate, 256);
    ASSERT_TRUE(kernel.set_parameter(901, shape(Shape::high_pass).value));
    // 480 samples are 10 ms at 48000 Hz, half the 20 ms crossfade from low-pass. Low and high meet
    // at 0.5, and band stays 0 since both of its ends are 0.
    Stereo signal(480, 0.1f);
    testing::run(kernel, signal);
    EXPECT_NEAR(kernel.state().low.current(), 0.5f, 1e-4);
    EXPECT_NEAR(kernel.state().high.current(), 0.5f, 1e-4);
    EXPECT_EQ(kernel.state().band.current(), 0.0f);
    Stereo more(480, 0.1f);
    testing::run(kernel, more);
    EXPECT_TRUE(kernel.state().low.is_idle() && kernel.state().high.is_idle());
    EXPECT_EQ(kernel.state().high.current(), 1.0f);
    EXPECT_EQ(kernel.state().low.current(), 0.0f);
}

TEST(Filter, SweepsGlideInLogFrequencyWithPerSampleCoefficients) {
    FilterKernel kernel(rate, 256);
    ASSERT_TRUE(kernel.set_parameter(902, KernelValue::of_number(100)));
    kernel.reset();
    const double a1_at_100 = kernel.state().a1;
    ASSERT_TRUE(kernel.set_parameter(902, KernelValue::of_number(10000)));
    EXPECT_TRUE(kernel.state().recompute);
    EXPECT_EQ(kernel.state().a1, a1_at_100);  // nothing moves before the next sample

    Stereo signal(120, 0.0f);  // half of the 0.005 s glide
    testing::run(kernel, signal);
    // Half way in log2 between 100 and 10000 Hz is 1000 Hz, the geometric mean; a linear glide
    // would be at 5050.
    EXPECT_NEAR(std::exp2(kernel.state().log2_frequency.current()), 1000.0, 5.0);
    EXPECT_TRUE(kernel.state().recompute);
    const double a1_half_way = kernel.state().a1;

    // The second 120 samples finish the glide, so a1 must equal that of a kernel reset at 10000
    // Hz.
    testing::run(kernel, signal);
    EXPECT_FALSE(kernel.state().recompute);
    FilterKernel reference(rate, 256);
    ASSERT_TRUE(reference.set_parameter(902, KernelValue::of_number(10000)));
    reference.reset();
    EXPECT_DOUBLE_EQ(kernel.state().a1, reference.state().a1);
    // a1 = 1/(1 + g(g + k)) falls as the cut-off rises, because g = tan(π·fc/rate) grows.
    EXPECT_LT(reference.state().a1, a1_half_way);
    EXPECT_LT(a1_half_way, a1_at_100);
}

TEST(Filter, ResetAndTakeOver) {
    FilterKernel old_kernel(rate, 256);
    ASSERT_TRUE(old_kernel.set_parameter(902, KernelValue::of_number(500)));
    old_kernel.reset();
    // Different sines per channel give each channel its own non-zero memories.
    Stereo signal(testing::sine(200, rate, 300, 0.5), testing::sine(300, rate, 300, 0.5));
    testing::run(old_kernel, signal);
    const StateVariableFilter old_state = old_kernel.state();

    FilterKernel kernel(rate, 256);
    // The new kernel keeps its own settings, so its frequency target is the default 18000 Hz.
    // Memories, coefficients and the current frequency must come from the old kernel, with a glide
    // pending.
    ASSERT_TRUE(kernel.take_over(old_kernel));
    EXPECT_EQ(kernel.state().ic1, old_state.ic1);
    EXPECT_EQ(kernel.state().ic2, old_state.ic2);
    EXPECT_EQ(kernel.state().a1, old_state.a1);
    EXPECT_EQ(kernel.state().log2_frequency.current(), old_state.log2_frequency.current());
    EXPECT_FLOAT_EQ(kernel.state().log2_frequency.target(), std::log2(18000.0f));
    EXPECT_TRUE(kernel.state().recompute);

    // reset must clear the memories and the pending glide but keep the settings.
    kernel.reset();
    EXPECT_EQ(kernel.state().ic1, (std::array<double, 2>{}));
    EXPECT_FALSE(kernel.state().recompute);
    EXPECT_EQ(kernel.settings().frequency, 18000.0);
}

}  // namespace
}  // namespace morvalet::devices::filter
