#include "dsp/analysis/true_peak.hpp"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace morvalet::dsp {
namespace {

TEST(TruePeakDetector, ReadsAConstantAsItsMagnitude) {
    for (double c : {0.5, -0.25}) {
        TruePeakDetector detector;
        double peak = 0.0;
        for (int i = 0; i < 48; ++i) peak = detector.push(c);
        EXPECT_NEAR(peak, std::abs(c), 0.01 * std::abs(c)) << c;
    }
}

TEST(TruePeakDetector, AlignsAnImpulseTwelveSamplesLate) {
    TruePeakDetector detector;
    std::vector<double> peaks;
    peaks.push_back(detector.push(1.0));
    for (int i = 0; i < 30; ++i) peaks.push_back(detector.push(0.0));
    EXPECT_EQ(peaks[TruePeakDetector::delay], 1.0);
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        if (i != TruePeakDetector::delay) {
            EXPECT_LT(peaks[i], 1.0) << i;
        }
    }
    EXPECT_EQ(peaks.back(), 0.0);  // the impulse has left the history
}

TEST(TruePeakDetector, FindsThePeakBetweenSamples) {
    // A full-scale sine at a quarter of the rate, phase 45°: every sample is
    // ±0.7071 but the wave reaches 1.0 between them.
    TruePeakDetector detector;
    double largest = 0.0;
    for (int i = 0; i < 400; ++i) {
        const double x = std::sin(std::numbers::pi / 2 * i + std::numbers::pi / 4);
        const double peak = detector.push(x);
        if (i >= 48) largest = std::max(largest, peak);
    }
    EXPECT_NEAR(largest, 1.0, 0.01);
}

TEST(TruePeakDetector, ReadsNonFiniteSamplesAsSilenceAndClears) {
    TruePeakDetector detector;
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(detector.push(bad), 0.0);
    for (int i = 0; i < 5; ++i) detector.push(0.8);
    detector.clear();
    for (int i = 0; i < 30; ++i) EXPECT_EQ(detector.push(0.0), 0.0) << i;
}

// A block gives exactly the largest of the estimates push gives sample by
// sample, and leaves the detector as push would, whatever the blocks' sizes
// and the signal: noise with samples that are not finite, a steady sine
// whose estimates nearly tie again and again, a loud start before a quiet
// run, samples loud enough to overflow a sum of floats, and subnormal and
// tiny ones; and so too where tiny float results are flushed to zero, as on
// the audio thread.
TEST(TruePeakDetector, TakesABlockAsSampleBySample) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<std::vector<float>> signals(6, std::vector<float>(3000));
    for (float& x : signals[0]) x = uniform(random);
    signals[0][5] = std::numeric_limits<float>::quiet_NaN();
    signals[0][1500] = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < 3000; ++i) {
        signals[1][i] = 0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * 220.0 * static_cast<double>(i) / 48000.0));
        signals[2][i] = (i < 40 ? 0.9f : 0.01f) * uniform(random);
        signals[3][i] = (i % 500 < 250 ? 3e38f : 1e-3f) * uniform(random);
        signals[4][i] = 1e-40f * uniform(random);
        signals[5][i] = 1e-37f * signals[1][i];
    }
    // The float mode of this thread, given back however the test ends.
    struct FloatMode {
        const unsigned saved = _mm_getcsr();
        ~FloatMode() { _mm_setcsr(saved); }
    } float_mode;
    for (const std::vector<float>& samples : signals) {
        // As set, then flushing tiny results to zero and reading subnormals as zero.
        for (const unsigned mode : {float_mode.saved, float_mode.saved | 0x8040u}) {
            _mm_setcsr(mode);
            for (std::size_t block : {1u, 3u, 4u, 23u, 24u, 25u, 255u, 256u, 257u, 3000u}) {
                TruePeakDetector one, many;
                for (std::size_t at = 0; at < samples.size(); at += block) {
                    const auto piece =
                        std::span<const float>(samples).subspan(at, std::min(block, samples.size() - at));
                    double largest = 0.0;
                    for (float x : piece) largest = std::max(largest, one.push(x));
                    ASSERT_EQ(many.push_block(piece), largest) << "signal " << &samples - signals.data() << ", mode "
                                                               << mode << ", block " << block << " at " << at;
                }
                for (int i = 0; i < 30; ++i) ASSERT_EQ(many.push(0.25), one.push(0.25)) << block;
            }
        }
    }
    EXPECT_EQ(TruePeakDetector().push_block({}), 0.0);
}

}  // namespace
}  // namespace morvalet::dsp
