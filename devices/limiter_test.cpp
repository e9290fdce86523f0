#include "devices/limiter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "devices/sidechain_for_tests.hpp"
#include "dsp/analysis/true_peak.hpp"

namespace morvalet::devices::limiter {
namespace {

using testing::Stereo;

constexpr std::uint32_t rate = 48000;
constexpr double default_ceiling = 0.8912509381337456;  // −1 dB

void set(LimiterKernel& kernel, std::uint32_t number, double value) {
    ASSERT_TRUE(kernel.set_parameter(number, KernelValue::of_number(value)))
        << number << " " << value;
}

// The true peak of a signal, judged by a detector of its own. No silence is
// pushed after the end: cutting a signal off is a step of its own, whose
// overshoot belongs to no output of the limiter.
double true_peak(const std::vector<float>& signal) {
    dsp::TruePeakDetector detector;
    double largest = 0.0;
    for (float x : signal) largest = std::max(largest, detector.push(x));
    return largest;
}

TEST(Limiter, LatencyIsTheLookAheadPlusTheDetectorDelay) {
    struct Case {
        std::uint32_t rate;
        std::int64_t latency;
    };
    for (const Case c :
         {Case{44100, 232}, Case{48000, 251}, Case{96000, 491}, Case{200, 13}, Case{0, 13}}) {
        EXPECT_EQ(LimiterKernel(c.rate, 64).latency(), c.latency) << c.rate;
    }
    EXPECT_EQ(look_ahead(std::numeric_limits<double>::quiet_NaN()), 2u);
    EXPECT_EQ(look_ahead(std::numeric_limits<double>::infinity()), 2u);
}

TEST(Limiter, QuietInputPassesDelayedAndUnchanged) {
    LimiterKernel kernel(rate, 256);
    const std::size_t latency = static_cast<std::size_t>(kernel.latency());
    const std::vector<float> input = testing::sine(997, rate, 4096, 0.5);
    Stereo signal(input, input);
    for (std::size_t i = 0; i < 4096; i += 2) signal.right[i] = -signal.right[i];
    const std::vector<float> right = signal.right;
    testing::run(kernel, signal, 100);
    for (std::size_t i = 0; i < latency; ++i) ASSERT_EQ(signal.left[i], 0.0f) << i;
    for (std::size_t i = latency; i < 4096; ++i) {
        ASSERT_EQ(signal.left[i], input[i - latency]) << i;
        ASSERT_EQ(signal.right[i], right[i - latency]) << i;
    }
    EXPECT_EQ(*kernel.meter(), 0.0f);
}

// One full-scale sample: the gain fades linearly over the look-ahead before
// it, holds it at the ceiling, and recovers with the release time after.
TEST(Limiter, SingleFullScaleSampleIsHeldBelowTheCeiling) {
    LimiterKernel kernel(rate, 512);
    const std::size_t latency = static_cast<std::size_t>(kernel.latency());
    const std::size_t ahead = kernel.state().look_ahead;
    const std::size_t at = 1000;
    const float level = 0.01f;
    Stereo signal(rate / 2, level);
    signal.left[at] = 1.0f;
    testing::run(kernel, signal, 512);

    EXPECT_LE(true_peak(signal.left), default_ceiling * (1.0 + 1e-9));
    const std::size_t out = at + latency;
    EXPECT_LE(signal.left[out], default_ceiling);
    EXPECT_GT(signal.left[out], 0.85 * default_ceiling);
    // Untouched well before the fade, then falling step by step in equal
    // steps.
    EXPECT_EQ(signal.right[out - ahead - 20], level);
    const std::size_t fade_end = out - 10;
    const std::size_t fade_start = fade_end - ahead / 2;
    const double step = signal.right[fade_start + 1] - signal.right[fade_start];
    ASSERT_LT(step, 0.0);
    for (std::size_t i = fade_start; i < fade_end; ++i) {
        EXPECT_NEAR(signal.right[i + 1] - signal.right[i], step, 1e-7) << i;
    }
    // Recovery: the remaining reduction shrinks by 1/e per release time (0.1 s).
    const std::size_t recovered = out + ahead + 20 + 4800;
    const double lost = 1.0 - signal.right[recovered - 4800] / level;
    const double still_lost = 1.0 - signal.right[recovered] / level;
    EXPECT_NEAR(still_lost / lost, std::exp(-1.0), 0.02);
}

TEST(Limiter, CeilingIsNeverExceededInTruePeak) {
    struct Case {
        const char* name;
        std::uint32_t rate;
        double ceiling_db, gain_db, release;
    };
    const Case cases[] = {
        {"default", 48000, -1.0, 0.0, 0.1},  {"loud", 48000, -1.0, 24.0, 0.1},
        {"deep", 44100, -12.0, 12.0, 0.01},  {"zero", 96000, 0.0, 36.0, 2.0},
        {"lowest", 48000, -24.0, 6.0, 0.05},
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    for (const Case& c : cases) {
        LimiterKernel kernel(c.rate, 256);
        set(kernel, 701, c.gain_db);
        set(kernel, 702, c.ceiling_db);
        set(kernel, 703, c.release);
        kernel.reset();
        // Sines near a quarter and a half of the rate (peaks between
        // samples), bursts of noise and a full-scale square.
        const std::size_t n = c.rate / 2;
        Stereo signal(testing::sine(c.rate / 4.0 - 13.0, c.rate, n, 0.9),
                      testing::sine(c.rate / 2.0 - 701.0, c.rate, n, 0.7));
        for (std::size_t i = n / 4; i < n / 2; ++i) signal.left[i] = noise(random);
        for (std::size_t i = n / 2; i < 3 * n / 4; ++i)
            signal.right[i] = (i / 37) % 2 ? 1.0f : -1.0f;
        testing::run(kernel, signal, 256);
        // The gain moves while the judge's interpolation window spans it, so
        // a·x between samples is not exactly a times x between samples: the
        // judge may read up to a few thousandths of a dB above the ceiling.
        const double ceiling = std::pow(10.0, (c.ceiling_db + 0.005) / 20.0);
        EXPECT_LE(true_peak(signal.left), ceiling) << c.name;
        EXPECT_LE(true_peak(signal.right), ceiling) << c.name;
        EXPECT_LT(*kernel.meter(), -1.0f) << c.name;
    }
}

TEST(Limiter, GainGlidesOverTwentyMilliseconds) {
    LimiterKernel kernel(rate, 4096);
    set(kernel, 701, 12.0);
    const std::size_t latency = static_cast<std::size_t>(kernel.latency());
    Stereo signal(4096, 0.01f);
    testing::run(kernel, signal, 4096);
    const auto gain_db = [&](std::size_t i) {
        return testing::to_db(signal.left[i + latency] / 0.01);
    };
    EXPECT_NEAR(gain_db(0), 12.0 / 960.0, 1e-3);
    EXPECT_NEAR(gain_db(479), 6.0, 1e-3);
    EXPECT_NEAR(gain_db(959), 12.0, 1e-4);
    EXPECT_NEAR(gain_db(3000), 12.0, 1e-4);
    EXPECT_EQ(*kernel.meter(), 0.0f);
}

TEST(Limiter, AcceptsOnlyItsRanges) {
    struct Case {
        std::uint32_t number;
        double value;
        bool accepted;
    };
    const Case cases[] = {
        {701, 0.0, true},    {701, 36.0, true},
        {701, -0.1, false},  {701, 36.5, false},
        {702, -24.0, true},  {702, 0.0, true},
        {702, 0.1, false},   {702, -25.0, false},
        {703, 0.01, true},   {703, 2.0, true},
        {703, 0.009, false}, {703, 2.1, false},
        {704, 0.0, false},   {703, std::numeric_limits<double>::infinity(), false},
    };
    for (const Case& c : cases) {
        LimiterKernel kernel(rate, 64);
        EXPECT_EQ(kernel.set_parameter(c.number, KernelValue::of_number(c.value)), c.accepted)
            << c.number << " " << c.value;
        if (!c.accepted) {
            EXPECT_TRUE(kernel.state().gain_db.is_idle());
        }
    }
    LimiterKernel kernel(rate, 64);
    EXPECT_FALSE(kernel.set_parameter(702, KernelValue::of_toggle(true)));
    EXPECT_DOUBLE_EQ(kernel.state().ceiling, default_ceiling);
}

TEST(Limiter, TakeOverContinuesTheDelayAndResetSilences) {
    LimiterKernel old_kernel(rate, 256);
    Stereo first(testing::sine(100, rate, 256, 0.5), testing::sine(100, rate, 256, 0.5));
    testing::run(old_kernel, first);

    LimiterKernel kernel(rate, 256);
    set(kernel, 701, 6.0);
    ASSERT_TRUE(kernel.take_over(old_kernel));
    EXPECT_EQ(kernel.state().gain_db.current(), 0.0f);  // glides from the old gain
    EXPECT_EQ(kernel.state().gain_db.target(), 6.0f);
    Stereo second(256, 0.0f);
    testing::run(kernel, second);
    // What the old kernel held in its delay comes out of the new one.
    const std::vector<float> whole = testing::sine(100, rate, 512, 0.5);
    const std::size_t latency = static_cast<std::size_t>(kernel.latency());
    EXPECT_EQ(second.left[0], whole[256 - latency]);

    kernel.reset();
    Stereo after(8, 0.0f);
    testing::run(kernel, after);
    EXPECT_EQ(after.left, std::vector<float>(8, 0.0f));
    EXPECT_EQ(kernel.state().gain_db.current(), 6.0f);
    EXPECT_EQ(debug_text(*make_effect_blueprint<LimiterKernel>()),
              "devices::limiter::LimiterKernel");
}

}  // namespace
}  // namespace morvalet::devices::limiter
