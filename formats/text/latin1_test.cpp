/*
 * Tests decode_latin1 on chosen inputs, which are compared with raw expected bytes, and on all 256
 * byte values. The results are checked with the base UTF-8 helpers for validity, code points and
 * length.
 */
#include "formats/text/latin1.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "base/utf8.hpp"

namespace morvalet::import {
namespace {

// Builds the expected result as raw chars, so that bytes above 0x7F are compared exactly.
std::string bytes_of(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// Copies the ints into a byte vector, since decode_latin1 takes a span of bytes.
std::string decode(std::initializer_list<int> values) {
    std::vector<std::uint8_t> in;
    for (int v : values) in.push_back(static_cast<std::uint8_t>(v));
    return decode_latin1(in);
}

TEST(Latin1, ConvertsEachByteToTheCharacterOfTheSameNumber) {
    struct Case {
        std::initializer_list<int> in;
        std::initializer_list<int> out;
    };
    const Case cases[] = {
        {{}, {}},
        {{0x61, 0x62, 0x63}, {0x61, 0x62, 0x63}},
        {{0x7F}, {0x7F}},
        {{0x80}, {0xC2, 0x80}},
        {{0xBF}, {0xC2, 0xBF}},
        {{0xC0}, {0xC3, 0x80}},
        {{0xFF}, {0xC3, 0xBF}},
        {{0x41, 0xE9}, {0x41, 0xC3, 0xA9}},
        // Already UTF-8 is not recognised: each byte is its own character.
        {{0xC3, 0xA9}, {0xC3, 0x83, 0xC2, 0xA9}},
        // NUL bytes are kept; trimming them is the caller's business.
        {{0x31, 0x00, 0x00}, {0x31, 0x00, 0x00}},
    };
    for (const Case& c : cases) EXPECT_EQ(decode(c.in), bytes_of(c.out));
}

TEST(Latin1, EveryByteGivesOneWellFormedCharacterInOrder) {
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
    const std::string text = decode_latin1(all);
    ASSERT_TRUE(base::is_valid_utf8(text));
    // The 128 bytes below 0x80 take one byte each, and the 128 at or above it take two each.
    EXPECT_EQ(text.size(), 256u + 128u);
    std::size_t at = 0;
    for (int i = 0; i < 256; ++i) {
        // next_code_point moves `at` past each decoded character; after all 256 it must sit
        // exactly at the end of the text.
        auto cp = base::next_code_point(text, at);
        ASSERT_TRUE(cp.has_value());
        EXPECT_EQ(*cp, static_cast<char32_t>(i));
    }
    EXPECT_EQ(at, text.size());

    // A long run of high bytes doubles in size beyond the reserve made for the input, and each
    // pair still counts as one code point.
    std::vector<std::uint8_t> high(1000, 0xE9);
    const std::string wide = decode_latin1(high);
    EXPECT_EQ(wide.size(), 2000u);
    EXPECT_EQ(base::code_point_count(wide), 1000u);
}

}  // namespace
}  // namespace morvalet::import
