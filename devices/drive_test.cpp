/*
 * Tests the drive kernel through its numbered parameters. make() sets the parameters and then
 * resets, and testing::run feeds stereo sines or constants through it. From the tests, 1001 is the
 * amount in dB, applied as input gain. 1002 is the shape choice, 1003 the tone (0 is an 800 Hz
 * one-pole low-pass and 1 leaves it open), 1004 the mix and 1005 the output level in dB. The
 * checks cover the curve and antiderivative pairs, the 32-sample latency, gain staging, the tone
 * filter, fold-back from the oversampler, DC removal, the shape crossfade, parameter ranges, reset
 * and take_over.
 */
#include "devices/drive.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "devices/effect_signals_for_tests.hpp"
#include "dsp/analysis/fft_plan.hpp"

namespace morvalet::devices::drive {
namespace {

using testing::Stereo;

// All tests run at 48 kHz, so the shape crossfade of 0.02 s is 960 frames.
constexpr std::uint32_t rate = 48000;
// Every shape; failure messages print each as its integer value.
constexpr Shape shapes[] = {Shape::soft, Shape::tape, Shape::tube, Shape::fuzz};

// Builds a kernel with a 256-frame maximum block and expects every setting to be accepted; a
// failure names the parameter number. It then resets, so the smoothed amount and the shape
// crossfade start at their targets instead of gliding from the defaults.
DriveKernel make(std::initializer_list<ParameterSetting> settings) {
    DriveKernel kernel(rate, 256);
    for (const ParameterSetting& s : settings) {
        EXPECT_TRUE(kernel.set_parameter(s.number, s.value)) << s.number;
    }
    kernel.reset();
    return kernel;
}

// A numeric setting; ParameterSetting takes the value first and the parameter number second.
ParameterSetting number(std::uint32_t n, double value) {
    return {KernelValue::of_number(value), n};
}
// A shape choice on parameter 1002, its index being the enum's underlying value.
ParameterSetting shape(Shape s) {
    return {KernelValue::of_choice(static_cast<std::uint32_t>(s)), 1002};
}

// Each antiderivative is differentiated with a central difference of step 1e-4 and must match its
// curve to 1e-6, at points from −6 to 30 on both sides of zero.
TEST(DriveCurves, EachAntiderivativeMatchesItsCurve) {
    for (Shape s : shapes) {
        const double step = 1e-4;
        for (double x : {-6.0, -1.6, -1.0, -0.3, 0.0, 0.2, 1.4, 1.5, 2.5, 30.0}) {
            const double slope =
                (antiderivative(s, x + step) - antiderivative(s, x - step)) / (2 * step);
            EXPECT_NEAR(slope, curve(s, x), 1e-6) << static_cast<int>(s) << " at " << x;
        }
        // Every curve passes through 0 with unit slope, so small signals pass
        // at their level.
        EXPECT_NEAR(curve(s, 0.0), 0.0, 1e-15);
        EXPECT_NEAR((curve(s, step) - curve(s, -step)) / (2 * step), 1.0, 1e-6);
    }
    // The antiderivatives' values at zero are pinned, not only their slopes: reset stores
    // antiderivative(shape, 0) as each channel's starting memory, as the last test checks.
    EXPECT_EQ(antiderivative(Shape::tape, 0.0), 1.0);
    EXPECT_NEAR(antiderivative(Shape::tube, 0.0), 0.06769889749042661, 1e-15);
    // The fuzz curve is exactly 1 at 1.5 and exactly −1 at −40.
    EXPECT_EQ(curve(Shape::fuzz, 1.5), 1.0);
    EXPECT_EQ(curve(Shape::fuzz, -40.0), -1.0);
}

// At 0 dB amount and an open tone, a 1 kHz sine at 0.01 stays where the curves are near-linear.
// The output must therefore be the input shifted by the reported 32-sample latency.
TEST(Drive, SmallSignalsComeOutDelayedByTheReportedLatency) {
    DriveKernel kernel = make({number(1001, 0.0), number(1003, 1.0)});
    EXPECT_EQ(kernel.latency(), 32);
    const std::size_t n = rate / 10;
    const double amplitude = 0.01;
    const std::vector<float> input = testing::sine(1000, rate, n, amplitude);
    Stereo signal(input, input);
    testing::run(kernel, signal, 100);
    double worst = 0.0;
    // Only the second half is compared, after the start-up transient; the error must stay under 2%
    // of the amplitude, that is below 2e-4.
    for (std::size_t i = n / 2; i < n; ++i)
        worst = std::max(worst, std::fabs(double(signal.left[i]) - input[i - 32]));
    EXPECT_LT(worst, 0.02 * amplitude);
    // Identical inputs on both sides must give bit-identical outputs.
    EXPECT_EQ(signal.left, signal.right);
}

// Amount adds gain before the curve and half of it is taken back after. At 24 dB the input gain is
// 10^(24/20) ≈ 15.85 and the output gain is level − 12 dB, so the small-signal gain is 12 dB plus
// the level: 12 and 17 dB here.
TEST(Drive, OutputGainMakesUpHalfTheAmount) {
    for (double level : {0.0, 5.0}) {
        DriveKernel kernel = make({number(1001, 24.0), number(1005, level), number(1003, 1.0)});
        EXPECT_NEAR(kernel.state().input_gain, std::pow(10.0, 24.0 / 20.0), 1e-9);
        EXPECT_NEAR(kernel.state().output_gain, std::pow(10.0, (level - 12.0) / 20.0), 1e-9);
        // Far below saturation the curve is linear: +12 dB and the level.
        const std::size_t n = rate / 10;
        // At 1e-4 the driven signal peaks near 1.6e-3, far from any saturation.
        Stereo signal(testing::sine(1000, rate, n, 1e-4), testing::sine(1000, rate, n, 1e-4));
        testing::run(kernel, signal);
        // Measured over the last 50 ms (rate / 20 frames) to skip the start.
        const double gain =
            testing::amplitude_at(std::span<const float>(signal.left).last(rate / 20), 1000, rate) /
            1e-4;
        EXPECT_NEAR(20 * std::log10(gain), 12.0 + level, 0.05);
    }
}

// Tone 0 sets the one-pole coefficient a = 1 − e^(−2π·800/48000) ≈ 0.0994. The expected response
// is a / (1 − (1 − a)z⁻¹), evaluated on the unit circle at 800 Hz.
TEST(Drive, ToneIsAOnePoleLowPassFrom800Hz) {
    DriveKernel kernel = make({number(1001, 0.0), number(1003, 0.0)});
    const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * 800.0 / rate);
    EXPECT_DOUBLE_EQ(kernel.state().tone_coefficient, a);
    const std::size_t n = rate / 5;
    Stereo signal(testing::sine(800, rate, n, 0.01), testing::sine(800, rate, n, 0.01));
    testing::run(kernel, signal);
    const std::complex<double> z = std::polar(1.0, 2.0 * std::numbers::pi * 800.0 / rate);
    // At 800 Hz that response is about √0.5, the −3 dB point, which the last check confirms within
    // 0.02.
    const double expected = std::abs(a / (1.0 - (1.0 - a) / z));
    EXPECT_NEAR(
        testing::amplitude_at(std::span<const float>(signal.left).last(rate / 10), 800, rate) /
            0.01,
        expected, 0.01);
    EXPECT_NEAR(expected, std::sqrt(0.5), 0.02);
    // A tone of 0.999 already gives a coefficient of exactly 1, the filter fully open.
    EXPECT_EQ(make({number(1003, 0.999)}).state().tone_coefficient, 1.0);
}

// A loud 50 Hz sine at 12 dB with the tone at 0 fills the filter memory. The tone is then bypassed
// for half a second and enabled again. The output afterwards must stay below 1e-6, so the filter
// must not restart from the loud value it held when bypassed.
TEST(Drive, TheToneFilterResumesFromTheSignalAfterBeingBypassed) {
    DriveKernel kernel = make({number(1001, 12.0), number(1003, 0.0), number(1004, 1.0)});
    Stereo loud(testing::sine(50, rate, rate / 10, 0.9), testing::sine(50, rate, rate / 10, 0.9));
    testing::run(kernel, loud);
    ASSERT_GT(std::fabs(kernel.state().tone[0]), 0.1);  // the filter holds the loud tone
    ASSERT_TRUE(kernel.set_parameter(1003, KernelValue::of_number(1.0)));
    Stereo quiet(rate / 2);
    testing::run(kernel, quiet);
    ASSERT_TRUE(kernel.set_parameter(1003, KernelValue::of_number(0.0)));
    Stereo after(2560);
    testing::run(kernel, after);
    for (std::size_t i = 0; i < after.left.size(); ++i) {
        ASSERT_LT(std::fabs(after.left[i]), 1e-6) << i;
        ASSERT_LT(std::fabs(after.right[i]), 1e-6) << i;
    }
}

// How far below the harmonics of a 9 kHz tone driven hard the rest of the
// spectrum under 19 kHz lies, in dB: what the oversampler lets fold back.
TEST(Drive, WhatFoldsBelowNineteenKilohertzStaysFarBelowTheHarmonics) {
    // In this 8192-point transform, 1536 × 48000 / 8192 is exactly 9000 Hz. top_bin is 19000 ×
    // 8192 / 48000 = 3242 after integer division, so the 18 kHz second harmonic (bin 3072) is
    // counted and components above 19 kHz are not.
    constexpr std::size_t size = 8192;
    constexpr std::size_t tone_bin = 1536;  // 9 kHz exactly, so the tone sits on a bin
    constexpr double tone = tone_bin * static_cast<double>(rate) / size;
    constexpr std::size_t top_bin = 19000 * size / rate;
    auto plan = analysis::plan_fft(size);
    ASSERT_TRUE(plan);
    for (Shape s : shapes) {
        DriveKernel kernel = make({number(1001, 24.0), shape(s), number(1003, 1.0), number(1004, 1.0)});
        // Four transform lengths of signal, of which only the last is analysed.
        const std::size_t n = 4 * size;
        Stereo signal(testing::sine(tone, rate, n, 0.5), testing::sine(tone, rate, n, 0.5));
        testing::run(kernel, signal);
        // A four-term Blackman-Harris window: its side lobes lie 92 dB down.
        const std::span<const float> settled = std::span<const float>(signal.left).last(size);
        for (std::size_t i = 0; i < size; ++i) {
            const double x = 2.0 * std::numbers::pi * static_cast<double>(i) / size;
            // Coefficients of the four-term Blackman-Harris window, periodic over the frame
            // length.
            const double w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
            plan->scratch()[i] = w * settled[i];
        }
        plan->execute();
        double harmonics = 0.0, rest = 0.0;
        // Bins within 6 of a nonzero multiple of 1536 count as harmonics. Bin 3070, for example,
        // rounds by (3070 + 768) / 1536 = 2 to 3072 and lies 2 away. Bins below 768 round to 0 and
        // never count. Folded components, such as the 36 kHz fourth harmonic landing at 12 kHz,
        // count as the rest.
        for (std::size_t bin = 8; bin < top_bin; ++bin) {  // above what the DC blocker leaves
            const double power = std::norm(plan->output()[bin]);
            const std::size_t nearest = (bin + tone_bin / 2) / tone_bin * tone_bin;
            const bool harmonic = nearest > 0 && (bin > nearest ? bin - nearest : nearest - bin) <= 6;
            (harmonic ? harmonics : rest) += power;
        }
        // The ratio of harmonic power to all remaining power below 19 kHz, in dB.
        const double below = 10.0 * std::log10(harmonics / rest);
        // First measured: 69, 66, 68 and 77 dB for the four shapes. Above
        // 19 kHz no such bound holds: the decimator's transition band is
        // centred on the base rate's Nyquist frequency.
        EXPECT_GT(below, 63.0) << static_cast<int>(s);
    }
}

// A constant ±0.5 held for one second through 18 dB of drive must be gone by the last sample, in
// both channels and for each shape.
TEST(Drive, ConstantInputDecaysToZero) {
    for (Shape s : shapes) {
        DriveKernel kernel = make({shape(s), number(1001, 18.0)});
        Stereo signal(rate, 0.5f);
        signal.right.assign(rate, -0.5f);
        testing::run(kernel, signal);
        EXPECT_LT(std::fabs(signal.left.back()), 1e-6) << static_cast<int>(s);
        EXPECT_LT(std::fabs(signal.right.back()), 1e-6) << static_cast<int>(s);
    }
}

// With mix 0 only the dry path is heard, even at 30 dB of fuzz. The first 32 samples are exact
// zeros, and the rest equal the input 32 frames earlier bit for bit.
TEST(Drive, MixZeroIsTheDrySignalDelayedByExactly32Samples) {
    DriveKernel kernel = make({number(1004, 0.0), number(1001, 30.0), shape(Shape::fuzz)});
    const std::vector<float> input = testing::sine(330, rate, 2000, 0.7);
    Stereo signal(input, input);
    testing::run(kernel, signal, 77);
    for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(signal.left[i], 0.0f);
    for (std::size_t i = 32; i < input.size(); ++i) ASSERT_EQ(signal.left[i], input[i - 32]) << i;
}

// The largest change between two successive output samples.
double largest_step(std::span<const float> y) {
    // Stays zero for spans of fewer than two samples.
    double step = 0.0;
    for (std::size_t i = 1; i < y.size(); ++i)
        step = std::max(step, std::fabs(double(y[i]) - y[i - 1]));
    return step;
}

// The largest jump within a steady 200 Hz sine, taken over the two shapes involved, sets the
// bound. The shape changes halfway, and the 2000 samples from 100 before the change cover the
// whole 960-frame crossfade. The join may exceed that bound by at most 5%.
TEST(Drive, ChangingTheShapeCrossfadesWithoutAStep) {
    const std::size_t half = rate / 10;
    auto steady_step = [&](Shape s) {
        DriveKernel kernel = make({number(1001, 12.0), number(1003, 1.0), shape(s)});
        Stereo signal(testing::sine(200, rate, 2 * half, 0.5),
                      testing::sine(200, rate, 2 * half, 0.5));
        testing::run(kernel, signal);
        return largest_step(std::span<const float>(signal.left).last(half));
    };
    const double steady = std::max(steady_step(Shape::soft), steady_step(Shape::tube));

    DriveKernel kernel = make({number(1001, 12.0), number(1003, 1.0)});
    Stereo first(testing::sine(200, rate, 2 * half, 0.5), testing::sine(200, rate, 2 * half, 0.5));
    // One sine split into two halves, so the second block continues the first with no phase jump.
    Stereo second = first;
    for (std::vector<float>* channel : {&first.left, &first.right}) channel->resize(half);
    second.left.erase(second.left.begin(), second.left.begin() + half);
    second.right.erase(second.right.begin(), second.right.begin() + half);
    testing::run(kernel, first);
    // The crossfade starts at the change itself, fading from the shape in use before it.
    ASSERT_TRUE(kernel.set_parameter(1002, KernelValue::of_choice(2)));
    EXPECT_EQ(kernel.state().crossfade.remaining(), 960u);  // 0.02 s
    EXPECT_EQ(kernel.state().previous_shape, Shape::soft);
    testing::run(kernel, second);
    // Within the 4800 frames of the second half, the 960-frame crossfade has finished.
    EXPECT_TRUE(kernel.state().crossfade.is_idle());

    std::vector<float> joined = first.left;
    joined.insert(joined.end(), second.left.begin(), second.left.end());
    EXPECT_LE(largest_step(std::span<const float>(joined).subspan(half - 100, 2000)),
              steady * 1.05);
}

// Each case uses a fresh kernel. A rejected setting must leave the defaults (6 dB amount, soft
// shape) and start no smoothing or crossfade. From the cases: amount runs from 0 to 48 dB, and a
// shape is taken only as a choice below 4. Tone is at most 1, mix at least 0, level from −24 dB to
// some value under 24.5 dB, and parameter 1006 does not exist.
TEST(Drive, AcceptsOnlyItsRanges) {
    struct Case {
        ParameterSetting setting;
        bool accepted;
    };
    const Case cases[] = {
        {number(1001, 48.0), true},
        {number(1001, 48.1), false},
        {number(1001, -0.01), false},
        {shape(Shape::fuzz), true},
        {{KernelValue::of_choice(4), 1002}, false},
        {number(1002, 1.0), false},
        {number(1003, 1.0), true},
        {number(1003, 1.01), false},
        {number(1004, 0.0), true},
        {number(1004, -0.1), false},
        {number(1005, -24.0), true},
        {number(1005, 24.5), false},
        {number(1006, 0.0), false},
    };
    for (const Case& c : cases) {
        DriveKernel kernel(rate, 64);
        EXPECT_EQ(kernel.set_parameter(c.setting.number, c.setting.value), c.accepted)
            << c.setting.number;
        if (!c.accepted) {
            EXPECT_EQ(kernel.settings().amount, 6.0f);
            EXPECT_EQ(kernel.settings().shape, Shape::soft);
            EXPECT_TRUE(kernel.state().amount.is_idle() && kernel.state().crossfade.is_idle());
        }
    }
}

// take_over keeps the new kernel's settings as targets but continues from the old kernel's state.
// The shape crossfades from tube, the amount glides from 20 down to 6 dB, and the oversampler
// history carries over.
TEST(Drive, ResetAndTakeOver) {
    DriveKernel old_kernel = make({shape(Shape::tube), number(1001, 20.0)});
    Stereo signal(testing::sine(100, rate, 1000, 0.5), testing::sine(100, rate, 1000, 0.5));
    testing::run(old_kernel, signal);

    DriveKernel kernel(rate, 256);  // soft, 6 dB
    ASSERT_TRUE(kernel.take_over(old_kernel));
    EXPECT_EQ(kernel.state().shape, Shape::soft);
    EXPECT_EQ(kernel.state().previous_shape, Shape::tube);
    EXPECT_FALSE(kernel.state().crossfade.is_idle());
    EXPECT_EQ(kernel.state().amount.current(), 20.0f);
    EXPECT_EQ(kernel.state().amount.target(), 6.0f);
    EXPECT_NE(kernel.state().channels[0].x_prev, 0.0);

    // A reset after a shape change skips both the crossfade and the glide. previous_shape becomes
    // the current shape and the amount jumps to 6 dB, whose half make-up gives −3 dB output gain
    // at level 0. Each channel's memory restarts from the antiderivative at zero.
    ASSERT_TRUE(kernel.set_parameter(1002, KernelValue::of_choice(2)));
    kernel.reset();
    EXPECT_EQ(kernel.state().previous_shape, Shape::tube);
    EXPECT_TRUE(kernel.state().crossfade.is_idle());
    EXPECT_EQ(kernel.state().amount.current(), 6.0f);
    EXPECT_NEAR(kernel.state().output_gain, std::pow(10.0, -3.0 / 20.0), 1e-12);
    for (const Oversampler& channel : kernel.state().channels) {
        EXPECT_EQ(channel.x_prev, 0.0);
        EXPECT_EQ(channel.blocked_prev, 0.0);
        EXPECT_EQ(channel.stored, antiderivative(Shape::tube, 0.0));
        EXPECT_EQ(channel.stored_previous, channel.stored);
    }
    // Sixty-four frames of zeros must come out as exact zeros, so nothing of the old signal
    // survived the reset.
    Stereo silent(64, 0.0f);
    testing::run(kernel, silent);
    EXPECT_EQ(silent.left, std::vector<float>(64, 0.0f));  // nothing left of the old signal
}

}  // namespace
}  // namespace morvalet::devices::drive
