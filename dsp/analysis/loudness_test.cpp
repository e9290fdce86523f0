/*
 * Checks the stereo loudness meter: sub-block length, readings of silence and reference tones,
 * readings that stay identical to the bit whatever blocks the samples arrive in, gating of quiet
 * passages, non-finite samples, reset, and the histogram that integrated loudness is read from.
 * Most tests push a whole signal through `measured`, which cuts both channels into equal blocks
 * and calls `process` on each in turn, so one signal can be compared across block sizes.
 * `mean_square_of` turns a target loudness into a mean square, which lets histogram tests land
 * values on exact bin edges. The last test compares the meter with ffmpeg's ebur128 filter over a
 * written WAV file, and is skipped when ffmpeg is absent.
 */
#include "dsp/analysis/loudness.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>
#include <string>

#include "base/temporary_folder_for_tests.hpp"
#include "dsp/analysis/signals_for_tests.hpp"

namespace morvalet::loudness {
namespace {

using analysis::testing::append;
using analysis::testing::from_db;
using analysis::testing::sine;

// The meter's reading when there is nothing to measure; the tests compare against it with exact
// equality.
constexpr double minus_infinity = -std::numeric_limits<double>::infinity();

// The mean square whose loudness is `lufs`, nudged up until it reads at
// least that much.
double mean_square_of(double lufs) {
    // Inverts lufs = -0.691 + 10·log10(m), the formula the inversion assumes for loudness_of; for
    // -23 this gives about 0.005875. Rounding in pow can leave m one ulp short, so the loop below
    // steps it up one representable double at a time until it reads at least lufs, which keeps
    // values such as -70.0 from slipping into the bin below.
    double m = std::pow(10.0, (lufs + 0.691) / 10.0);
    while (loudness_of(m) < lufs) m = std::nextafter(m, 1e300);
    return m;
}

// Block count follows left's length, so right must be at least as long. The last block takes the
// remainder: 48000 samples in blocks of 512 give 93 full blocks and one of 384.
Meter measured(std::uint32_t rate, const std::vector<float>& left, const std::vector<float>& right,
               std::size_t block = 512) {
    Meter meter(rate);
    for (std::size_t at = 0; at < left.size(); at += block) {
        const std::size_t n = std::min(block, left.size() - at);
        meter.process(std::span(left).subspan(at, n), std::span(right).subspan(at, n));
    }
    return meter;
}

TEST(LoudnessMeter, CutsSubBlocksOfOneTenthOfASecond) {
    // A tenth of the rate, but never below one sample: 5 Hz gives 1 where 5/10 would give 0, and a
    // rate of 0 also gives 1.
    for (auto [rate, length] : {std::pair{44100u, 4410u}, {48000u, 4800u}, {96000u, 9600u}, {5u, 1u}, {0u, 1u}})
        EXPECT_EQ(Meter(rate).segment_length, length) << rate;
}

TEST(LoudnessMeter, MeasuresSilenceAsNothing) {
    const std::vector<float> silence(48000, 0.0f);
    const Meter meter = measured(48000, silence, silence);
    // 48000 samples at 4800 per sub-block complete exactly 10.
    EXPECT_EQ(meter.completed, 10u);
    EXPECT_EQ(momentary_loudness(meter), minus_infinity);
    EXPECT_EQ(short_term_loudness(meter), minus_infinity);
    EXPECT_EQ(integrated_loudness(meter), minus_infinity);
    EXPECT_EQ(meter.true_peak, 0.0);
    EXPECT_EQ(true_peak_db(meter), minus_infinity);
    // Silent blocks never reach the histogram, so even a level far below any gate finds no blocks.
    EXPECT_FALSE(meter.gating.count_above(-1000.0).any);
    // Before the first sub-block completes there is nothing to read either.
    EXPECT_EQ(momentary_loudness(Meter(48000)), minus_infinity);
}

// Reference readings of BS.1770 and of the broadcasters' test signals.
TEST(LoudnessMeter, ReadsTheReferenceSignals) {
    struct Case {
        const char* what;
        std::uint32_t rate;
        double frequency, left_db, right_db, seconds;
        double (*reading)(const Meter&);
        double expected, tolerance;
    };
    // Marks a channel as silent: its sine is built with amplitude 0 rather than from_db(-1000).
    const double off = -1000.0;
    // A 400 ms signal fills exactly one momentary window. With one channel at 0 dBFS and the other
    // silent, the reading is 3.01 dB lower than the same tone in both channels, because the sum
    // carries half the power.
    const Case cases[] = {
        {"997 Hz at -20 dBFS in both channels, after 400 ms", 48000, 997, -20, -20, 0.4, momentary_loudness, -20.0, 0.05},
        {"997 Hz at 0 dBFS in one channel", 48000, 997, 0, off, 1.0, momentary_loudness, -3.01, 0.05},
        {"1 kHz at -23 dBFS in both channels", 48000, 1000, -23, -23, 5.0, integrated_loudness, -23.0, 0.1},
        {"1 kHz at -23 dBFS in both channels at 44100 Hz", 44100, 1000, -23, -23, 5.0, integrated_loudness, -23.0, 0.1},
        {"1 kHz at -23 dBFS, 3 s", 48000, 1000, -23, -23, 3.0, short_term_loudness, -23.0, 0.1},
    };
    for (const Case& c : cases) {
        const auto left = sine(c.frequency, c.left_db == off ? 0.0 : from_db(c.left_db), c.seconds, c.rate);
        const auto right = sine(c.frequency, c.right_db == off ? 0.0 : from_db(c.right_db), c.seconds, c.rate);
        EXPECT_NEAR(c.reading(measured(c.rate, left, right)), c.expected, c.tolerance) << c.what;
    }
}

// The readings are fixed to the last bit, whatever the blocks: an export's
// levelling, and so the bytes of its file, follow from them. The signal
// ends in a fading tail whose filter states fall far enough to be flushed.
TEST(LoudnessMeter, KeepsItsReadingsToTheBit) {
    // The right channel is a 61 Hz sine plus xorshift noise. x never exceeds 2^32, so x·2^-34
    // stays in [0, 0.25): a small positive offset that is identical on every run.
    std::vector<float> left = sine(997.0, 0.6, 3.0, 48000), right = sine(61.0, 0.3, 3.0, 48000, 1.0);
    std::uint32_t x = 99;
    for (std::size_t i = 0; i < left.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        right[i] += static_cast<float>(x) * 0x1p-34f;
    }
    for (std::size_t i = 0; i < 48000; ++i) {
        // 0.99^i falls to zero in float after about 10,300 samples, since 48000·ln 0.99 is near
        // -482. That leaves the tail exactly zero, so the filter states can be flushed. The sign
        // alternates each sample, putting the tail at the Nyquist frequency.
        const float fade = std::pow(0.99f, static_cast<float>(i));
        left.push_back(0.5f * fade * ((i & 1) ? 1.0f : -1.0f));
        right.push_back(0.0f);
    }
    // A single NaN must neither change the readings nor make them depend on where the block edges
    // fall.
    left[12345] = std::numeric_limits<float>::quiet_NaN();
    // Block sizes of 512, 4801 (which does not divide the 4800-sample sub-block) and the whole
    // signal in one call must all give the same bits.
    for (const std::size_t block : {std::size_t{512}, std::size_t{4801}, left.size()}) {
        const Meter meter = measured(48000, left, right, block);
        // Exact equality rather than EXPECT_NEAR: any change to the filter arithmetic or to the
        // order of summation shows up here.
        EXPECT_EQ(integrated_loudness(meter), -0x1.beb9cf56de696p+2) << block;
        EXPECT_EQ(meter.true_peak, 0x1.52419acad95f1p-1) << block;
        // The last 400 ms hold only the zeroed tail and a silent right channel, so the momentary
        // reading is empty. The 3 s short-term window still reaches back into the tones.
        EXPECT_EQ(momentary_loudness(meter), minus_infinity) << block;
        EXPECT_EQ(short_term_loudness(meter), -0x1.107ae8a60fbd3p+3) << block;
    }
}

// Long silences between passages and at the end: the filters come to rest
// in true zeros (a reading of silence is no loudness at all), and the
// readings are those of a meter that filtered every zero.
TEST(LoudnessMeter, KeepsItsReadingsToTheBitThroughLongSilences) {
    // The layout is 1 s of tones, 4 s + 123 samples of silence, 1.3 s of tones, then 2 s + 7
    // samples of silence: 398530 samples in all.
    std::vector<float> left = sine(440.0, 0.5, 1.0, 48000), right = sine(90.0, 0.25, 1.0, 48000);
    left.resize(left.size() + 4 * 48000 + 123, 0.0f);
    right.resize(left.size(), 0.0f);
    append(left, sine(3000.0, 0.1, 1.3, 48000));
    append(right, sine(1000.0, 0.7, 1.3, 48000, 0.5));
    left.resize(left.size() + 2 * 48000 + 7, 0.0f);
    right.resize(left.size(), 0.0f);
    for (const std::size_t block : {std::size_t{64}, std::size_t{512}, std::size_t{4801}, left.size()}) {
        const Meter meter = measured(48000, left, right, block);
        EXPECT_EQ(integrated_loudness(meter), -0x1.ee24c62a784fep+2) << block;
        EXPECT_EQ(momentary_loudness(meter), minus_infinity) << block;
        EXPECT_EQ(short_term_loudness(meter), -0x1.55e43c261a80ap+3) << block;
        // 398530 / 4800 gives 83 completed sub-blocks (398400 samples); the last 130 samples sit
        // in an unfinished one.
        EXPECT_EQ(meter.completed, 83u) << block;
        // After 2 s of silence every biquad state in both K-weighting stages must be exactly zero,
        // not merely tiny.
        for (const KWeighting& channel : meter.filters)
            for (const Biquad& section : {channel.pre_filter, channel.high_pass})
                EXPECT_TRUE(section.s1 == 0.0 && section.s2 == 0.0) << block;
    }
}

// The -80 dBFS ends fall below the -70 LUFS absolute gate. The -36 passages sit 13 LU under the
// -23 programme, and so below the relative gate 10 LU under the mean.
TEST(LoudnessMeter, GatesQuietPassagesOutOfTheIntegratedLoudness) {
    // Passages 13 LU below the programme do not lower its integrated
    // loudness, nor do passages below -70 LUFS.
    constexpr std::uint32_t rate = 48000;
    std::vector<float> signal;
    append(signal, sine(1000, from_db(-80), 1.0, rate));
    append(signal, sine(1000, from_db(-36), 2.0, rate));
    append(signal, sine(1000, from_db(-23), 20.0, rate));
    append(signal, sine(1000, from_db(-36), 2.0, rate));
    append(signal, sine(1000, from_db(-80), 1.0, rate));
    const Meter meter = measured(rate, signal, signal);
    EXPECT_NEAR(integrated_loudness(meter), -23.0, 0.1);
    // The momentary window covers only the final second, which is at -80.
    EXPECT_NEAR(momentary_loudness(meter), -80.0, 0.1);
    // Without the relative gate the quiet passages would count.
    EXPECT_LT(loudness_of(meter.gating.count_above(-1000.0).mean), -23.5);
}

// NaN, +inf and -inf are scattered every 997th sample from sample 100. The meter must match a copy
// that has zeros in those places: same sub-block energies, same true peak, same histogram counts.
TEST(LoudnessMeter, ReadsNonFiniteSamplesAsSilence) {
    constexpr std::uint32_t rate = 48000;
    auto broken = sine(440, 0.5, 1.0, rate);
    auto zeroed = broken;
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (std::size_t i = 100; i < broken.size(); i += 997) {
        broken[i] = bad[i % 3];
        zeroed[i] = 0.0f;
    }
    const Meter a = measured(rate, broken, broken);
    const Meter b = measured(rate, zeroed, zeroed);
    EXPECT_EQ(a.segments, b.segments);
    EXPECT_EQ(a.true_peak, b.true_peak);
    EXPECT_EQ(a.gating.counts, b.gating.counts);
    EXPECT_TRUE(std::isfinite(integrated_loudness(a)));
}

TEST(LoudnessMeter, ConsumesOnlyWholePairsAndStartsAgainAfterReset) {
    constexpr std::uint32_t rate = 48000;
    const auto tone = sine(997, 0.3, 1.0, rate);
    // 4799 samples is one short of a 4800-sample sub-block, so the call uses only 4799 pairs and
    // completes nothing.
    const std::vector<float> shorter(tone.begin(), tone.begin() + 4799);
    Meter meter(rate);
    meter.process(tone, shorter);
    EXPECT_EQ(meter.segment_filled, 4799u);
    EXPECT_EQ(meter.completed, 0u);
    // The first 4799 pairs of the longer left channel go no further than the shorter right one.
    meter.process(tone, tone);
    EXPECT_TRUE(std::isfinite(integrated_loudness(meter)));

    // A reading kept from before does not outlive the reset, nor the blocks
    // counted after it.
    meter.reset();
    // A reset must clear the integrated reading as well as the counts.
    EXPECT_EQ(integrated_loudness(meter), minus_infinity);
    meter.process(tone, tone);
    // A meter that received the tone in one call is the reference; the reset meter must match it
    // exactly.
    const Meter fresh = measured(rate, tone, tone, tone.size());
    EXPECT_EQ(integrated_loudness(meter), integrated_loudness(fresh));
    EXPECT_EQ(meter.segments, fresh.segments);
    EXPECT_EQ(meter.true_peak, fresh.true_peak);
    EXPECT_EQ(meter.gating.counts, fresh.gating.counts);
}

TEST(LoudnessHistogram, PutsBlocksInTenthOfADecibelBins) {
    struct Case {
        double lufs;
        std::optional<std::size_t> bin;
    };
    // Bins start at -70 and are 0.1 LU wide, bin = floor((lufs + 70)·10): -69.95 gives 0.5, so bin
    // 0; -23.05 gives 469.5, so bin 469; 4.95 gives 749. Anything at or above that goes into bin
    // 749, and anything below -70 is dropped.
    for (const Case& c : {Case{-70.0, 0}, Case{-69.95, 0}, Case{-69.85, 1}, Case{-23.05, 469}, Case{4.95, 749},
                          Case{5.0, 749}, Case{60.0, 749}, Case{-70.001, std::nullopt}, Case{-100.0, std::nullopt}}) {
        Histogram histogram;
        const double m = mean_square_of(c.lufs);
        histogram.add(m);
        for (std::size_t k = 0; k < Histogram::bins; ++k) {
            const bool here = c.bin == k;
            EXPECT_EQ(histogram.counts[k], here ? 1u : 0u) << c.lufs << " bin " << k;
            // Each bin sums the mean squares it receives, so a single block leaves exactly m
            // there.
            EXPECT_EQ(histogram.energies[k], here ? m : 0.0) << c.lufs << " bin " << k;
        }
    }
    Histogram histogram;
    // Zero, negative and NaN mean squares have no loudness and are not counted.
    for (double nothing : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) histogram.add(nothing);
    EXPECT_EQ(histogram.count_above(-1000.0).any, false);
}

TEST(LoudnessHistogram, KeepsAFullCountAtItsLargestValue) {
    Histogram histogram;
    // One below 4294967295 (2^32 - 1). The count stops at that value while the energy keeps adding
    // all three blocks. -22.95 gives (47.05·10) and so falls in bin 470.
    histogram.counts[470] = 4294967294u;
    const double m = mean_square_of(-22.95);
    for (int i = 0; i < 3; ++i) histogram.add(m);
    EXPECT_EQ(histogram.counts[470], 4294967295u);
    EXPECT_DOUBLE_EQ(histogram.energies[470], 3 * m);
}

TEST(LoudnessHistogram, CountsTheBlocksAboveALevel) {
    Histogram histogram;
    // These land in bins 99, 399 and 599. Each sits 0.05 under a round level, so -30 excludes the
    // middle block while -31 includes it.
    const double quiet = mean_square_of(-60.05), middle = mean_square_of(-30.05), loud = mean_square_of(-10.05);
    for (double m : {quiet, middle, loud}) histogram.add(m);
    struct Case {
        double level;
        bool any;
        double mean;
    };
    const double none = std::numeric_limits<double>::quiet_NaN();
    // A NaN level counts every block, as a very low level does. A level with nothing above it
    // gives any = false and a NaN mean.
    for (const Case& c : {Case{-75.0, true, (quiet + middle + loud) / 3}, Case{-70.0, true, (quiet + middle + loud) / 3},
                          Case{std::numeric_limits<double>::quiet_NaN(), true, (quiet + middle + loud) / 3},
                          Case{-31.0, true, (middle + loud) / 2}, Case{-30.0, true, loud / 1},
                          Case{5.0, false, none}, Case{100.0, false, none}}) {
        const auto above = histogram.count_above(c.level);
        EXPECT_EQ(above.any, c.any) << c.level;
        if (c.any) {
            EXPECT_DOUBLE_EQ(above.mean, c.mean) << c.level;
        } else {
            EXPECT_TRUE(std::isnan(above.mean)) << c.level;
        }
    }
}

// ffmpeg's loudness filter as the outside judge.
struct Judged {
    // The last M:, S:, I: and Peak: values from ffmpeg's ebur128 summary, in LUFS and dBTP.
    double momentary, short_term, integrated, true_peak;
};

std::optional<Judged> ffmpeg_readings(const std::filesystem::path& wav) {
    // ffmpeg writes its log to stderr, so 2>&1 sends it into the pipe that is read here.
    const std::string command = "ffmpeg -nostats -hide_banner -i '" + wav.native() +
                                "' -filter_complex ebur128=peak=true -f null - 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // A non-zero exit status from ffmpeg means no readings.
    if (::pclose(pipe) != 0) return std::nullopt;

    // ffmpeg may print a summary of an empty first pass before the real one,
    // and the summary follows the last frame: the last of each reading counts.
    auto last_reading = [&output](std::string_view label) -> std::optional<double> {
        // rfind takes the label's last occurrence. strtod skips the spaces after the label, and a
        // label with no number after it gives nothing.
        const std::size_t at = output.rfind(label);
        if (at == std::string::npos) return std::nullopt;
        const char* text = output.c_str() + at + label.size();
        char* end = nullptr;
        const double value = std::strtod(text, &end);
        if (end == text) return std::nullopt;
        return value;
    };
    const auto momentary = last_reading("M:"), short_term = last_reading("S:");
    const auto integrated = last_reading("I:"), peak = last_reading("Peak:");
    // Every reading must be found, or the whole result is empty.
    if (!momentary || !short_term || !integrated || !peak) return std::nullopt;
    return Judged{*momentary, *short_term, *integrated, *peak};
}

// A programme of tones, noise and inter-sample peaks at changing levels.
std::pair<std::vector<float>, std::vector<float>> programme(std::uint32_t rate) {
    std::vector<float> left, right;
    append(left, sine(440, from_db(-12), 2.0, rate));
    append(right, sine(3000, from_db(-18), 2.0, rate));
    std::uint32_t seed = 12345;
    // A linear congruential generator mapped to [-0.05, 0.05): seed / 2^32 is in [0, 1), minus
    // 0.5, times 0.1.
    auto noise = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>((static_cast<double>(seed) / 4294967296.0 - 0.5) * 0.1);
    };
    for (std::uint32_t i = 0; i < 2 * rate; ++i) {
        left.push_back(noise());
        right.push_back(noise());
    }
    // Samples at +-0.3536 of a wave that reaches 0.5 between them.
    append(left, sine(rate / 4.0, 0.5, 2.5, rate, std::numbers::pi / 4));
    // The right channel carries a quiet 100 Hz tone while the left holds the inter-sample peaks.
    append(right, sine(100, from_db(-40), 2.5, rate));
    return {left, right};
}

TEST(LoudnessMeter, AgreesWithFfmpeg) {
    // Skipped rather than failed on machines without ffmpeg.
    if (std::system("ffmpeg -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
    for (std::uint32_t rate : {48000u, 44100u}) {
        const auto [left, right] = programme(rate);
        base::testing::TemporaryFolder folder;
        const auto wav = folder / "programme.wav";
        analysis::testing::write_float_wav(wav, left, right, rate);
        const auto judged = ffmpeg_readings(wav);
        ASSERT_TRUE(judged) << rate;

        // Blocks of 1000 samples divide neither sub-block length, 4800 or 4410. Loudness must
        // agree within 0.15 LU and true peak within 0.2 dB.
        const Meter meter = measured(rate, left, right, 1000);
        EXPECT_NEAR(integrated_loudness(meter), judged->integrated, 0.15) << rate;
        EXPECT_NEAR(momentary_loudness(meter), judged->momentary, 0.15) << rate;
        EXPECT_NEAR(short_term_loudness(meter), judged->short_term, 0.15) << rate;
        EXPECT_NEAR(true_peak_db(meter), judged->true_peak, 0.2) << rate;
    }
}

}  // namespace
}  // namespace morvalet::loudness
