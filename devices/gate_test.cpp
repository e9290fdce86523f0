/*
 * Checks the gate kernel by running steady stereo blocks through it at 48 kHz and reading its
 * envelope, the gain in dB with 0 fully open, from state() and meter(). The cases cover holding
 * open and then closing, opening at the attack rate, a zero range, following a sidechain, the
 * values each parameter number accepts, and reset, take-over and the blueprint. Parameters 1102 to
 * 1105 are used as attack, hold, release and range, in seconds and dB.
 */
#include "devices/gate.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "devices/sidechain_for_tests.hpp"

namespace morvalet::devices::gate {
namespace {

using testing::Stereo;

// Every time in seconds times this rate gives a length in frames; for example, a 0.5 s hold gives
// 24000.
constexpr std::uint32_t rate = 48000;

void set(GateKernel& kernel, std::uint32_t number, double value) {
    ASSERT_TRUE(kernel.set_parameter(number, KernelValue::of_number(value)))
        << number << " " << value;
}

// Loud for a while, then quiet: the gate stays open for the hold time, then
// closes at the release rate towards max(over · 99, floor).
TEST(Gate, HoldsOpenThenClosesAtTheReleaseRate) {
    struct Case {
        double hold, release, quiet_db, floor_db;
    };
    const Case cases[] = {
        {0.05, 0.15, -60.0, -80.0},  // over −20: the floor wins
        {0.0, 0.05, -40.5, -80.0},   // over −0.5: 49.5 dB down
        {0.2, 0.5, -70.0, -12.0},    // range 12
    };
    for (const Case& c : cases) {
        GateKernel kernel(rate, 256);
        set(kernel, 1103, c.hold);
        set(kernel, 1104, c.release);
        set(kernel, 1105, -c.floor_db);
        Stereo loud(4800, 0.1f);
        testing::run(kernel, loud);
        ASSERT_EQ(kernel.state().envelope, 0.0);

        // The hold is rounded to frames (0.05 s gives 2400) and the release is truncated (0.15 s
        // gives 7200), so the tail lasts exactly the hold plus one release time.
        const auto hold = static_cast<std::size_t>(std::lround(c.hold * rate));
        const auto release = static_cast<std::size_t>(c.release * rate);
        const float quiet = testing::amplitude_of_db(c.quiet_db);
        Stereo tail(hold + release, quiet);
        testing::run(kernel, tail);
        for (std::size_t i = 0; i < hold; ++i) ASSERT_EQ(tail.left[i], quiet) << i;
        EXPECT_LT(tail.left[hold], quiet);
        // The gate closes towards the tail's dB above −40, times 99, but no lower than the floor.
        // A −40.5 dB tail is 0.5 over and gives −49.5, while −60 gives −1980, so the −80 floor
        // wins.
        const double closed = std::max((testing::to_db(quiet) + 40.0) * 99.0, c.floor_db);
        // After one release time the envelope has covered 1 − e⁻¹ of the way, about −50.6 dB in
        // the first case and −31.3 in the second.
        EXPECT_NEAR(kernel.state().envelope, closed * (1.0 - std::exp(-1.0)), 0.05) << c.hold;
        EXPECT_NEAR(testing::to_db(tail.left.back() / quiet), kernel.state().envelope, 0.01);
        EXPECT_NEAR(*kernel.meter(), kernel.state().envelope, 1e-3);
    }
}

TEST(Gate, OpensAtTheAttackRate) {
    GateKernel kernel(rate, 256);
    set(kernel, 1102, 0.005);
    Stereo silence(3 * rate, 0.0f);
    testing::run(kernel, silence);
    ASSERT_NEAR(kernel.state().envelope, -80.0, 1e-6);
    // 240 frames is exactly one 5 ms attack time, so the envelope rises to −80·e⁻¹, about −29.4
    // dB.
    Stereo loud(240, 0.5f);
    testing::run(kernel, loud);
    EXPECT_NEAR(kernel.state().envelope, -80.0 * std::exp(-1.0), 0.05);
}

TEST(Gate, RangeZeroNeverAttenuates) {
    GateKernel kernel(rate, 256);
    set(kernel, 1105, 0.0);
    // A one-second 100 Hz sine at 1e-4 lies far below −40 dB, yet with no range it must come out
    // bit for bit unchanged.
    Stereo signal(testing::sine(100, rate, rate, 1e-4), testing::sine(100, rate, rate, 1e-4));
    const Stereo before = signal;
    testing::run(kernel, signal);
    EXPECT_EQ(signal.left, before.left);
    EXPECT_EQ(*kernel.meter(), 0.0f);
}

TEST(Gate, FollowsTheSidechain) {
    GateKernel kernel(rate, 256);
    Stereo quiet(rate / 2, 0.001f);
    const Stereo loud_side(rate / 2, 0.5f);
    testing::run_with_sidechain(kernel, quiet, loud_side);
    EXPECT_EQ(quiet.left.back(), 0.001f);  // kept open by the other track

    // With a silent sidechain, three seconds of loud main signal still ends at the −80 dB floor,
    // so detection comes from the sidechain alone.
    Stereo loud(3 * rate, 0.5f);
    const Stereo silent_side(3 * rate, 0.0f);
    testing::run_with_sidechain(kernel, loud, silent_side);
    EXPECT_NEAR(testing::to_db(loud.left.back() / 0.5), -80.0, 0.1);  // shut by it

    // Without a sidechain a non-finite sample of an open gate becomes 0.
    GateKernel open(rate, 16);
    Stereo odd(16, 0.5f);
    odd.left[4] = std::numeric_limits<float>::infinity();
    testing::run(open, odd);
    EXPECT_EQ(odd.left[4], 0.0f);
    EXPECT_EQ(odd.right[4], 0.5f);
}

TEST(Gate, AcceptsOnlyItsRanges) {
    struct Case {
        std::uint32_t number;
        double value;
        bool accepted;
    };
    // Each case uses a fresh kernel. Hold accepts its 2.0 bound but not 2.01, release refuses
    // 0.004, range spans 0 to 80, 1106 is not the gate's number, and NaN is refused.
    const Case cases[] = {
        {1101, -80.0, true}, {1101, 0.5, false},
        {1102, 2e-5, true},  {1102, 0.6, false},
        {1103, 0.0, true},   {1103, 2.0, true},
        {1103, 2.01, false}, {1104, 0.004, false},
        {1104, 5.0, true},   {1105, 80.0, true},
        {1105, 81.0, false}, {1105, -1.0, false},
        {1106, 0.0, false},  {1101, std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        GateKernel kernel(rate, 64);
        EXPECT_EQ(kernel.set_parameter(c.number, KernelValue::of_number(c.value)), c.accepted)
            << c.number << " " << c.value;
    }
    GateKernel kernel(rate, 64);
    EXPECT_FALSE(kernel.set_parameter(1103, KernelValue::of_toggle(true)));
    set(kernel, 1103, 0.5);
    // Hold is stored in frames: 0.5 s at 48 kHz gives 24000. A range of 30 becomes a floor of −30.
    EXPECT_EQ(kernel.state().hold_length, 24000u);
    set(kernel, 1105, 30.0);
    EXPECT_EQ(kernel.settings().floor, -30.0f);
}

TEST(Gate, ResetAndTakeOver) {
    GateKernel old_kernel(rate, 256);
    Stereo silence(4800, 0.0f);
    testing::run(old_kernel, silence);
    const double envelope = old_kernel.state().envelope;
    ASSERT_LT(envelope, -10.0);

    GateKernel kernel(rate, 256);
    set(kernel, 1103, 1.0);
    // The envelope comes across from the old kernel, but the hold length comes from the new
    // kernel's own 1 s setting, 48000 frames.
    ASSERT_TRUE(kernel.take_over(old_kernel));
    EXPECT_EQ(kernel.state().envelope, envelope);
    EXPECT_EQ(kernel.state().hold_length, 48000u);  // its own setting
    kernel.reset();
    EXPECT_EQ(kernel.state().envelope, 0.0);
    EXPECT_EQ(*kernel.meter(), 0.0f);

    const SharedBlueprint blueprint = make_effect_blueprint<GateKernel>();
    EXPECT_EQ(debug_text(*blueprint), "devices::gate::GateKernel");
    EXPECT_TRUE(kernel.take_over(*blueprint->build(rate, 16)));
}

}  // namespace
}  // namespace morvalet::devices::gate
