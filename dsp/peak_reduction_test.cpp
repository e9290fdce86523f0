/*
 * These tests check the step arithmetic and how a ramp splits into full pairs plus a shorter last
 * one. They also check how unequal channels and not-a-number samples merge, and that empty input
 * or a zero rate yields an empty overview.
 */
#include "dsp/peak_reduction.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace morvalet::dsp {
namespace {

TEST(PeakReduction, StepIsOneTwoHundredthOfTheRate) {
    EXPECT_EQ(peak_step(48000), 240u);
    // 44100 / 200 is 220.5, and integer division truncates it to 220.
    EXPECT_EQ(peak_step(44100), 220u);
    EXPECT_EQ(peak_step(8000), 40u);
    EXPECT_EQ(peak_step(399), 1u);
    // 1 / 200 is 0, so the max lifts the step to 1.
    EXPECT_EQ(peak_step(1), 1u);
}

TEST(PeakReduction, PairsCoverStepsAndTheLastOneTheRest) {
    std::vector<float> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i + 1) / 1000.0f;
    const std::vector<std::vector<float>> channels{ramp};
    const PeakOverview overview = reduce_peaks(channels, 48000);
    ASSERT_EQ(overview.peaks.size(), 5u);
    EXPECT_EQ(overview.pairs_per_second, 200.0);
    EXPECT_EQ(overview.sample_rate, 48000.0);
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(overview.peaks[k].low, 0.0f);  // all positive: lows stay at 0
        // Pair k ends at frame min((k + 1) · 240, 1000) − 1, and the ramp only rises, so that
        // frame holds the pair's high: frame 239 for pair 0, frame 999 for pair 4.
        EXPECT_EQ(overview.peaks[k].high, ramp[std::min<std::size_t>((k + 1) * 240, 1000) - 1]);
    }
    EXPECT_EQ(overview.peaks[4].high, 1.0f);

    EXPECT_DOUBLE_EQ(reduce_peaks(channels, 44100).pairs_per_second, 44100.0 / 220.0);
}

TEST(PeakReduction, ChannelsOfDifferentLengthsAndNotANumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::vector<float>> channels{std::vector<float>(3, 0.5f), std::vector<float>(9, -0.25f)};
    channels[0][1] = -0.75f;
    channels[1][8] = nan;
    channels[1][7] = 0.125f;
    // 800 / 200 = 4, so the pairs cover frames 0–3, 4–7 and 8 alone, and the three-sample channel
    // reaches only pair 0.
    const PeakOverview overview = reduce_peaks(channels, 800);  // step 4
    ASSERT_EQ(overview.peaks.size(), 3u);
    EXPECT_EQ(overview.peaks[0].low, -0.75f);
    EXPECT_EQ(overview.peaks[0].high, 0.5f);
    EXPECT_EQ(overview.peaks[1].low, -0.25f);  // past the shorter channel
    EXPECT_EQ(overview.peaks[1].high, 0.125f);
    EXPECT_EQ(overview.peaks[2].low, 0.0f);  // the lone sample is not a number
    EXPECT_EQ(overview.peaks[2].high, 0.0f);
    // At rate 1 the step is 1, so each of the longer channel's nine frames gets its own pair.
    EXPECT_EQ(reduce_peaks(channels, 1).peaks.size(), 9u);
}

TEST(PeakReduction, NothingToReduceGivesAnEmptyOverview) {
    const std::vector<std::vector<float>> some{std::vector<float>(10, 0.5f)};
    const std::vector<std::vector<float>> empty{{}, {}};
    for (const auto& [channels, rate] : {std::pair{some, 0u}, std::pair{empty, 48000u},
                                         std::pair{std::vector<std::vector<float>>{}, 48000u}}) {
        const PeakOverview overview = reduce_peaks(channels, rate);
        EXPECT_TRUE(overview.peaks.empty());
        EXPECT_EQ(overview.pairs_per_second, 0.0);
        EXPECT_EQ(overview.sample_rate, 0.0);
    }
}

}  // namespace
}  // namespace morvalet::dsp
