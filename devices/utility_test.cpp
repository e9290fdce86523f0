/*
 * Checks the stereo utility kernel through its parameter numbers: set_parameter takes each
 * setting, reset settles the glides or take_over inherits them, and testing::run pushes a Stereo
 * block through process. The cases cover exact pass-through at defaults, the single gain, pan,
 * width, mono and phase matrix, the accepted ranges, the mono-below side high-pass, the 10 ms
 * glide and handing state from one kernel to another.
 */
#include "devices/utility.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "devices/effect_signals_for_tests.hpp"

namespace morvalet::devices::utility {
namespace {

using testing::Stereo;

constexpr std::uint32_t rate = 48000;

TEST(Utility, DefaultsLeaveTheBlockUntouched) {
    UtilityKernel kernel(rate, 64);
    Stereo signal(testing::sine(440, rate, 64), testing::sine(550, rate, 64, 0.5));
    // The NaN and the infinity make this a bit-exact check. If the defaults still multiplied by
    // the identity matrix, the zero cross term times the infinity in right[5] would give NaN in
    // left[5].
    signal.left[3] = std::numeric_limits<float>::quiet_NaN();
    signal.right[5] = std::numeric_limits<float>::infinity();
    const Stereo before = signal;
    testing::run(kernel, signal);
    EXPECT_EQ(std::memcmp(signal.left.data(), before.left.data(), 64 * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(signal.right.data(), before.right.data(), 64 * sizeof(float)), 0);
}

TEST(Utility, GainPanWidthMonoAndPhaseFoldIntoOneMatrix) {
    // A constant left of 0.5 and right of −0.25 give a mid of 0.125 and a side of 0.375, so each
    // expected sample can be worked out by hand.
    const double l = 0.5;
    const double r = -0.25;
    const double six_db = std::pow(10.0, 6.0 / 20.0);
    // Pan maps to the angle (pan + 1)·π/4, and √2 scaling keeps the centre at unity. Pan 0.5 gives
    // 3π/8, so the left gain is about 1.414·0.383 ≈ 0.541 and the right gain about 1.414·0.924 ≈
    // 1.307.
    const double half_way = 1.5 * std::numbers::pi / 4.0;  // pan 0.5
    struct Case {
        const char* name;
        std::vector<ParameterSetting> settings;
        double left, right;
    };
    // Width 2 doubles the side, so left = mid + 2·side = 1.5l − 0.5r = 0.875. Mono overrides even
    // a width of 1.4, and phase with mono turns both channels to −0.125.
    const Case cases[] = {
        {"gain +6 dB", {{KernelValue::of_number(6.0), 1301}}, l * six_db, r * six_db},
        {"pan left", {{KernelValue::of_number(-1.0), 1302}}, std::numbers::sqrt2 * l, 0.0},
        {"pan right", {{KernelValue::of_number(1.0), 1302}}, 0.0, std::numbers::sqrt2 * r},
        {"pan 0.5",
         {{KernelValue::of_number(0.5), 1302}},
         std::numbers::sqrt2 * std::cos(half_way) * l,
         std::numbers::sqrt2 * std::sin(half_way) * r},
        {"width 0", {{KernelValue::of_number(0.0), 1303}}, (l + r) / 2, (l + r) / 2},
        {"mono overrides width, with gain",
         {{KernelValue::of_number(1.4), 1303},
          {KernelValue::of_toggle(true), 1304},
          {KernelValue::of_number(-6.0), 1301}},
         (l + r) / 2 / six_db,
         (l + r) / 2 / six_db},
        {"width 2", {{KernelValue::of_number(2.0), 1303}}, 1.5 * l - 0.5 * r, 1.5 * r - 0.5 * l},
        {"phase", {{KernelValue::of_toggle(true), 1305}}, -l, -r},
        {"phase with mono",
         {{KernelValue::of_toggle(true), 1305}, {KernelValue::of_toggle(true), 1304}},
         -(l + r) / 2,
         -(l + r) / 2},
    };
    for (const Case& c : cases) {
        UtilityKernel kernel(rate, 64);
        for (const ParameterSetting& s : c.settings)
            ASSERT_TRUE(kernel.set_parameter(s.number, s.value)) << c.name;
        kernel.reset();  // settles the glide
        Stereo signal(std::vector<float>(8, static_cast<float>(l)),
                      std::vector<float>(8, static_cast<float>(r)));
        testing::run(kernel, signal);
        EXPECT_NEAR(signal.left[7], c.left, 1e-6) << c.name;
        EXPECT_NEAR(signal.right[7], c.right, 1e-6) << c.name;
    }
}

TEST(Utility, AcceptsOnlyItsRanges) {
    struct Case {
        std::uint32_t number;
        KernelValue value;
        bool accepted;
    };
    // Each range is probed just inside and just outside its ends. A toggle parameter refuses a
    // number or a choice, and 1307 is refused outright.
    const Case cases[] = {
        {1301, KernelValue::of_number(-80.0), true},
        {1301, KernelValue::of_number(-80.5), false},
        {1301, KernelValue::of_number(24.0), true},
        {1301, KernelValue::of_number(24.01), false},
        {1302, KernelValue::of_number(-1.0), true},
        {1302, KernelValue::of_number(1.001), false},
        {1303, KernelValue::of_number(2.0000001), true},  // 2 once narrowed to 32 bits
        {1303, KernelValue::of_number(2.001), false},
        {1303, KernelValue::of_number(-0.001), false},
        {1304, KernelValue::of_toggle(true), true},
        {1304, KernelValue::of_number(1.0), false},
        {1305, KernelValue::of_choice(1), false},
        {1306, KernelValue::of_number(20.0), true},  // off
        {1306, KernelValue::of_number(19.99), false},
        {1306, KernelValue::of_number(500.0), true},
        {1306, KernelValue::of_number(500.01), false},
        {1306, KernelValue::of_number(std::numeric_limits<double>::infinity()), false},
        {1307, KernelValue::of_number(0.0), false},
    };
    for (const Case& c : cases) {
        UtilityKernel kernel(rate, 64);
        EXPECT_EQ(kernel.set_parameter(c.number, c.value), c.accepted)
            << c.number << " " << c.value.number;
        // A refused value starts no glide on either the matrix or the mono-below amount.
        if (!c.accepted) {
            EXPECT_TRUE(kernel.state().ll.is_idle() && kernel.state().amount.is_idle());
        }
    }
    UtilityKernel kernel(rate, 64);
    // 120 Hz is stored as given, while 20, the lowest value, clears mono_below instead.
    ASSERT_TRUE(kernel.set_parameter(1306, KernelValue::of_number(120.0)));
    EXPECT_EQ(kernel.settings().mono_below, 120.0);
    ASSERT_TRUE(kernel.set_parameter(1306, KernelValue::of_number(20.0)));
    EXPECT_FALSE(kernel.settings().mono_below.has_value());
}

// The side signal is high-passed by a one-pole filter at the frequency; the
// mid signal passes bit for bit.
TEST(Utility, MonoBelowHighPassesOnlyTheSide) {
    // The one-pole low-pass coefficient at the corner: at 120 Hz and 48 kHz it is about 0.0156.
    const double corner = 120.0;
    const double c = 1.0 - std::exp(-2.0 * std::numbers::pi * corner / rate);
    for (double frequency : {50.0, 1000.0}) {
        UtilityKernel kernel(rate, 256);
        ASSERT_TRUE(kernel.set_parameter(1306, KernelValue::of_number(corner)));
        // This is 24000 samples of sine. With left = s and right = −s the input is pure side, so
        // any mid in the output comes from the kernel.
        const std::size_t n = rate / 2;
        std::vector<float> side = testing::sine(frequency, rate, n, 0.5);
        std::vector<float> negated(n);
        for (std::size_t i = 0; i < n; ++i) negated[i] = -side[i];
        Stereo signal(side, negated);
        testing::run(kernel, signal);

        std::vector<float> out_side(n);
        for (std::size_t i = 0; i < n; ++i) out_side[i] = (signal.left[i] - signal.right[i]) / 2;
        // The last 0.2 s, long after the glide and the filter settled.
        const std::span<const float> settled = std::span<const float>(out_side).last(rate / 5);
        const std::complex<double> z = std::polar(1.0, 2.0 * std::numbers::pi * frequency / rate);
        // The expected gain is |1 − c/(1 − (1 − c)z⁻¹)|, the side minus its low-passed part, taken
        // on the unit circle at the test frequency.
        const double expected = std::abs(1.0 - c / (1.0 - (1.0 - c) / z));
        EXPECT_NEAR(testing::amplitude_at(settled, frequency, rate) / 0.5, expected, 2e-3)
            << frequency;
        // About −8.3 dB at 50 Hz and nearly nothing at 1 kHz, as a first-order
        // high-pass at 120 Hz gives.
        EXPECT_NEAR(expected, frequency == 50.0 ? 0.385 : 0.993, 0.01);
        EXPECT_NEAR(signal.left[n - 1] + signal.right[n - 1], 0.0, 1e-6);  // no mid appeared

        // Equal channels carry no side, so the output must equal the input exactly.
        UtilityKernel mid_kernel(rate, 256);
        ASSERT_TRUE(mid_kernel.set_parameter(1306, KernelValue::of_number(corner)));
        Stereo mid(side, side);
        testing::run(mid_kernel, mid);
        EXPECT_EQ(mid.left, side);
        EXPECT_EQ(mid.right, side);
    }
}

// −80 dB is a gain of 10⁻⁴, and 10 ms at 48 kHz is 480 samples. Samples 1 to 479 must fall
// strictly, and sample 479 must already sit at the floor.
TEST(Utility, ChangesGlideOverTenMilliseconds) {
    UtilityKernel kernel(rate, 1024);
    ASSERT_TRUE(kernel.set_parameter(1301, KernelValue::of_number(-80.0)));
    Stereo signal(1000, 1.0f);
    testing::run(kernel, signal, 1000);
    const float floor = static_cast<float>(std::pow(10.0, -4.0));
    EXPECT_GT(signal.left[0], 0.99f);
    for (std::size_t i = 1; i < 480; ++i) EXPECT_LT(signal.left[i], signal.left[i - 1]) << i;
    EXPECT_NEAR(signal.left[479], floor, 1e-9);
    EXPECT_EQ(signal.left[999], signal.left[479]);
    EXPECT_EQ(signal.left, signal.right);
}

TEST(Utility, TakeOverGlidesFromTheReplacedKernelsMatrix) {
    UtilityKernel old_kernel(rate, 64);
    // Pan −1 makes ll equal √2, and mono below at 200 Hz switches amount on. reset settles both,
    // so they become the old kernel's current values.
    ASSERT_TRUE(old_kernel.set_parameter(1302, KernelValue::of_number(-1.0)));
    ASSERT_TRUE(old_kernel.set_parameter(1306, KernelValue::of_number(200.0)));
    old_kernel.reset();
    Stereo signal(64, 0.25f);
    signal.right.assign(64, -0.25f);
    testing::run(old_kernel, signal);
    // The side low-pass has filtered a block of pure side, so its state is non-zero and can be
    // followed into the new kernel.
    const double old_side = old_kernel.state().side;
    ASSERT_NE(old_side, 0.0);

    UtilityKernel kernel(rate, 64);
    // The fresh kernel has default settings. It glides ll from the old √2 to 1 over 480 samples
    // and amount from 1 to 0, and it inherits the side state unchanged.
    ASSERT_TRUE(kernel.take_over(old_kernel));
    EXPECT_FLOAT_EQ(kernel.state().ll.current(), static_cast<float>(std::numbers::sqrt2));
    EXPECT_EQ(kernel.state().ll.target(), 1.0f);
    EXPECT_EQ(kernel.state().ll.remaining(), 480u);
    EXPECT_EQ(kernel.state().amount.current(), 1.0f);
    EXPECT_EQ(kernel.state().amount.target(), 0.0f);
    EXPECT_EQ(kernel.state().side, old_side);
    EXPECT_EQ(kernel.settings().pan, 0.0f);

    // reset drops the inherited motion: the side state clears and ll jumps to its target.
    kernel.reset();
    EXPECT_EQ(kernel.state().side, 0.0);
    EXPECT_EQ(kernel.state().ll.current(), 1.0f);
}

}  // namespace
}  // namespace morvalet::devices::utility
