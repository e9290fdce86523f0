// The stretches' exact output for a few settings, held as digests of their
// samples' bits: a rework of how the stretches keep their sums (and not of
// what they add) must reproduce them bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/analysis/signals_for_tests.hpp"
#include "dsp/analysis/stretch.hpp"

namespace morvalet::stretch {
namespace {

// FNV-1a over every sample's bits, channel after channel, with the lengths.
std::uint64_t digest(const std::vector<std::vector<float>>& channels) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&h](std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            h ^= (value >> (8 * i)) & 0xff;
            h *= 0x100000001b3ull;
        }
    };
    for (const auto& channel : channels) {
        mix(channel.size());
        for (float x : channel) mix(std::bit_cast<std::uint32_t>(x));
    }
    return h;
}

TEST(StretchDigest, OutputsStayBitForBitTheSame) {
    constexpr std::uint32_t rate = 48000;
    // 0.37 s and 13 samples: no whole number of hops or grains. Two tones
    // with clicks, unlike on the two sides.
    auto left = analysis::testing::sine(220.0, 0.4, 0.37, rate);
    auto right = analysis::testing::sine(331.0, 0.3, 0.37, rate);
    for (int i = 0; i < 13; ++i) {
        left.push_back(0.1f);
        right.push_back(-0.1f);
    }
    for (std::size_t at = 2000; at < left.size(); at += 6000) {
        left[at] += 0.5f;
        right[at + 7] -= 0.5f;
    }
    const std::span<const float> stereo[] = {left, right};
    struct Case {
        const char* what;
        StretchSettings settings;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {"tonal longer", {1.5, 0, true}, 0xa316591aa4706686ull},
        {"tonal shorter", {0.7, 0, true}, 0x7580f13851a82ff4ull},
        {"tonal transposed", {1.0, 300, true}, 0x95b23ef44ca7d0d7ull},
        {"rhythmic longer", {1.5, 0, false}, 0x1be0fbcbf913f066ull},
        {"rhythmic shorter", {0.8, 0, false}, 0x45ae3d4498527492ull},
        {"rhythmic transposed", {1.25, -200, false}, 0xa41f6f04f36bc093ull},
    };
    for (const Case& c : cases) {
        const auto out = stretch(stereo, rate, c.settings, {});
        ASSERT_TRUE(out) << c.what;
        EXPECT_EQ(digest(*out), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace morvalet::stretch
