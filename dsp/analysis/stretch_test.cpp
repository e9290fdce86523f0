/*
 * Tests stretch from the outside. They cover the order of request checks and the error texts,
 * rounded output lengths and all-zero results for empty requests, and a tonal stretch keeping
 * frequency and level. They also cover transposition accuracy, matching channels, silence and
 * non-finite input, repeated calls, progress and cancelling, and odd sample rates. The complex
 * transform is checked against the direct DFT sum. peak_frequency measures a tone with a
 * Hann-windowed transform refined by a parabola through log magnitudes.
 */
#include "dsp/analysis/stretch.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "dsp/analysis/complex_fft.hpp"
#include "dsp/analysis/fft_plan.hpp"
#include "dsp/analysis/signals_for_tests.hpp"

namespace morvalet::stretch {
namespace stretch_test {

using analysis::testing::sine;
// This rate is what run passes and what fixes peak_frequency's bin width. Tests that call stretch
// directly pass their own rate.
constexpr std::uint32_t rate = 48000;

// The spans view the vectors of `input`, which outlives the call; the result owns its samples.
base::Result<std::vector<std::vector<float>>, StretchError> run(
    const std::vector<std::vector<float>>& input, StretchSettings settings,
    const Progress& progress = {}) {
    std::vector<std::span<const float>> views(input.begin(), input.end());
    return stretch(views, rate, settings, progress);
}

// Adds element by element; b must be at least as long as a.
std::vector<float> add(std::vector<float> a, const std::vector<float>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) a[i] += b[i];
    return a;
}

// Magnitudes of a Hann-windowed transform of 32768 samples from the middle
// of `samples`, and the frequency of the largest bin between `low` and
// `high` Hz, refined between its neighbours.
double peak_frequency(const std::vector<float>& samples, double low, double high) {
    // At 48000 Hz this gives about 1.46 Hz per bin.
    constexpr std::uint64_t n = 32768;
    EXPECT_GE(samples.size(), n);
    auto plan = analysis::plan_fft(n);
    // The frame is taken from the centre, away from the output's start and end.
    const std::size_t offset = (samples.size() - n) / 2;
    auto frame = plan->scratch();
    for (std::uint64_t i = 0; i < n; ++i)
        frame[i] = samples[offset + i] * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / n));
    plan->execute();
    const auto bins = plan->output();
    const double hz_per_bin = static_cast<double>(rate) / n;
    // The search runs from the bin of `low` up to, but not including, the bin of `high`. `low`
    // must be at least one bin up so best − 1 exists; 100 Hz is bin 68.
    std::size_t best = static_cast<std::size_t>(low / hz_per_bin);
    for (std::size_t b = best; b < static_cast<std::size_t>(high / hz_per_bin); ++b)
        if (std::abs(bins[b]) > std::abs(bins[best])) best = b;
    // The 1e-30 keeps the log finite for a zero bin.
    const double l = std::log(std::abs(bins[best - 1]) + 1e-30);
    const double m = std::log(std::abs(bins[best]) + 1e-30);
    const double r = std::log(std::abs(bins[best + 1]) + 1e-30);
    // This is the vertex of the parabola through the three log magnitudes: equal neighbours give a
    // shift of 0, and a larger left neighbour moves the peak down.
    const double shift = 0.5 * (l - r) / (l - 2 * m + r);
    return (static_cast<double>(best) + shift) * hz_per_bin;
}

// Covers [from, to) and needs to > from.
double rms(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Sizes 0, 1, 3 and 2^21 are refused; 16 is accepted.
TEST(ComplexFft, MatchesTheDefinitionAndInvertsWithTheSizeAsScale) {
    for (std::uint64_t size : {0ull, 1ull, 3ull, 2097152ull})
        EXPECT_FALSE(plan_complex_fft(size)) << size;
    constexpr std::uint64_t n = 16;
    auto fft = plan_complex_fft(n);
    ASSERT_TRUE(fft);
    std::vector<std::complex<double>> x(n);
    for (std::uint64_t i = 0; i < n; ++i)
        x[i] = {std::sin(0.7 * i) + 0.1 * i, std::cos(1.3 * i * i)};
    std::copy(x.begin(), x.end(), fft->buffer().begin());
    fft->forward();
    for (std::uint64_t k = 0; k < n; ++k) {
        std::complex<double> expected = 0.0;
        for (std::uint64_t i = 0; i < n; ++i)
            expected += x[i] * std::polar(1.0, -2.0 * std::numbers::pi * k * i / n);
        EXPECT_NEAR(std::abs(fft->buffer()[k] - expected), 0.0, 1e-12) << k;
    }
    // inverse leaves the n scale in place, so each sample is divided by 16 before the comparison.
    fft->inverse();
    for (std::uint64_t i = 0; i < n; ++i)
        EXPECT_NEAR(std::abs(fft->buffer()[i] / double(n) - x[i]), 0.0, 1e-12);
}

// Mismatched lengths win over cents of 5000. ±2400 cents is accepted and ±2401 is refused, in both
// modes.
TEST(Stretch, ChecksTheRequestInOrder) {
    const std::vector<float> one(1000, 0.1f);
    const std::vector<float> shorter(999, 0.1f);
    struct Case {
        std::vector<std::vector<float>> input;
        StretchSettings settings;
        std::optional<StretchError> error;
    };
    // With 1000 samples, a ratio just above 1e6 passes longest_stretch by a hair. NaN and infinite
    // ratios are also TooLong.
    const std::vector<Case> cases = {
        {{one, shorter}, {1.0, 0, true}, StretchError::ChannelsDiffer},
        {{one, shorter}, {1.0, 5000, false}, StretchError::ChannelsDiffer},
        {{one}, {1.0, 2401, true}, StretchError::PitchOutOfRange},
        {{one}, {1.0, -2401, false}, StretchError::PitchOutOfRange},
        {{one}, {1.0, 2400, true}, std::nullopt},
        {{one}, {1.0, -2400, false}, std::nullopt},
        {{one}, {1e6 * (1.0 + 1e-15), 0, true}, StretchError::TooLong},
        {{one}, {std::numeric_limits<double>::quiet_NaN(), 0, false}, StretchError::TooLong},
        {{one}, {std::numeric_limits<double>::infinity(), 0, true}, StretchError::TooLong},
    };
    for (const Case& c : cases) {
        const auto result = run(c.input, c.settings);
        if (c.error) {
            ASSERT_FALSE(result) << c.settings.cents << " " << c.settings.ratio;
            EXPECT_EQ(result.error(), *c.error);
        } else {
            ASSERT_TRUE(result) << c.settings.cents;
            // Each accepted case uses ratio 1, so 1000 samples come back.
            EXPECT_EQ((*result)[0].size(), 1000u);
        }
    }
    EXPECT_EQ(describe(StretchError::ChannelsDiffer),
              "the channels of the recording differ in length");
    EXPECT_EQ(describe(StretchError::PitchOutOfRange),
              "the pitch can be moved by at most two octaves");
    EXPECT_EQ(describe(StretchError::Cancelled), "stretching was cancelled");
    EXPECT_EQ(describe(StretchError::TooLong), "the stretched recording would be too long");
}

TEST(Stretch, GivesTheRoundedLengthAndZerosForEmptyRequestsWithoutProgress) {
    const auto tone = sine(440.0, 0.5, 0.5, rate);
    struct Case {
        std::vector<std::vector<float>> input;
        double ratio;
        std::size_t expected;
    };
    // The cases are no channels, two empty channels, a length rounding to 0, ratio 0 and a
    // negative ratio. Each must give zero-length channels, with 300 cents set, in both modes.
    const std::vector<Case> cases = {
        {{}, 2.0, 0},
        {{{}, {}}, 2.0, 0},
        {{tone}, 0.4 / 24000.0, 0},  // 0.4 samples round to none
        {{tone, tone}, 0.0, 0},
        {{tone}, -1.0, 0},
    };
    for (bool tonal : {true, false}) {
        for (const Case& c : cases) {
            bool called = false;
            const auto result =
                run(c.input, {c.ratio, 300, tonal}, [&](float) { return called = true; });
            ASSERT_TRUE(result);
            ASSERT_EQ(result->size(), c.input.size());
            for (const auto& channel : *result) {
                EXPECT_EQ(channel.size(), c.expected);
                for (float v : channel) EXPECT_EQ(v, 0.0f);
            }
            EXPECT_FALSE(called);
        }
    }
    // Halves round away from zero: 24000 × 1.0000625 = 24001.5.
    for (bool tonal : {true, false})
        for (double ratio : {1.0, 1.0000625, 0.25, 4.0 / 3.0}) {
            // For the 24000-sample tone, 0.25 gives 6000, 4/3 gives 32000 and 1.0000625 gives
            // 24002.
            const auto result = run({tone}, {ratio, 0, tonal});
            ASSERT_TRUE(result);
            EXPECT_EQ((*result)[0].size(), static_cast<std::size_t>(std::round(24000 * ratio)))
                << ratio;
        }
}

TEST(Stretch, TonalIdentityKeepsTheSignal) {
    const auto input = add(sine(440.0, 0.4, 1.0, rate), sine(1234.5, 0.2, 1.0, rate));
    const auto result = run({input}, {1.0, 0, true});
    ASSERT_TRUE(result);
    const auto& out = (*result)[0];
    ASSERT_EQ(out.size(), input.size());
    double error = 0.0;
    // The first and last 4800 samples (0.1 s each) are left out of the comparison.
    for (std::size_t i = 4800; i < 43200; ++i)
        error = std::max(error, std::fabs(double(out[i]) - input[i]));
    EXPECT_LT(error, 0.01);
}

TEST(Stretch, TonalStretchKeepsTheFrequencyAndLevel) {
    const auto input = sine(440.0, 0.5, 1.5, rate);
    for (double ratio : {0.7, 1.5, 2.5}) {
        const auto result = run({input}, {ratio, 0, true});
        ASSERT_TRUE(result);
        const auto& out = (*result)[0];
        EXPECT_NEAR(peak_frequency(out, 100, 4000), 440.0, 1.0) << ratio;
        // A 0.5 sine has an RMS of about 0.354, measured over the middle half of the output.
        EXPECT_NEAR(rms(out, out.size() / 4, out.size() * 3 / 4), 0.5 / std::sqrt(2.0), 0.05)
            << ratio;
    }
}

TEST(Stretch, TranspositionMovesThePitchByTheCentsAsked) {
    const auto input = sine(440.0, 0.5, 1.5, rate);
    struct Case {
        std::int32_t cents;
        double ratio;
        bool tonal;
    };
    // The tolerance of 0.004 is about 7 cents. For example, +700 cents expects 440 × 2^(7/12) ≈
    // 659.3 Hz, and +2400 expects 1760 Hz.
    for (const Case& c : {Case{700, 1.0, true}, Case{-1200, 1.0, true}, Case{1200, 1.25, true},
                          Case{-500, 0.8, true}, Case{700, 1.0, false}, Case{-1200, 1.5, false},
                          Case{2400, 1.0, false}}) {
        const auto result = run({input}, {c.ratio, c.cents, c.tonal});
        ASSERT_TRUE(result);
        const auto& out = (*result)[0];
        // Transposing never changes the length: 72000 × 1.25 = 90000.
        ASSERT_EQ(out.size(), static_cast<std::size_t>(std::round(input.size() * c.ratio)));
        const double expected = 440.0 * std::exp2(c.cents / 1200.0);
        EXPECT_NEAR(peak_frequency(out, 100, 4000) / expected, 1.0, 0.004)
            << c.cents << " cents, ratio " << c.ratio << (c.tonal ? " tonal" : " rhythmic");
    }
}

TEST(Stretch, TonalTranspositionShiftsPartialsAboveTheLimitByAConstant) {
    // At +1200 cents and 48000 Hz the limit is 8000 / √2 Hz: 1 kHz doubles,
    // 6 kHz moves up by the limit.
    const auto input = add(sine(1000.0, 0.3, 1.5, rate), sine(6000.0, 0.3, 1.5, rate));
    const auto result = run({input}, {1.0, 1200, true});
    ASSERT_TRUE(result);
    const auto& out = (*result)[0];
    EXPECT_NEAR(peak_frequency(out, 1500, 3000), 2000.0, 10.0);
    // 8000 / √2 ≈ 5657 Hz, so the 6 kHz partial is expected near 11657 Hz, within 30 Hz.
    EXPECT_NEAR(peak_frequency(out, 9000, 14000), 6000.0 + 8000.0 / std::sqrt(2.0), 30.0);
}

TEST(Stretch, KeepsChannelsCoherent) {
    const auto left = add(sine(330.0, 0.4, 1.0, rate), sine(2000.0, 0.1, 1.0, rate));
    std::vector<float> right(left.size());
    // The right channel is half the left, so the right output must be half the left output at
    // every sample.
    for (std::size_t i = 0; i < left.size(); ++i) right[i] = 0.5f * left[i];
    for (StretchSettings settings :
         {StretchSettings{1.7, 0, true}, StretchSettings{0.8, -300, true}}) {
        const auto result = run({left, right}, settings);
        ASSERT_TRUE(result);
        const auto& out = *result;
        // Bins too quiet to carry a phase (about the rounding noise of the
        // input) keep their own, so the match is close rather than exact.
        for (std::size_t i = 0; i < out[0].size(); ++i)
            ASSERT_NEAR(out[1][i], 0.5f * out[0][i], 1e-3) << i;
        // Requires real output, so an all-zero result cannot pass the match.
        EXPECT_GT(rms(out[0], 0, out[0].size()), 0.1);
    }
}

TEST(Stretch, SilenceStaysSilentAndNonFiniteSamplesAreSilence) {
    // 30000 zero samples must give exact zeros with a tonal stretch, a tonal transposition and a
    // rhythmic transposition.
    const std::vector<float> silence(30000, 0.0f);
    for (StretchSettings settings : {StretchSettings{1.3, 0, true}, StretchSettings{0.9, 700, true},
                                     StretchSettings{1.3, 700, false}}) {
        const auto result = run({silence}, settings);
        ASSERT_TRUE(result);
        for (float v : (*result)[0]) ASSERT_EQ(v, 0.0f);
    }

    auto clean = sine(500.0, 0.5, 0.5, rate);
    auto dirty = clean;
    // Index 23999 is the last sample of the 0.5 s tone. Odd indices get infinity and even ones
    // NaN, and the clean copy has zeros there, so both runs must give equal output.
    for (std::size_t i : {0u, 7000u, 7001u, 23999u}) {
        dirty[i] = i % 2 ? std::numeric_limits<float>::infinity()
                         : std::numeric_limits<float>::quiet_NaN();
        clean[i] = 0.0f;
    }
    for (StretchSettings settings :
         {StretchSettings{1.3, 200, true}, StretchSettings{1.3, 200, false}}) {
        const auto a = run({dirty}, settings);
        const auto b = run({clean}, settings);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(*a, *b);
    }
}

TEST(Stretch, LargeStretchesAreRandomisedButRepeatable) {
    const auto input = sine(600.0, 0.5, 0.5, rate);
    // Two identical calls at ratio 3 must give equal output, and the tone must stay within 2 Hz of
    // 600.
    const auto first = run({input}, {3.0, 0, true});
    const auto second = run({input}, {3.0, 0, true});
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    EXPECT_NEAR(peak_frequency((*first)[0], 100, 4000), 600.0, 2.0);
}

TEST(Stretch, ReportsProgressAndCancelsInBothModes) {
    const auto input = sine(440.0, 0.5, 2.0, rate);
    std::vector<float> seen;
    ASSERT_TRUE(run({input}, {1.0, 0, true}, [&](float v) {
        seen.push_back(v);
        return true;
    }));
    // 2 s is about 70 frames of 30 ms: a call every 16 of them.
    ASSERT_EQ(seen.size(), 5u);
    // The first report is exactly 0, the reports then rise strictly, and the last stays below 1.
    EXPECT_EQ(seen.front(), 0.0f);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_LT(seen.back(), 1.0f);

    for (StretchSettings settings : {StretchSettings{1.0, 0, true}, StretchSettings{1.0, 0, false},
                                     StretchSettings{1.5, 300, false}}) {
        // In each of the three settings, the first report returns false. Exactly one call must
        // follow, then Cancelled; one setting also transposes in the rhythmic mode.
        int calls = 0;
        const auto result = run({input}, settings, [&](float) {
            ++calls;
            return false;
        });
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), StretchError::Cancelled);
        EXPECT_EQ(calls, 1);
    }
}

TEST(Stretch, RefusesFramesTooLongToTransform) {
    // 0.12 s at 20 MHz is a window beyond 2^21 samples.
    const std::vector<float> input(16, 0.25f);
    std::vector<std::span<const float>> views{input};
    // The only error this gives is Cancelled; there is no error of its own for it.
    const auto result = stretch(views, 20'000'000, {1.0, 0, true}, {});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), StretchError::Cancelled);
}

TEST(Stretch, WorksAtEveryRate) {
    // Tiny rates shrink hops, grains and windows to their least sizes.
    for (std::uint32_t sample_rate : {0u, 1u, 50u, 8000u, 192000u}) {
        // The input is always made at 8000 Hz whatever rate is passed, so the expected lengths are
        // 12000 for 1.5 and 4800 for 0.6. Every output sample must be finite, even at rates 0 and
        // 1.
        const std::vector<float> input = sine(3.0, 0.5, 1.0, 8000);
        std::vector<std::span<const float>> views{input, input};
        for (StretchSettings settings :
             {StretchSettings{1.5, 0, true}, StretchSettings{0.6, -700, true},
              StretchSettings{1.5, 0, false}, StretchSettings{0.6, 1900, false}}) {
            const auto result = stretch(views, sample_rate, settings, {});
            ASSERT_TRUE(result) << sample_rate;
            ASSERT_EQ(result->size(), 2u);
            for (const auto& channel : *result) {
                ASSERT_EQ(channel.size(),
                          static_cast<std::size_t>(std::round(8000 * settings.ratio)));
                for (float v : channel) ASSERT_TRUE(std::isfinite(v));
            }
        }
    }
}

}  // namespace
}  // namespace morvalet::stretch
