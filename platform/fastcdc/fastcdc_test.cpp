#include "platform/fastcdc/fastcdc.hpp"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <vector>

namespace morvalet::fastcdc {
namespace {

std::vector<std::uint8_t> seeded(std::size_t n, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::vector<std::uint8_t> v(n);
    for (auto& b : v) b = static_cast<std::uint8_t>(rng());
    return v;
}

// The cut as the rolling hash is usually written: one byte per step, the
// plain gear table and plain masks.
std::size_t reference_cut(const std::uint8_t* d, std::size_t n) {
    if (n > max_chunk_size) n = max_chunk_size;
    if (n <= min_chunk_size) return n;
    const std::size_t center = n < average_chunk_size ? n : average_chunk_size;
    std::uint64_t h = 0;
    for (std::size_t i = min_chunk_size; i < n / 2 * 2; ++i) {
        h = (h << 1) + gear[d[i]];
        const std::uint64_t mask = i < center / 2 * 2 ? small_chunk_mask : large_chunk_mask;
        if ((h & mask) == 0) return i;
    }
    return n;
}

std::vector<std::size_t> lengths(const std::vector<std::uint8_t>& data, bool reference) {
    std::vector<std::size_t> out;
    for (std::size_t at = 0; at < data.size();) {
        const std::size_t cut = reference ? reference_cut(data.data() + at, data.size() - at)
                                          : find_cut({data.data() + at, data.size() - at});
        out.push_back(cut);
        at += cut;
    }
    return out;
}

TEST(FastCdc, GearTableIsTheMd5OfRepeatedBytes) {
    for (unsigned b = 0; b < 256; ++b) {
        const std::vector<unsigned char> input(64, static_cast<unsigned char>(b));
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        ASSERT_EQ(EVP_Digest(input.data(), input.size(), digest, &size, EVP_md5(), nullptr), 1);
        std::uint64_t expected = 0;
        for (int i = 0; i < 8; ++i) expected = expected << 8 | digest[i];
        EXPECT_EQ(gear[b], expected) << "entry " << b;
    }
    EXPECT_EQ(gear[0], 0x3b5d3c7d207e37dcu);
}

TEST(FastCdc, CutsMatchAOneBytePerStepReference) {
    // Random data of several lengths: odd ones, ones ending between the
    // minimum and the average, and ones longer than the maximum.
    const std::size_t sizes[] = {20 << 20, 3 * min_chunk_size + 1, average_chunk_size - 3,
                                 9 * average_chunk_size + 7};
    unsigned seed = 1;
    for (std::size_t n : sizes) {
        const auto data = seeded(n, seed++);
        const auto got = lengths(data, false);
        EXPECT_EQ(got, lengths(data, true)) << n << " bytes";
        // Random data cuts near the average, not at the maximum.
        EXPECT_GT(got.size(), n / (2 * average_chunk_size));
        for (std::size_t i = 0; i + 1 < got.size(); ++i) {
            EXPECT_GE(got[i], min_chunk_size);
            EXPECT_LE(got[i], max_chunk_size);
        }
    }
}

TEST(FastCdc, LowEntropyDataCutsAtTheMaximum) {
    const std::vector<std::uint8_t> zeros(10 << 20, 0);
    EXPECT_EQ(lengths(zeros, false), (std::vector<std::size_t>{4194304, 4194304, 2097152}));
}

TEST(FastCdc, ShortInputsAreOneChunk) {
    const auto data = seeded(min_chunk_size + 1, 9);
    EXPECT_EQ(find_cut({data.data(), 0}), 0u);
    EXPECT_EQ(find_cut({data.data(), 1}), 1u);
    EXPECT_EQ(find_cut({data.data(), min_chunk_size}), min_chunk_size);
    // One byte past the minimum: an odd length whose last byte is never a cut.
    EXPECT_EQ(find_cut(data), min_chunk_size + 1);
}

TEST(FastCdc, CutsDoNotDependOnBytesBeyondTheMaximum) {
    auto data = seeded(max_chunk_size + 1000, 11);
    const std::size_t cut = find_cut(data);
    for (std::size_t i = max_chunk_size; i < data.size(); ++i) data[i] ^= 0x5a;
    EXPECT_EQ(find_cut(data), cut);
    EXPECT_EQ(find_cut({data.data(), max_chunk_size}), cut);
}

}  // namespace
}  // namespace morvalet::fastcdc
