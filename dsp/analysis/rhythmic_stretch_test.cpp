/*
 * Tests stretch_rhythmic at 48 kHz on click tracks and tones. It checks empty requests, a kept
 * length that reproduces the input, attacks copied at their scaled time, steady material stretched
 * evenly, the same grains on every channel, non-finite or short channels read as silence, and
 * progress reporting and stopping. Most cases go through run, which wraps the vectors as spans and
 * expects a result.
 */
#include "dsp/analysis/rhythmic_stretch.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "dsp/analysis/signals_for_tests.hpp"

namespace morvalet::stretch {
namespace {

constexpr std::uint32_t rate = 48000;

// Clicks that start at their loudest sample: a decaying 1 kHz cosine, so the
// attack of each is exactly its first sample.
std::vector<float> click_track(const std::vector<std::uint64_t>& starts, std::uint64_t length) {
    // 2400 samples is 50 ms; the envelope falls by e every 300 samples (6.25 ms). Clicks that
    // overlap add, and a click is cut off at `length`.
    std::vector<float> out(length, 0.0f);
    for (std::uint64_t start : starts)
        for (std::uint64_t j = 0; j < 2400 && start + j < length; ++j)
            out[start + j] +=
                static_cast<float>(0.8 * std::exp(-static_cast<double>(j) / 300.0) *
                                   std::cos(2.0 * std::numbers::pi * 1000.0 * j / rate));
    return out;
}

// If the stretch stops, run records a failure and returns no channels.
std::vector<std::vector<float>> run(const std::vector<std::vector<float>>& input,
                                    std::uint64_t target, const Progress& progress = {}) {
    std::vector<std::span<const float>> views(input.begin(), input.end());
    auto out = stretch_rhythmic(views, rate, target, progress);
    EXPECT_TRUE(out);
    return out ? *out : std::vector<std::vector<float>>{};
}

TEST(RhythmicStretch, EmptyRequestsGiveZerosWithoutProgress) {
    struct Case {
        std::size_t channels;
        std::uint64_t count;
        std::uint64_t target;
    };
    // The cases are no channels, a zero target, no input (yet 300 zeros are still due) and both
    // zero. The 0.5 fill would show if any input leaked through; the early return comes before any
    // progress call.
    for (const Case& c : {Case{0, 100, 50}, Case{2, 100, 0}, Case{2, 0, 300}, Case{1, 0, 0}}) {
        std::vector<std::vector<float>> input(c.channels, std::vector<float>(c.count, 0.5f));
        bool called = false;
        auto out = run(input, c.target, [&](float) { return called = true; });
        ASSERT_EQ(out.size(), c.channels);
        for (const auto& channel : out) {
            ASSERT_EQ(channel.size(), c.target);
            for (float v : channel) ASSERT_EQ(v, 0.0f);
        }
        EXPECT_FALSE(called);
    }
}

TEST(RhythmicStretch, KeepsTheLengthOfTheInputUnchanged) {
    std::vector<float> input = click_track({4000, 30000, 55000}, 72000);
    const auto tone = analysis::testing::sine(220.0, 0.3, 1.5, rate);
    for (std::size_t i = 0; i < input.size(); ++i) input[i] += tone[i];
    // At ratio 1 the time map is the identity, so each grain starts at its natural place. Hann
    // windows at half-grain hops sum to 1, so the output is the input up to rounding.
    const auto out = run({input}, input.size());
    ASSERT_EQ(out[0].size(), input.size());
    for (std::size_t i = 0; i < input.size(); ++i) ASSERT_NEAR(out[0][i], input[i], 1e-5) << i;
}

TEST(RhythmicStretch, CopiesEachAttackUnchangedAtItsStretchedTime) {
    // The clicks are 24000 samples (0.5 s) apart. Targets are 192000, 72000 and 144000.
    const std::vector<std::uint64_t> clicks = {9600, 33600, 57600, 81600};
    const std::vector<float> input = click_track(clicks, 96000);
    for (double ratio : {2.0, 0.75, 1.5}) {
        const auto target = static_cast<std::uint64_t>(std::llround(96000 * ratio));
        const auto out = run({input}, target);
        ASSERT_EQ(out[0].size(), target) << ratio;
        for (std::uint64_t p : clicks) {
            // q is the attack's stretched time; at ratio 0.75, click 33600 lands at 25200. Offsets
            // −240..480 (5 ms before, 10 ms after) lie inside the 960-sample pre-roll and the
            // 1200-sample post-roll.
            const auto q = static_cast<std::int64_t>(std::llround(ratio * static_cast<double>(p)));
            // 20 ms before and 25 ms after the attack run at speed 1; inside
            // them, away from the crossfades at their edges, the output is the input.
            for (std::int64_t j = -240; j < 480; ++j)
                ASSERT_NEAR(out[0][static_cast<std::size_t>(q + j)],
                            input[static_cast<std::size_t>(p) + j], 1e-5)
                    << "ratio " << ratio << " click " << p << " offset " << j;
        }
    }
}

TEST(RhythmicStretch, StretchesMaterialWithoutAttacksUniformly) {
    // A steady tone keeps its level and frequency: count zero crossings.
    const auto input = analysis::testing::sine(441.0, 0.5, 1.0, rate);
    // 1 s at 441 Hz becomes 2 s with no attacks to lock.
    const auto out = run({input}, 96000);
    ASSERT_EQ(out[0].size(), 96000u);
    int crossings = 0;
    double peak = 0.0;
    // The first and last 100 ms (4800 samples) are skipped.
    for (std::size_t i = 4800; i + 1 < 91200; ++i) {
        crossings += (out[0][i] < 0.0f) != (out[0][i + 1] < 0.0f);
        peak = std::max(peak, std::fabs(static_cast<double>(out[0][i])));
    }
    const double seconds = (91200.0 - 4800.0) / rate;
    // Each cycle crosses zero twice: 1.8 s at 441 Hz gives about 1588 crossings.
    EXPECT_NEAR(crossings / (2.0 * seconds), 441.0, 5.0);
    EXPECT_NEAR(peak, 0.5, 0.1);
}

TEST(RhythmicStretch, TreatsEveryChannelWithTheSameGrains) {
    const std::vector<float> left = click_track({9600, 40000}, 60000);
    std::vector<float> right(left.size());
    // Grains are placed on the mono average, and the same starts go to every channel. By linearity
    // the right output stays −0.5 times the left.
    for (std::size_t i = 0; i < left.size(); ++i) right[i] = -0.5f * left[i];
    const auto out = run({left, right}, 80000);
    ASSERT_EQ(out.size(), 2u);
    for (std::size_t i = 0; i < out[0].size(); ++i)
        ASSERT_NEAR(out[1][i], -0.5f * out[0][i], 1e-6) << i;
}

TEST(RhythmicStretch, ReadsSamplesThatAreNotFiniteAsSilence) {
    std::vector<float> input = click_track({9600, 40000}, 60000);
    std::vector<float> clean = input;
    input[100] = std::numeric_limits<float>::quiet_NaN();
    input[20000] = std::numeric_limits<float>::infinity();
    input[20001] = -std::numeric_limits<float>::infinity();
    // The output must match, bit for bit, a run with zeros at the same places.
    clean[100] = clean[20000] = clean[20001] = 0.0f;
    const auto out = run({input}, 90000);
    const auto expected = run({clean}, 90000);
    ASSERT_EQ(out, expected);
}

TEST(RhythmicStretch, ReadsAShorterChannelAsSilencePastItsEnd) {
    const std::vector<float> left = click_track({9600, 40000}, 60000);
    // The right channel stops halfway, at 30000 of 60000 samples.
    const std::vector<float> right(left.begin(), left.begin() + 30000);
    std::vector<float> padded = right;
    padded.resize(left.size(), 0.0f);
    const std::vector<std::span<const float>> uneven{left, right};
    const std::vector<std::span<const float>> even{left, padded};
    EXPECT_EQ(stretch_rhythmic(uneven, rate, 70000, {}), stretch_rhythmic(even, rate, 70000, {}));
}

TEST(RhythmicStretch, ReportsProgressAndStopsWhenAsked) {
    const std::vector<float> input = click_track({9600}, 120000);
    std::vector<float> seen;
    // half is 720 samples, so 240000 needs 335 grains. Progress is asked at grains 0 and 256, two
    // calls, and the first must read 0.
    run({input}, 240000, [&](float value) {
        seen.push_back(value);
        return true;
    });
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front(), 0.0f);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_LE(seen.back(), 1.0f);

    int calls = 0;
    std::vector<std::span<const float>> views{input};
    // Refusing at the first call (grain 0) returns nothing at once, so there is exactly one call.
    EXPECT_FALSE(stretch_rhythmic(views, rate, 240000, [&](float) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace morvalet::stretch
