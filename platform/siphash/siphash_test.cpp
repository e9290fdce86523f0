/*
 * Checks the SipHash code against the published SipHash-2-4 vectors and against the SipHash-1-3
 * hash that python3 gives for bytes. It also checks that splitting the input across write() calls
 * leaves the result unchanged. Every message is the counting bytes 0, 1, ..., n-1.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/siphash/siphash.hpp"

namespace morvalet::siphash {
namespace {

std::vector<std::byte> counting_bytes(std::size_t n) {
    std::vector<std::byte> bytes(n);
    // The cast keeps the low 8 bits, so lengths above 256 would repeat 0..255; every length used
    // here stays below that.
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::byte>(i);
    return bytes;
}

// Read little-endian, k0 holds key bytes 00 to 07 and k1 holds 08 to 0f, lowest byte first.
constexpr std::uint64_t reference_k0 = 0x0706050403020100ULL;
constexpr std::uint64_t reference_k1 = 0x0f0e0d0c0b0a0908ULL;

// The published SipHash-2-4 vectors: key 00 01 .. 0f, message 00 01 .. n-1.
TEST(SipHash, TwoFourMatchesThePublishedVectors) {
    struct Case {
        std::size_t length;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {0, 0x726fdb47dd0e0e31ULL},
        {1, 0x74f839c593dc67fdULL},
        {15, 0xa129ca6149be45e5ULL},
        {63, 0x958a324ceb064572ULL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sip24_hash(reference_k0, reference_k1, counting_bytes(c.length)), c.expected)
            << "length " << c.length;
    }
}

// Python's own hash of bytes is SipHash-1-3; with PYTHONHASHSEED=0 its keys
// are zero. Python reports the hash as a signed 64-bit value and turns -1
// into -2, which no case here reaches.
TEST(SipHash, OneThreeAgreesWithPython) {
    // The lengths sit on both sides of the 8-byte word boundaries, so finish() sees tails of 0, 1,
    // 4 and 7 bytes.
    const std::vector<std::size_t> lengths = {1, 7, 8, 9, 15, 16, 17, 31, 64, 100};
    // The mask turns Python's signed hash into the unsigned value that fscanf reads with %llu.
    std::string script = "print(' '.join(str(hash(bytes(range(n))) & 0xffffffffffffffff) for n in [";
    for (std::size_t n : lengths) script += std::to_string(n) + ",";
    script += "]))";
    const std::string command = "PYTHONHASHSEED=0 python3 -c \"" + script + "\"";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    for (std::size_t n : lengths) {
        unsigned long long expected = 0;
        ASSERT_EQ(std::fscanf(pipe, "%llu", &expected), 1) << "python3 gave no hash for length " << n;
        EXPECT_EQ(sip13_hash(0, 0, counting_bytes(n)), expected) << "length " << n;
    }
    // A nonzero status means python3 did not run the script successfully.
    EXPECT_EQ(pclose(pipe), 0);
}

TEST(SipHash, FeedingInPiecesEqualsFeedingAtOnce) {
    const auto bytes = counting_bytes(41);
    // Splits 0 and 41 leave one write empty, 5 and 13 stop in the middle of a word, and 8 ends
    // exactly on a word.
    for (std::size_t split : {0, 1, 5, 8, 13, 40, 41}) {
        Hasher h = sip13(123, 456);
        h.write(std::span(bytes).first(split));
        h.write(std::span(bytes).subspan(split));
        EXPECT_EQ(h.finish(), sip13_hash(123, 456, bytes)) << "split at " << split;
    }
}

}  // namespace
}  // namespace morvalet::siphash
