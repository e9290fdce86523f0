/*
 * Checks the transform plan and onset detection. plan_fft accepts only powers of two from 2 to
 * 2^20; it returns N/2 + 1 unnormalised bins and leaves its input buffer as it was. spectral_flux
 * derives its window and hop from seconds and overlap, gives one frame per whole hop, reads
 * silence and non-finite samples as zeros, and refuses windows no plan can take. It finds clicks
 * in silence and gives identical envelopes when many threads plan transforms at once. pick_onsets
 * is tested on hand-built envelopes for its threshold, its minimum spacing and its plateau rule.
 */
#include "dsp/analysis/onset.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <thread>

#include "dsp/analysis/fft_plan.hpp"

namespace morvalet::analysis {
namespace {

TEST(PlanFft, AcceptsOnlyPowersOfTwoFromTwoToTwoToTheTwentieth) {
    for (std::uint64_t size : {2ull, 64ull, 1048576ull}) EXPECT_TRUE(plan_fft(size)) << size;
    // Sizes that are zero, one, not a power of two, or above 2^20 (2^21 and 2^63) are all refused.
    for (std::uint64_t size : {0ull, 1ull, 3ull, 1000ull, 2097152ull, 1ull << 63}) EXPECT_FALSE(plan_fft(size)) << size;
}

TEST(PlanFft, GivesUnnormalisedBinsWithTheForwardSign) {
    constexpr std::uint64_t n = 64;
    auto plan = plan_fft(n);
    ASSERT_TRUE(plan);
    // The scratch buffer is the transform's input; it is filled before execute.
    auto x = plan->scratch();
    // cos at bin 5 plus sin at bin 9: X[5] = N/2, X[9] = -i N/2.
    for (std::uint64_t k = 0; k < n; ++k)
        x[k] = std::cos(2 * std::numbers::pi * 5 * k / n) + std::sin(2 * std::numbers::pi * 9 * k / n);
    plan->execute();
    const auto bins = plan->output();
    ASSERT_EQ(bins.size(), n / 2 + 1);
    for (std::size_t b = 0; b < bins.size(); ++b) {
        const std::complex<double> expected = b == 5 ? std::complex<double>(32, 0)
                                              : b == 9 ? std::complex<double>(0, -32)
                                                       : std::complex<double>(0, 0);
        EXPECT_NEAR(std::abs(bins[b] - expected), 0.0, 1e-9) << b;
    }
    // The input is kept for the caller.
    EXPECT_NEAR(x[0], 1.0, 1e-12);
}

TEST(SpectralFlux, ChoosesTheWindowAndHopFromSecondsAndOverlap) {
    struct Case {
        std::uint32_t rate;
        std::uint64_t overlap;
        double seconds;
        double window;  // N
        double hop;
    };
    // 0.17·44100 = 7497 rounds up to N = 8192, and with overlap 16 the hop is 512. 0.023·44100 =
    // 1014.3 gives 1024, while 0.023·48000 = 1104 gives 2048. 0 s is raised to the 64-sample
    // floor. Overlap 0 makes hop = N, and 2048/5000 = 0 is raised to a hop of 1.
    for (const Case& c : {Case{44100, 16, 0.17, 8192, 512}, Case{48000, 16, 0.17, 8192, 512},
                          Case{44100, 4, 0.023, 1024, 256}, Case{48000, 4, 0.023, 2048, 512},
                          Case{48000, 4, 0.0, 64, 16}, Case{48000, 0, 0.023, 2048, 2048},
                          Case{48000, 5000, 0.023, 2048, 1}}) {
        const std::vector<float> silence(static_cast<std::size_t>(c.window) + 10, 0.0f);
        const auto envelope = spectral_flux(silence, c.rate, c.overlap, c.seconds);
        EXPECT_DOUBLE_EQ(envelope.frames_per_second, c.rate / c.hop) << c.seconds << " " << c.overlap;
        EXPECT_DOUBLE_EQ(envelope.first_frame_seconds, 0.5 * c.window / c.rate) << c.seconds << " " << c.overlap;
    }
}

TEST(SpectralFlux, GivesOneFrameForEachWholeHopAndZerosForSilence) {
    // 0.023 s at 48000 Hz: N = 2048, hop 512.
    EXPECT_EQ(spectral_flux(std::vector<float>(2047, 0.0f), 48000, 4, 0.023).strength.size(), 0u);
    EXPECT_EQ(spectral_flux(std::vector<float>(2048, 0.0f), 48000, 4, 0.023).strength.size(), 1u);
    EXPECT_EQ(spectral_flux(std::vector<float>(2048 + 511, 0.0f), 48000, 4, 0.023).strength.size(), 1u);
    EXPECT_EQ(spectral_flux(std::vector<float>(2048 + 512, 0.0f), 48000, 4, 0.023).strength.size(), 2u);

    const auto silence = spectral_flux(std::vector<float>(48000, 0.0f), 48000, 4, 0.023);
    // (48000 - 2048)/512 = 89.75, truncated to 89, plus 1 gives 90 frames.
    ASSERT_EQ(silence.strength.size(), (48000 - 2048) / 512 + 1u);
    for (float s : silence.strength) EXPECT_EQ(s, 0.0f);
    EXPECT_TRUE(pick_onsets(silence).empty());

    // Samples that are not finite are silence.
    std::vector<float> broken(48000, std::numeric_limits<float>::quiet_NaN());
    // Every sample is NaN or infinity, so every frame reads as silence.
    for (std::size_t i = 0; i < broken.size(); i += 3) broken[i] = std::numeric_limits<float>::infinity();
    const auto read_as_silence = spectral_flux(broken, 48000, 4, 0.023);
    EXPECT_EQ(read_as_silence.strength, silence.strength);
}

TEST(SpectralFlux, RefusesWindowsNoTransformCanTake) {
    const std::vector<float> samples(4096, 0.5f);
    // Each of these asks for a window far larger than both the 4096 samples and 2^20. Infinity and
    // 1e300 saturate to 2^63.
    for (double seconds : {100.0, std::numeric_limits<double>::infinity(), 1e300}) {
        EXPECT_TRUE(spectral_flux(samples, 48000, 4, seconds).strength.empty()) << seconds;
    }
    // fmax ignores NaN, so a NaN length falls back to the 64-sample window.
    EXPECT_EQ(spectral_flux(samples, 48000, 4, std::numeric_limits<double>::quiet_NaN()).first_frame_seconds,
              0.5 * 64 / 48000);
    EXPECT_TRUE(spectral_flux(samples, 0, 4, 0.023).strength.empty());
}

TEST(SpectralFlux, FindsClicksInSilence) {
    constexpr std::uint32_t rate = 48000;
    std::vector<float> samples(rate * 3, 0.0f);
    const std::vector<double> clicks = {0.5, 1.0, 1.25, 2.0, 2.7};
    // One-sample clicks. The 0.012 s tolerance is a little over one hop, 512/48000 ≈ 0.0107 s.
    for (double t : clicks) samples[static_cast<std::size_t>(t * rate)] = 0.9f;
    const auto envelope = spectral_flux(samples, rate, 4, 0.023);
    for (float s : envelope.strength) ASSERT_TRUE(std::isfinite(s) && s >= 0.0f);
    const auto onsets = pick_onsets(envelope);
    ASSERT_EQ(onsets.size(), clicks.size());
    for (std::size_t i = 0; i < clicks.size(); ++i) EXPECT_NEAR(onsets[i], clicks[i], 0.012) << i;
}

TEST(SpectralFlux, GivesTheSameEnvelopeOnManyThreadsAtOnce) {
    // Each thread plans its own transforms of several sizes while the others
    // run theirs.
    std::vector<float> samples(48000);
    // A 40-sample burst every 6000 samples.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i % 6000 < 40) ? 0.8f : 0.0f;
    const double windows[] = {0.023, 0.17, 0.01, 0.05};
    std::vector<OnsetEnvelope> alone;
    for (double w : windows) alone.push_back(spectral_flux(samples, 48000, 4, w));

    std::vector<std::vector<OnsetEnvelope>> together(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < together.size(); ++t) {
        // Thread t walks the window list rotated by t, so different transform sizes are planned
        // and run at the same time.
        threads.emplace_back([&, t] {
            for (std::size_t i = 0; i < std::size(windows); ++i)
                together[t].push_back(spectral_flux(samples, 48000, 4, windows[(i + t) % std::size(windows)]));
        });
    }
    for (auto& thread : threads) thread.join();
    for (std::size_t t = 0; t < together.size(); ++t)
        for (std::size_t i = 0; i < std::size(windows); ++i)
            EXPECT_EQ(together[t][i].strength, alone[(i + t) % std::size(windows)].strength) << t << " " << i;
}

// h = round(0.04·93.75) = round(3.75) = 4. The threshold is 0.1 of the largest value, and an
// envelope whose largest value is below 0.05 gives no onsets.
TEST(PickOnsets, TakesTheFirstOfNearbyEqualPeaksAboveATenthOfTheLargest) {
    // 48000 Hz with hop 512: 93.75 frames a second, so peaks within 4 frames
    // of a peak before them are not onsets.
    struct Case {
        const char* what;
        std::vector<std::pair<std::size_t, float>> peaks;
        std::vector<std::size_t> onset_frames;
    };
    const std::vector<Case> cases = {
        {"isolated", {{10, 1.0f}}, {10}},
        {"equal peaks 4 frames apart", {{10, 1.0f}, {14, 1.0f}}, {10}},
        {"equal peaks 5 frames apart", {{10, 1.0f}, {15, 1.0f}}, {10, 15}},
        {"plateau", {{10, 0.5f}, {11, 0.5f}, {12, 0.5f}}, {10}},
        {"a later higher peak wins", {{10, 0.5f}, {12, 0.8f}}, {12}},
        {"at the threshold", {{10, 1.0f}, {30, 0.1f}}, {10, 30}},
        {"below the threshold", {{10, 1.0f}, {30, 0.09f}}, {10}},
        {"too weak overall", {{10, 0.049f}}, {}},
        {"first and last frames", {{0, 1.0f}, {39, 1.0f}}, {0, 39}},
    };
    for (const Case& c : cases) {
        // 40 frames, 93.75 frames a second, first frame centred at 0.02 s. Frame k is reported at
        // (k + 1)/93.75 + 0.02, so frame 10 gives about 0.1373 s.
        OnsetEnvelope envelope{std::vector<float>(40, 0.0f), 93.75, 0.02};
        for (auto [frame, value] : c.peaks) envelope.strength[frame] = value;
        std::vector<double> expected;
        for (std::size_t k : c.onset_frames) expected.push_back((k + 1) / 93.75 + 0.02);
        EXPECT_EQ(pick_onsets(envelope), expected) << c.what;
    }
    // An envelope with no strengths gives no onsets.
    EXPECT_TRUE(pick_onsets(OnsetEnvelope{}).empty());
}

}  // namespace
}  // namespace morvalet::analysis
