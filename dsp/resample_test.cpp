#include "dsp/resample.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace morvalet::resample {
namespace {

std::vector<float> sine(double frequency, double amplitude, std::size_t count, double rate) {
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] =
            static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate));
    return out;
}

// Frequency from the upward zero crossings of samples [from, to), placed
// between samples by linear interpolation.
double measured_frequency(const std::vector<float>& s, std::size_t from, std::size_t to,
                          double rate) {
    std::vector<double> crossings;
    for (std::size_t i = from; i + 1 < to; ++i)
        if (s[i] < 0.0f && s[i + 1] >= 0.0f) crossings.push_back(i + s[i] / (s[i] - s[i + 1]));
    if (crossings.size() < 2) return 0.0;
    return (crossings.size() - 1) * rate / (crossings.back() - crossings.front());
}

double rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(SincKernel, SizesItsTableByCutoffAndHalfWidth) {
    struct Case {
        double step;
        double cutoff;
        double half_width;
        std::size_t entries;
    };
    for (const Case& c :
         {Case{2.0, 0.5, 48.0, 12290}, Case{0.5, 1.0, 24.0, 6146}, Case{1.0, 1.0, 24.0, 6146},
          Case{48000.0 / 44100.0, 44100.0 / 48000.0, 24.0 * 48000.0 / 44100.0, 6690}}) {
        const SincKernel kernel = sinc_kernel(c.step);
        EXPECT_DOUBLE_EQ(kernel.cutoff, c.cutoff) << c.step;
        EXPECT_DOUBLE_EQ(kernel.half_width, c.half_width) << c.step;
        EXPECT_EQ(kernel.table.size(), c.entries) << c.step;
        EXPECT_DOUBLE_EQ(kernel.at(0.0), c.cutoff) << c.step;
        EXPECT_EQ(kernel.at(c.half_width + 1.0), 0.0) << c.step;
    }
    // At the input's own rate the kernel is 1 at 0 and 0 at whole samples.
    const SincKernel same = sinc_kernel(1.0);
    for (double t : {1.0, -2.0, 5.0, 23.0}) EXPECT_NEAR(same.at(t), 0.0, 1e-15) << t;
    EXPECT_NEAR(same.at(0.5), same.at(-0.5), 0.0);
    EXPECT_GT(same.at(0.5), 0.6);

    // A drastic shortening keeps its table bounded and its shape.
    const SincKernel drastic = sinc_kernel(1e6);
    EXPECT_LE(drastic.table.size(), largest_kernel_table);
    EXPECT_DOUBLE_EQ(drastic.at(0.0), 1e-6);
    EXPECT_NEAR(drastic.at(1e6), 0.0, 1e-15);
    EXPECT_LT(drastic.at(1.5e6), 0.0);  // the first negative lobe
}

TEST(ResampleSinc, KeepsTheFrequencyAndLevelOfASineBetween44100And48000) {
    struct Case {
        double from_rate;
        double to_rate;
        double frequency;
    };
    for (const Case& c : {Case{44100, 48000, 1000}, Case{48000, 44100, 1000},
                          Case{44100, 48000, 15000}, Case{48000, 44100, 19000}}) {
        const auto input =
            sine(c.frequency, 0.5, static_cast<std::size_t>(c.from_rate), c.from_rate);
        const auto output = resample_sinc(input, static_cast<std::uint64_t>(c.to_rate));
        ASSERT_EQ(output.size(), static_cast<std::size_t>(c.to_rate));
        // Away from the ends, where the kernel reaches past the input.
        const std::size_t from = 100, to = output.size() - 100;
        // Straight lines between samples place crossings of high tones a
        // little unevenly; the sample-by-sample check below is the exact one.
        EXPECT_NEAR(measured_frequency(output, from, to, c.to_rate), c.frequency,
                    1e-5 * c.frequency)
            << c.frequency;
        EXPECT_NEAR(20 * std::log10(rms(output, from, to) / (0.5 / std::sqrt(2.0))), 0.0, 0.01)
            << c.frequency;
        // Output j lies at j / to_rate seconds: the very sine, sample by sample.
        const auto ideal = sine(c.frequency, 0.5, output.size(), c.to_rate);
        double worst = 0.0;
        for (std::size_t j = from; j < to; ++j)
            worst = std::max(worst, std::fabs(double(output[j]) - ideal[j]));
        EXPECT_LT(worst, 1e-3) << c.from_rate << " to " << c.to_rate << " at " << c.frequency;
    }
}

TEST(ResampleSinc, RemovesWhatLiesAboveTheNewNyquistFrequency) {
    // Halving 48000 Hz: the new Nyquist frequency is 12000 Hz, and the
    // kernel's transition band ends about 12% of it above.
    for (double frequency : {15000.0, 20000.0, 23000.0}) {
        const auto output = resample_sinc(sine(frequency, 0.5, 48000, 48000), 24000);
        EXPECT_LT(20 * std::log10(rms(output, 100, output.size() - 100) / (0.5 / std::sqrt(2.0))),
                  -80.0)
            << frequency;
    }
    const auto kept = resample_sinc(sine(9000, 0.5, 48000, 48000), 24000);
    EXPECT_NEAR(20 * std::log10(rms(kept, 100, kept.size() - 100) / (0.5 / std::sqrt(2.0))), 0.0,
                0.01);
}

TEST(ResampleSinc, ReproducesTheInputAtTheSameLength) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> input(2000);
    for (float& x : input) x = uniform(random);
    const auto output = resample_sinc(input, input.size());
    ASSERT_EQ(output.size(), input.size());
    for (std::size_t i = 0; i < input.size(); ++i) ASSERT_NEAR(output[i], input[i], 1e-6) << i;
}

TEST(ResampleSinc, KeepsAConstantLevelAwayFromTheEnds) {
    for (std::uint64_t target : {500ull, 2000ull, 1500ull}) {
        const std::vector<float> ones(1000, 1.0f);
        const auto output = resample_sinc(ones, target);
        const double step = 1000.0 / target;
        const double d = 24.0 / std::min(1.0 / step, 1.0);
        double worst_at_the_ends = 0.0;
        for (std::size_t j = 0; j < output.size(); ++j) {
            const double x = step * j;
            if (x >= d + 1 && x <= 999 - d - 1) {
                ASSERT_NEAR(output[j], 1.0, 2e-3) << target << " " << j;
            } else {
                worst_at_the_ends = std::max(worst_at_the_ends, std::fabs(output[j] - 1.0));
            }
        }
        // Within reach of either end the sum runs over fewer taps.
        EXPECT_GT(worst_at_the_ends, 0.01) << target;
    }
}

TEST(ResampleSinc, ReadsNotFiniteSamplesAsZeroWithoutSpreadingThem) {
    auto input = sine(440, 0.5, 4000, 44100);
    auto zeroed = input;
    input[1000] = std::numeric_limits<float>::quiet_NaN();
    input[2500] = std::numeric_limits<float>::infinity();
    zeroed[1000] = zeroed[2500] = 0.0f;
    EXPECT_EQ(resample_sinc(input, 4354), resample_sinc(zeroed, 4354));
    // A sum too large for a float is written as 0.
    const std::vector<float> huge(100, std::numeric_limits<float>::max());
    for (float x : resample_sinc(huge, 300)) EXPECT_TRUE(std::isfinite(x));
}

TEST(ResampleSinc, GivesExactlyTheTargetCount) {
    EXPECT_TRUE(resample_sinc(std::vector<float>(100, 1.0f), 0).empty());
    EXPECT_EQ(resample_sinc({}, 5), std::vector<float>(5, 0.0f));
    EXPECT_EQ(resample_sinc(std::vector<float>{0.25f}, 1), std::vector<float>{0.25f});
    EXPECT_EQ(resample_sinc(std::vector<float>{1.0f}, 7).size(), 7u);
    // A drastic shortening finishes, with a bounded table.
    const std::vector<float> long_input(1'000'000, 0.5f);
    const auto few = resample_sinc(long_input, 4);
    ASSERT_EQ(few.size(), 4u);
    for (float x : few) EXPECT_TRUE(std::isfinite(x) && std::fabs(x) < 1.0f);
}

// The exact output, held as digests of the samples' bits (FNV-1a, with the
// length): a faster form of the sum must give the very same samples.
TEST(ResampleSinc, OutputStaysBitForBitTheSame) {
    std::vector<float> input(20000);
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<float>(0.4 * std::sin(0.0321 * i) + 0.1 * std::sin(1.7 * i));
    input[777] = std::numeric_limits<float>::quiet_NaN();
    const auto digest = [](const std::vector<float>& samples) {
        std::uint64_t h = 0xcbf29ce484222325ull;
        const auto mix = [&h](std::uint64_t value) {
            for (int i = 0; i < 8; ++i) {
                h ^= (value >> (8 * i)) & 0xff;
                h *= 0x100000001b3ull;
            }
        };
        mix(samples.size());
        for (float x : samples) mix(std::bit_cast<std::uint32_t>(x));
        return h;
    };
    struct Case {
        std::size_t from;
        std::uint64_t to;
        std::uint64_t expected;
    };
    for (const Case& c : {Case{20000, 21769, 0xa635cfdef9170cb1ull}, Case{20000, 18375, 0x8f10c640989e4230ull}, Case{20000, 7000, 0x0bfdbce511620fd2ull},
                          Case{20000, 20000, 0x1b85865e72c8c23full}, Case{300, 1001, 0x9d3960710eaf465cull}, Case{20000, 9, 0x9e671174a5e906c4ull}}) {
        const auto out = resample_sinc(std::span(input).first(c.from), c.to);
        EXPECT_EQ(digest(out), c.expected) << c.from << " to " << c.to;
    }
}

}  // namespace
}  // namespace morvalet::resample
