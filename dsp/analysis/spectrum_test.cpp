#include "dsp/analysis/spectrum.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>
#include <limits>

#include "dsp/analysis/signals_for_tests.hpp"

namespace morvalet::spectrum {
namespace {

using analysis::testing::sine;

TEST(SpectrumAnalyser, TakesOnlyPowerOfTwoWindowsFrom256To32768) {
    for (std::uint64_t n : {0ull, 128ull, 255ull, 3000ull, 65536ull}) EXPECT_FALSE(Analyser::create(48000, n)) << n;
    for (std::uint64_t n : {256ull, 4096ull, 32768ull}) EXPECT_TRUE(analysis::new_window(48000, n)) << n;

    const auto analyser = Analyser::create(48000, 4096);
    ASSERT_TRUE(analyser);
    EXPECT_EQ(analyser->hop, 1024u);
    EXPECT_EQ(analyser->countdown, 1024u);
    EXPECT_EQ(analyser->levels.size(), 2049u);
    for (float level : analyser->levels) EXPECT_EQ(level, -120.0f);
    EXPECT_FLOAT_EQ(analyser->fall_db, 0.64f);
    EXPECT_EQ(Analyser::create(0, 4096)->fall_db, 0.0f);
}

Analyser fed(const std::vector<float>& left, const std::vector<float>& right) {
    auto analyser = Analyser::create(48000, 4096);
    magnitude_db(*analyser, left, right);
    return std::move(*analyser);
}

// The level of a bin in the last analysis alone, without the slow fall.
double last_db(const Analyser& a, std::size_t bin) {
    return 20 * std::log10(std::hypot(a.real[bin], a.imag[bin]) * a.scale);
}

TEST(SpectrumAnalyser, ReadsAFullScaleToneOnItsBinAtZeroDecibels) {
    constexpr double bin_hz = 48000.0 / 4096;
    const auto tone = sine(100 * bin_hz, 1.0, 0.5, 48000);
    const auto opposite = sine(100 * bin_hz, -1.0, 0.5, 48000);
    const std::vector<float> silence(tone.size(), 0.0f);
    struct Case {
        const char* what;
        const std::vector<float>& left;
        const std::vector<float>& right;
        float on_bin;
    };
    for (const Case& c : {Case{"both channels", tone, tone, 0.0f}, Case{"left only", tone, silence, -6.0206f},
                          Case{"cancelling", tone, opposite, -120.0f}}) {
        const Analyser a = fed(c.left, c.right);
        EXPECT_NEAR(a.levels[100], c.on_bin, 0.01) << c.what;
        // Once the tone fills the window it leaks into its two neighbours at
        // -6 dB and nowhere else.
        if (c.on_bin > -120.0f) {
            EXPECT_NEAR(last_db(a, 99), c.on_bin - 6.0206, 0.01) << c.what;
            EXPECT_NEAR(last_db(a, 101), c.on_bin - 6.0206, 0.01) << c.what;
        }
        for (std::size_t b : {0u, 50u, 97u, 103u, 2048u}) EXPECT_LT(last_db(a, b), -100.0) << c.what << " bin " << b;
    }
}

TEST(SpectrumAnalyser, LetsALevelFallThirtyDecibelsASecond) {
    constexpr double bin_hz = 48000.0 / 4096;
    auto analyser = Analyser::create(48000, 4096);
    const auto tone = sine(200 * bin_hz, 1.0, 0.5, 48000);
    magnitude_db(*analyser, tone, tone);
    ASSERT_NEAR(analyser->levels[200], 0.0f, 0.01);

    // Once the window holds only silence, every analysis lowers the bin by
    // exactly the fall, down to the floor.
    const std::vector<float> hop_of_silence(1024, 0.0f);
    for (int i = 0; i < 4; ++i) magnitude_db(*analyser, hop_of_silence, hop_of_silence);
    float before = analyser->levels[200];
    ASSERT_GT(before, -10.0f);
    bool reached_floor = false;
    for (int i = 0; i < 200 && !reached_floor; ++i) {
        magnitude_db(*analyser, hop_of_silence, hop_of_silence);
        const float now = analyser->levels[200];
        reached_floor = now == -120.0f;
        if (!reached_floor) {
            EXPECT_FLOAT_EQ(now, before - analyser->fall_db) << i;
        }
        before = now;
    }
    EXPECT_TRUE(reached_floor);
}

TEST(SpectrumAnalyser, AnalysesEveryHopAndReadsNonFiniteSamplesAsSilence) {
    auto analyser = Analyser::create(48000, 256);
    const std::vector<float> loud(63, 0.9f);
    magnitude_db(*analyser, loud, loud);
    EXPECT_EQ(analyser->levels[0], -120.0f);  // no analysis before a whole hop
    const std::vector<float> one(1, 0.9f);
    magnitude_db(*analyser, one, std::vector<float>{});  // no pair: nothing consumed
    EXPECT_EQ(analyser->write_at, 63u);
    magnitude_db(*analyser, one, one);
    EXPECT_GT(analyser->levels[0], -120.0f);

    auto broken = Analyser::create(48000, 256);
    std::vector<float> bad(1000, std::numeric_limits<float>::quiet_NaN());
    for (std::size_t i = 0; i < bad.size(); i += 2) bad[i] = std::numeric_limits<float>::infinity();
    magnitude_db(*broken, bad, bad);
    for (float level : broken->levels) EXPECT_EQ(level, -120.0f);
}


// The levels, hop by hop, of a tone that stops, rests long enough for every
// bin to reach the floor, and comes back mid-hop, fed in blocks of uneven
// sizes: a digest of every level and of where the analyser stands, as this
// analyser gave them when it analysed every hop in full. The shortcuts over
// silence must leave all of it as it was.
TEST(SpectrumAnalyser, GivesTheSameLevelsThroughSoundSilenceAndSoundAgain) {
    auto analyser = Analyser::create(48000, 4096);
    ASSERT_TRUE(analyser);
    const auto tone = sine(1000.0, 0.7, 1.0, 48000);
    const std::vector<float> quiet(tone.size(), 0.0f);
    std::uint64_t digest = 1469598103934665603u;
    const auto mix = [&](std::uint64_t word) {
        for (int i = 0; i < 8; ++i) {
            digest ^= (word >> (8 * i)) & 0xFF;
            digest *= 1099511628211u;
        }
    };
    const std::size_t sizes[] = {2048, 1000, 37, 4096, 512, 3001};
    std::size_t at = 0, turn = 0;
    // 1 s of tone, 6 s of silence (the fall takes under 4), 1 s of tone.
    const auto feed = [&](const std::vector<float>& signal, std::size_t frames) {
        for (std::size_t done = 0; done < frames;) {
            const std::size_t n = std::min({sizes[turn++ % std::size(sizes)], frames - done, signal.size() - at});
            magnitude_db(*analyser, std::span(signal).subspan(at, n), std::span(signal).subspan(at, n));
            at = (at + n) % signal.size();
            done += n;
            for (float level : analyser->levels) mix(std::bit_cast<std::uint32_t>(level));
            mix(analyser->write_at);
            mix(analyser->countdown);
        }
    };
    feed(tone, 48000);
    feed(quiet, 6 * 48000);
    feed(tone, 48000);
    EXPECT_EQ(digest, 4934233822991140093u);
}

}  // namespace
}  // namespace morvalet::spectrum
