#include "document/recordings/analyse_recording.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace morvalet::analysis {
namespace {

constexpr std::uint32_t rate = 48000;

// Clicks of 5 ms of decaying noise on every eighth note from the start.
std::vector<float> click_track(double bpm, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * rate), 0.0f);
    std::mt19937 noise(11);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    const std::size_t length = rate / 200;
    for (double t = 0.0; t < seconds; t += 30.0 / bpm) {
        const auto start = static_cast<std::size_t>(std::llround(t * rate));
        for (std::size_t i = 0; i < length && start + i < out.size(); ++i)
            out[start + i] = 0.8f * uniform(noise) * std::exp(-static_cast<float>(i) / (length / 4.0f));
    }
    return out;
}

// A C major triad held throughout.
std::vector<float> chord(double seconds, std::uint32_t sample_rate) {
    std::vector<float> out(static_cast<std::size_t>(seconds * sample_rate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        double sum = 0.0;
        for (const double f : {261.63, 329.63, 392.0}) sum += 0.2 * std::sin(2.0 * std::numbers::pi * f * t);
        out[i] = static_cast<float>(sum);
    }
    return out;
}

TEST(FitWholeBars, MovesTheEstimateOntoWholeBarsWhereOneAgrees) {
    struct Case {
        double seconds;
        double estimate;
        FittedTempo expected;
    };
    for (const Case& c : {
             // 60 (2 bars, half of E), 120 (4 bars) and 240 (8 bars, twice E)
             // agree; 120 is the first between 75 and 150.
             Case{8.0, 120.0, {120.0, true}},
             Case{8.0, 120.5, {120.0, true}},
             // 160 and 320 agree with the estimate and twice it, 80 with half
             // of it: 80 comes first of those from 75 up.
             Case{3.0, 160.0, {80.0, true}},
             // Neither 240 nor 480 lies between 75 and 150: the nearest wins.
             Case{1.0, 239.0, {240.0, true}},
             // 480 agrees with twice the estimate but is too fast to keep.
             Case{0.5, 240.0, {240.0, false}},
             Case{8.0, 100.0, {100.0, false}},  // 0.8 % off 120 and 240
             Case{31.0, 61.935, {61.935, false}},
             Case{30.0, 64.0, {128.0, true}},  // 64 agrees too, but lies below 75
             Case{0.0, 120.0, {120.0, false}},
         }) {
        const FittedTempo fitted = fit_whole_bars(c.seconds, c.estimate);
        EXPECT_DOUBLE_EQ(fitted.beats_per_minute, c.expected.beats_per_minute) << c.seconds << " " << c.estimate;
        EXPECT_EQ(fitted.whole_bars, c.expected.whole_bars) << c.seconds << " " << c.estimate;
    }
}

TEST(MonoMix, AveragesOverEveryChannelLeavingOutSamplesThatAreNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::vector<float>> channels = {{0.5f, nan, -0.0f, inf, 1.0f}, {0.25f, 0.8f, -0.0f, 0.4f}};
    const auto mono = mono_mix(channels, 4);
    ASSERT_EQ(mono.size(), 4u);
    EXPECT_FLOAT_EQ(mono[0], 0.375f);
    EXPECT_FLOAT_EQ(mono[1], 0.4f);
    EXPECT_TRUE(mono[2] == 0.0f && std::signbit(mono[2]));
    EXPECT_FLOAT_EQ(mono[3], 0.2f);
    EXPECT_TRUE(mono_mix({}, 0).empty());
}

TEST(IsRhythmic, ComparesTheNinetyFifthPercentileWithTheMean) {
    const auto values = [](std::size_t lows, std::vector<float> highs) {
        std::vector<float> out(lows, 0.1f);
        out.insert(out.begin(), highs.begin(), highs.end());  // unsorted on purpose
        return out;
    };
    // Of 20 values the 19th smallest counts, of 19 values the largest.
    EXPECT_FALSE(is_rhythmic(values(18, {100.0f, 0.1f})));
    EXPECT_TRUE(is_rhythmic(values(18, {100.0f})));
    // Two values of 13.5 among 18 of 1: the mean is 2.25, exactly a sixth.
    const auto ratio_of = [](float high) {
        std::vector<float> out(18, 1.0f);
        out.push_back(high);
        out.push_back(high);
        return out;
    };
    EXPECT_TRUE(is_rhythmic(ratio_of(13.5f)));
    EXPECT_FALSE(is_rhythmic(ratio_of(13.4f)));
    EXPECT_FALSE(is_rhythmic(std::vector<float>(40, 0.0f)));
    EXPECT_FALSE(is_rhythmic({}));
}

TEST(AnalyseRecording, FindsTempoBarsAndRhythmOfAClickTrack) {
    const auto clicks = click_track(120.0, 8.0);
    const std::vector<std::vector<float>> channels = {clicks, clicks};
    const Record record = analyse_recording(channels, rate);
    EXPECT_EQ(record.version, 1u);
    EXPECT_DOUBLE_EQ(record.seconds, 8.0);
    ASSERT_TRUE(record.tempo);
    EXPECT_DOUBLE_EQ(record.tempo->beats_per_minute, 120.0);
    EXPECT_TRUE(record.tempo->whole_bars);
    EXPECT_TRUE(record.rhythmic);
    EXPECT_EQ(analyse_recording(channels, rate), record) << "the same samples give the same record";
}

TEST(AnalyseRecording, ASustainedChordHasAKeyButIsNotRhythmic) {
    const std::vector<std::vector<float>> channels = {chord(4.0, rate)};
    const Record record = analyse_recording(channels, rate);
    ASSERT_TRUE(record.key);
    EXPECT_EQ(record.key->tonic, 0);
    EXPECT_FALSE(record.key->minor);
    EXPECT_FALSE(record.rhythmic);
}

TEST(AnalyseRecording, CountsTheShortestChannelAndAnalysesTwoMinutesAtMost) {
    // Two minutes of silence, then the chord: the analysis never hears it.
    constexpr std::uint32_t low_rate = 8000;
    std::vector<float> late(120 * low_rate, 0.0f);
    const auto tail = chord(5.0, low_rate);
    late.insert(late.end(), tail.begin(), tail.end());
    const std::vector<std::vector<float>> channels = {late, std::vector<float>(late.size() + 100, 0.0f)};
    const Record record = analyse_recording(channels, low_rate);
    EXPECT_DOUBLE_EQ(record.seconds, 125.0);
    EXPECT_FALSE(record.key);
    EXPECT_FALSE(record.tempo);

    const std::vector<std::vector<float>> short_channels = {tail, {}};
    EXPECT_EQ(analyse_recording(short_channels, low_rate), Record{});
    EXPECT_EQ(analyse_recording({}, rate), Record{});
    // A rate of 0 times nothing, rather than dividing by it.
    const std::vector<std::vector<float>> clicks = {click_track(120.0, 8.0)};
    EXPECT_EQ(analyse_recording(clicks, 0), Record{});
}

}  // namespace
}  // namespace morvalet::analysis
