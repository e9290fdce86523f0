/*
 * Tests DelayKernel only through set_parameter, reset, take_over, state() and the shared test
 * runner, with 48 kHz as the rate. The helper make applies numbered parameters and then resets, so
 * each test starts with its time reached and no crossfade running. From the tests' use, 801 takes
 * the time in seconds, 802 the feedback, 803 the mix and 805 the stereo toggle. The cases check
 * whole-sample delays, decaying feedback, the dry and wet ends of the mix, and how time changes
 * are queued and crossfaded. They also check stereo alternation, range checks, and what reset and
 * take_over carry over or clear.
 */
#include "devices/delay.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "devices/effect_signals_for_tests.hpp"

namespace morvalet::devices::delay {
namespace {

using testing::Stereo;

constexpr std::uint32_t rate = 48000;

// Each value must be accepted, or the test fails with the parameter number. The trailing reset
// settles the kernel, so state().current_delay already equals the set time, which the first test
// reads right after make.
DelayKernel make(std::initializer_list<std::pair<std::uint32_t, double>> settings,
                 bool stereo = false) {
    DelayKernel kernel(rate, 256);
    for (auto [number, value] : settings) {
        EXPECT_TRUE(kernel.set_parameter(number, KernelValue::of_number(value))) << number;
    }
    EXPECT_TRUE(kernel.set_parameter(805, KernelValue::of_toggle(stereo)));
    kernel.reset();
    return kernel;
}

TEST(Delay, NoteValuesAtTheTempoBecomeWholeSampleDelays) {
    // The plan sends a note value's length at the song's tempo in seconds:
    // a whole note is four beats.
    struct Case {
        const char* note;
        double whole_notes;
        double tempo;
        std::size_t samples;
    };
    const Case cases[] = {
        {"1-8-dotted", 3.0 / 16.0, 120.0, 18000},
        {"1-16-triplet", 1.0 / 24.0, 90.0, 5333},  // 5333.33…
        {"1-4-triplet", 1.0 / 6.0, 140.0, 13714},  // 13714.29…
        {"1-32", 1.0 / 32.0, 200.0, 1800},
        {"1-2", 1.0 / 2.0, 60.0, 96000},
    };
    for (const Case& c : cases) {
        // Whole notes times four gives beats, and 60 / tempo gives seconds per beat. For example,
        // 1-8-dotted at 120 is 0.1875 · 4 · 0.5 = 0.375 s, which is 18000 samples at 48 kHz.
        const double seconds = c.whole_notes * 4.0 * 60.0 / c.tempo;
        // With 802 at 0 and 803 at 1, the output holds only the first repeat, so any nonzero
        // sample other than the echo fails.
        DelayKernel kernel = make({{801, seconds}, {802, 0.0}, {803, 1.0}});
        EXPECT_EQ(kernel.state().current_delay, c.samples) << c.note;
        // Ten samples past the delay leave room for an echo of the impulse at index 3.
        Stereo signal(c.samples + 10, 0.0f);
        signal.left[3] = 1.0f;
        signal.right[3] = -0.5f;
        testing::run(kernel, signal, 512);
        for (std::size_t i = 0; i < signal.left.size(); ++i) {
            const bool echo = i == c.samples + 3;
            // Exact equality proves the echo lands on one whole sample with no interpolation
            // between neighbours. Each channel keeps its own value, since stereo is off.
            ASSERT_EQ(signal.left[i], echo ? 1.0f : 0.0f) << c.note << " " << i;
            ASSERT_EQ(signal.right[i], echo ? -0.5f : 0.0f) << c.note << " " << i;
        }
    }
}

double rms(std::span<const float> signal) {
    double sum = 0.0;
    // Sums in double so the squares of many small floats lose no precision.
    for (float x : signal) sum += double(x) * x;
    return std::sqrt(sum / static_cast<double>(signal.size()));
}

TEST(Delay, FullFeedbackRepeatsAlwaysDecay) {
    // 0.1 s at 48 kHz is 4800 samples, one window per repeat.
    const std::size_t d = rate / 10;
    DelayKernel kernel = make({{801, 0.1}, {802, 1.0}, {803, 1.0}});
    const std::size_t n = 3 * rate;
    Stereo signal(n, 0.0f);
    // The burst fills half of the first window: 2400 samples of 1 kHz at amplitude 0.5.
    const std::vector<float> burst = testing::sine(1000, rate, d / 2, 0.5);
    std::copy(burst.begin(), burst.end(), signal.left.begin());
    std::copy(burst.begin(), burst.end(), signal.right.begin());
    testing::run(kernel, signal);
    for (std::size_t i = 0; i < burst.size(); ++i) {
        ASSERT_EQ(signal.left[d + i], burst[i]) << i;  // the first repeat is the input untouched
    }
    // Each repeat passes the loop gain of 0.98 and two filters that pass
    // nothing above unity, so every repeat holds less than 0.98 of the
    // energy of the one before.
    double previous = rms(std::span<const float>(signal.left).subspan(d, d));
    // Window k covers [k·d, (k+1)·d), so three seconds give repeats up to 29, each compared with
    // the window before it.
    for (std::size_t repeat = 2; repeat < n / d; ++repeat) {
        const double level = rms(std::span<const float>(signal.left).subspan(repeat * d, d));
        ASSERT_LT(level, previous * 0.98) << repeat;
        previous = level;
    }
}

TEST(Delay, MixChoosesBetweenInputAndRepeats) {
    const std::vector<float> input = testing::sine(440, rate, 4000, 0.6);
    // Mix 0 leaves the default feedback in place; it cannot reach the output when nothing wet is
    // heard.
    DelayKernel dry = make({{803, 0.0}, {801, 0.01}});
    Stereo passed(input, input);
    testing::run(dry, passed);
    EXPECT_EQ(passed.left, input);
    EXPECT_EQ(passed.right, input);
    // The 0.6-amplitude sine still reaches the line, so the dry setting only mutes the repeats.
    EXPECT_GT(testing::peak(dry.state().left), 0.5);  // the line still fills

    DelayKernel wet = make({{803, 1.0}, {801, 0.01}, {802, 0.0}});
    Stereo repeated(input, input);
    testing::run(wet, repeated);
    for (std::size_t i = 0; i < input.size(); ++i) {
        // 0.01 s is 480 samples, so the first 480 wet samples are silence, then the input shifted
        // by 480.
        ASSERT_NEAR(repeated.left[i], i < 480 ? 0.0f : input[i - 480], 1e-7) << i;
    }
}

TEST(Delay, TimeChangesDuringACrossfadeAreQueued) {
    // make settles at 4800 samples, so the next time change is the first to start a crossfade.
    DelayKernel kernel = make({{801, 0.1}});
    const std::size_t length = 1440;  // 0.03 s
    auto time = [&](double seconds) {
        return kernel.set_parameter(801, KernelValue::of_number(seconds));
    };

    // The crossfade lasts 1440 samples, 0.03 s, from 4800 to the new 9600.
    ASSERT_TRUE(time(0.2));
    EXPECT_EQ(kernel.state().current_delay, 4800u);
    EXPECT_EQ(kernel.state().target_delay, 9600u);
    EXPECT_EQ(kernel.state().crossfade.remaining(), length);
    ASSERT_TRUE(time(0.3));
    EXPECT_EQ(kernel.state().pending, 14400u);
    ASSERT_TRUE(time(0.4));  // replaces the queued time
    EXPECT_EQ(kernel.state().pending, 19200u);
    // A time equal to the running target clears the queue instead of queueing a no-op.
    ASSERT_TRUE(time(0.2));  // back to the running target: nothing queued
    EXPECT_FALSE(kernel.state().pending.has_value());
    ASSERT_TRUE(time(0.4));

    Stereo signal(length - 1, 0.0f);
    testing::run(kernel, signal);
    // After 1439 of 1440 samples the read position has not switched yet; it switches on the last
    // sample.
    EXPECT_EQ(kernel.state().current_delay, 4800u);  // one sample to go
    Stereo one(1, 0.0f);
    testing::run(kernel, one);
    EXPECT_EQ(kernel.state().current_delay, 9600u);
    EXPECT_EQ(kernel.state().target_delay, 19200u);  // the queued time starts its own crossfade
    EXPECT_EQ(kernel.state().crossfade.remaining(), length);
    EXPECT_FALSE(kernel.state().pending.has_value());
    Stereo rest(length, 0.0f);
    testing::run(kernel, rest);
    EXPECT_EQ(kernel.state().current_delay, 19200u);
    EXPECT_TRUE(kernel.state().crossfade.is_idle());
    // A finished crossfade rests at 0, ready for the next change.
    EXPECT_EQ(kernel.state().crossfade.current(), 0.0f);
}

// While the time changes the output blends the two read positions; it
// never reads between samples, so nothing is resampled.
TEST(Delay, ACrossfadeBlendsTheOldAndNewRepeats) {
    DelayKernel kernel = make({{801, 0.01}, {802, 0.0}, {803, 1.0}});
    std::vector<float> ramp(3000);
    // Each input sample equals its index, so an output value minus the current index gives the age
    // of the sample being read.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i);
    Stereo first(std::vector<float>(ramp.begin(), ramp.begin() + 1000),
                 std::vector<float>(1000, 0.0f));
    testing::run(kernel, first);
    // The time changes from 480 to 720 samples after the first 1000 samples.
    ASSERT_TRUE(kernel.set_parameter(801, KernelValue::of_number(0.015)));
    Stereo second(std::vector<float>(ramp.begin() + 1000, ramp.end()),
                  std::vector<float>(2000, 0.0f));
    testing::run(kernel, second);
    // At sample 1000 + j the repeat is 480 samples old moving towards 720.
    for (std::size_t j = 0; j < 1440; j += 97) {
        // The ramp has already taken one step at the first output, so the weight at j is (j +
        // 1)/1440. At j = 0 the expected value is 1000 − 480 − 240/1440, about 519.83.
        const double c = (j + 1) / 1440.0;
        EXPECT_NEAR(second.left[j], 1000.0 + j - (480.0 + 240.0 * c), 0.05) << j;
    }
    // After the crossfade only the new position is read: 2999 − 720 = 2279.
    EXPECT_EQ(second.left[1999], 3000.0f - 1.0f - 720.0f);
}

TEST(Delay, StereoRepeatsAlternateSides) {
    const std::size_t d = 4800;
    // Stereo on, with feedback 0.5 so the second and third repeats are still measurable.
    DelayKernel kernel = make({{801, 0.1}, {802, 0.5}, {803, 1.0}}, true);
    Stereo signal(3 * d + 1000, 0.0f);
    const std::vector<float> burst = testing::sine(2000, rate, 1000, 0.8);
    // The burst goes to the right only, so the left input is zero and the mono sum is half the
    // right.
    std::copy(burst.begin(), burst.end(), signal.right.begin());
    testing::run(kernel, signal);
    for (std::size_t i = 0; i < burst.size(); ++i) {
        ASSERT_EQ(signal.left[d + i], burst[i] / 2) << i;  // the mono sum, on the left
        ASSERT_EQ(signal.right[d + i], 0.0f) << i;
        ASSERT_EQ(signal.left[2 * d + i], 0.0f) << i;
    }
    // The second repeat is on the right, and the third back on the left with a lower threshold,
    // since each pass loses level.
    EXPECT_GT(testing::peak(std::span<const float>(signal.right).subspan(2 * d, 1000)), 0.05);
    EXPECT_GT(testing::peak(std::span<const float>(signal.left).subspan(3 * d, 1000)), 0.01);
}

TEST(Delay, AcceptsOnlyItsRanges) {
    struct Case {
        std::uint32_t number;
        double value;
        bool accepted;
    };
    const Case cases[] = {
        {801, 0.0005, false}, {801, 0.001, true}, {801, 6.0, true},   {801, 6.0001, false},
        {801, -1.0, false},   {802, 1.0, true},   {802, 1.01, false}, {803, 0.0, true},
        {803, -0.01, false},  {804, 0.0, true},   {804, 1.0, true},   {804, 1.02, false},
        {806, 0.5, false},
    };
    for (const Case& c : cases) {
        DelayKernel kernel(rate, 64);
        EXPECT_EQ(kernel.set_parameter(c.number, KernelValue::of_number(c.value)), c.accepted)
            << c.number << " " << c.value;
        // A rejected value must leave the default time of 0.25 s and start no ramp.
        if (!c.accepted) {
            EXPECT_EQ(kernel.settings().time, 0.25);
            EXPECT_TRUE(kernel.state().crossfade.is_idle() && kernel.state().feedback.is_idle());
        }
    }
    // 805 takes only a toggle, so a number is refused.
    EXPECT_FALSE(DelayKernel(rate, 64).set_parameter(805, KernelValue::of_number(1.0)));

    DelayKernel kernel = make({{801, 6.0}});
    EXPECT_EQ(kernel.state().current_delay, 288000u);
    // The line holds one sample more than the longest delay of 6 s, 288000 samples.
    EXPECT_EQ(kernel.state().left.size(), 288001u);
    // The default tone 0.65f gives about 1000 · 16^0.65 ≈ 6062.87 Hz. It is compared exactly
    // because the tone is kept as a float.
    EXPECT_EQ(DelayKernel(rate, 64).settings().high_cut, 6062.865865263917);
    // 0.001 s is 48 samples, the shortest time accepted.
    EXPECT_EQ(make({{801, 0.001}}).state().current_delay, 48u);
}

TEST(Delay, ResetAndTakeOver) {
    auto ringing = [] {
        // 0.05 s is 2400 samples. An impulse at 0 and 1000 run samples leave its echo 1400 samples
        // ahead.
        DelayKernel old_kernel = make({{801, 0.05}, {803, 1.0}});
        Stereo signal(1000, 0.0f);
        signal.left[0] = 1.0f;
        testing::run(old_kernel, signal);
        return old_kernel;
    };

    // With the same time the echo of the old kernel's input rings on.
    DelayKernel old_kernel = ringing();
    DelayKernel same(rate, 256);
    ASSERT_TRUE(same.set_parameter(801, KernelValue::of_number(0.05)));
    ASSERT_TRUE(same.set_parameter(803, KernelValue::of_number(1.0)));
    // The same time means no crossfade: the old line and write position carry on.
    ASSERT_TRUE(same.take_over(old_kernel));
    EXPECT_TRUE(same.state().crossfade.is_idle());
    Stereo tail(2000, 0.0f);
    testing::run(same, tail);
    EXPECT_EQ(tail.left[1399], 0.0f);
    // The echo lands 1400 samples into the tail (1000 + 1400 = 2400), at full level, since the
    // first repeat is unfiltered.
    EXPECT_EQ(tail.left[1400], 1.0f);

    DelayKernel other_old = ringing();
    DelayKernel kernel(rate, 256);  // 0.25 s
    ASSERT_TRUE(kernel.take_over(other_old));
    // The new kernel starts reading at the old 2400 samples and crossfades to its own 12000 (0.25
    // s).
    EXPECT_EQ(kernel.state().current_delay, 2400u);
    EXPECT_EQ(kernel.state().target_delay, 12000u);  // a different time crossfades
    EXPECT_FALSE(kernel.state().crossfade.is_idle());
    // The mix also starts where the old kernel left it and ramps to this kernel's 0.25.
    EXPECT_EQ(kernel.state().mix.current(), 1.0f);
    EXPECT_FLOAT_EQ(kernel.state().mix.target(), 0.25f);
    EXPECT_EQ(kernel.state().write, 1000u);

    ASSERT_TRUE(kernel.set_parameter(801, KernelValue::of_number(0.1)));  // queued
    // Reset jumps straight to the latest time, 0.1 s or 4800 samples, drops the queue and zeroes
    // the line, write position and filter state.
    kernel.reset();
    EXPECT_EQ(kernel.state().current_delay, 4800u);
    EXPECT_EQ(kernel.state().target_delay, 4800u);
    EXPECT_FALSE(kernel.state().pending.has_value());
    EXPECT_TRUE(kernel.state().crossfade.is_idle());
    EXPECT_EQ(kernel.state().write, 0u);
    EXPECT_EQ(testing::peak(kernel.state().left), 0.0);
    EXPECT_EQ(kernel.state().low_pass[0], 0.0);
}

}  // namespace
}  // namespace morvalet::devices::delay
