#include "dsp/analysis/tempo.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "dsp/analysis/autocorrelation.hpp"

namespace morvalet::analysis {
namespace {

// Clicks of 5 ms of decaying noise every 60 / bpm seconds from `first`.
std::vector<float> click_track(double bpm, double first, double seconds, std::uint32_t rate) {
    std::vector<float> out(static_cast<std::size_t>(seconds * rate), 0.0f);
    std::mt19937 noise(7);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    const std::size_t length = rate / 200;
    for (double t = first; t < seconds; t += 60.0 / bpm) {
        const auto start = static_cast<std::size_t>(std::llround(t * rate));
        for (std::size_t i = 0; i < length && start + i < out.size(); ++i)
            out[start + i] =
                0.8f * uniform(noise) * std::exp(-static_cast<float>(i) / (length / 4.0f));
    }
    return out;
}

TEST(EstimateTempo, FindsTheTempoAndFirstBeatOfClickTracks) {
    struct Case {
        double bpm;
        double first;
        std::uint32_t rate;
    };
    for (const Case& c : {Case{120, 0.25, 48000}, Case{120, 0.1, 44100}, Case{90, 0.4, 48000},
                          Case{140, 0.3, 44100}, Case{75, 0.6, 48000}}) {
        const auto samples = click_track(c.bpm, c.first, 12.0, c.rate);
        const auto estimate = estimate_tempo(samples, c.rate);
        ASSERT_TRUE(estimate) << c.bpm << " at " << c.rate;
        EXPECT_NEAR(estimate->beats_per_minute, c.bpm, 0.5) << c.rate;
        // A fine frame is 5.3 ms at 48000 Hz and 5.8 ms at 44100 Hz.
        EXPECT_NEAR(estimate->first_beat, c.first, 0.02) << c.bpm << " at " << c.rate;
        // 24 clicks and more are far above the eight that give full confidence.
        EXPECT_GT(estimate->confidence, 0.5f) << c.bpm;
        EXPECT_LE(estimate->confidence, 1.0f) << c.bpm;
    }
}

TEST(EstimateTempo, GivesNothingForShortQuietOrSteadyInput) {
    const auto clicks = click_track(120, 0.25, 1.9, 48000);
    EXPECT_FALSE(estimate_tempo(clicks, 48000));
    EXPECT_FALSE(estimate_tempo(std::vector<float>(48000 * 10, 0.0f), 48000));
    EXPECT_FALSE(estimate_tempo(click_track(120, 0.25, 10.0, 48000), 0));
    EXPECT_FALSE(estimate_tempo({}, 48000));
    // Not-a-number throughout is silence.
    EXPECT_FALSE(estimate_tempo(
        std::vector<float>(48000 * 5, std::numeric_limits<float>::quiet_NaN()), 48000));
    // A steady tone has no beat.
    std::vector<float> tone(48000 * 5);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin(2 * std::numbers::pi * 440.0 * i / 48000);
    EXPECT_FALSE(estimate_tempo(tone, 48000));
}

TEST(EstimateTempo, KeepsEveryTempoBetween60And200) {
    std::mt19937 random(3);
    std::normal_distribution<float> gauss(0.0f, 0.3f);
    std::vector<float> noise(48000 * 6);
    for (float& x : noise) x = gauss(random);
    // Clicks too fast and too slow for the range, a single click, and noise.
    const std::vector<std::vector<float>> materials = {
        click_track(260, 0.1, 8, 48000), click_track(40, 0.2, 10, 48000),
        click_track(1, 1.0, 4, 48000), noise, click_track(200, 0.1, 8, 44100)};
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const auto estimate = estimate_tempo(materials[i], i == 4 ? 44100 : 48000);
        if (!estimate) continue;
        EXPECT_GE(estimate->beats_per_minute, 60.0) << i;
        EXPECT_LE(estimate->beats_per_minute, 200.0) << i;
        EXPECT_GE(estimate->confidence, 0.0f) << i;
        EXPECT_LE(estimate->confidence, 1.0f) << i;
        EXPECT_GE(estimate->first_beat, 0.0) << i;
    }
}

TEST(EstimateTempo, CountsOnsetsIntoTheConfidence) {
    // Three clicks (at 0.25, 0.75 and 1.25 s) are too few to trust; four
    // give a fifth of the beat's correlation, eight or more all of it.
    std::vector<float> confidences;
    for (double clicks_until : {1.5, 2.0, 3.0, 4.0, 5.0}) {
        auto track = click_track(120, 0.25, clicks_until, 48000);
        track.resize(48000 * 5, 0.0f);
        const auto estimate = estimate_tempo(track, 48000);
        ASSERT_TRUE(estimate) << clicks_until;
        confidences.push_back(estimate->confidence);
    }
    EXPECT_EQ(confidences[0], 0.0f);
    EXPECT_GT(confidences[1], 0.0f);
    for (std::size_t i = 1; i < confidences.size(); ++i)
        EXPECT_GT(confidences[i], confidences[i - 1]) << i;
}

TEST(EstimateTempo, GivesTheSameEstimateForTheSameSamples) {
    auto samples = click_track(128, 0.2, 10.0, 44100);
    std::mt19937 random(11);
    std::normal_distribution<float> gauss(0.0f, 0.05f);
    for (float& x : samples) x += gauss(random);
    const auto first = estimate_tempo(samples, 44100);
    ASSERT_TRUE(first);
    for (int i = 0; i < 2; ++i) {
        const auto again = estimate_tempo(samples, 44100);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->beats_per_minute, first->beats_per_minute);
        EXPECT_EQ(again->confidence, first->confidence);
        EXPECT_EQ(again->first_beat, first->first_beat);
    }
}

TEST(Autocorrelation, NormalisesByEnergyAndOverlap) {
    // A pulse every 4 values, mean removed.
    std::vector<double> x(32, -0.25);
    for (std::size_t i = 0; i < x.size(); i += 4) x[i] = 0.75;
    const Autocorrelation acf(x);
    EXPECT_DOUBLE_EQ(acf.at(0), 1.0);
    EXPECT_NEAR(acf.at(4), 1.0, 1e-12);
    EXPECT_NEAR(acf.at(2), -1.0 / 3.0, 1e-12);
    EXPECT_EQ(acf.at(32), 0.0);
    EXPECT_EQ(acf.at(1000), 0.0);
    EXPECT_EQ(Autocorrelation(std::vector<double>(8, 0.0)).at(0), 0.0);

    EXPECT_EQ(best_lag_between(acf, 3, 5).lag, 4u);
    // Equal correlations at 4 and 8: the first wins.
    EXPECT_EQ(best_lag_between(acf, 4, 8).lag, 4u);
    EXPECT_EQ(best_lag_between(acf, 5, 4).correlation, -std::numeric_limits<double>::infinity());
}

TEST(RefineLag, MovesToTheParabolaVertexBetweenNeighbours) {
    // A pulse every 4.5 values seen at whole lags: 4 and 5 correlate alike,
    // the vertex lies between them.
    std::vector<double> x(900);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = std::cos(2 * std::numbers::pi * i / 4.5);
    const Autocorrelation acf(x);
    const double refined = refine_lag(acf, 4, 1);
    EXPECT_GT(refined, 4.0);
    EXPECT_LT(refined, 5.0);
    EXPECT_NEAR(refine_lag(acf, 18, 2), 18.0, 0.05);  // a whole multiple: four periods

    // A rising correlation at the edge of the range must not throw the lag
    // beyond its neighbours.
    std::vector<double> ramp(200);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = std::cos(2 * std::numbers::pi * i / 40.0);
    const Autocorrelation rising(ramp);
    // Lag 9 is the best of 9 ... 11, and 8 beyond the range is higher still:
    // the parabola through 8, 9 and 10 peaks near lag 0.
    const double edge = refine_lag(rising, 10, 1);
    EXPECT_GE(edge, 8.0);
    EXPECT_LE(edge, 10.0);
}

}  // namespace
}  // namespace morvalet::analysis
