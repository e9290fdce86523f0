/*
 * Checks hash_display_text against a SipHash written separately in python3, and checks that a
 * divergence's key is the key of its debug text. python_keys writes the script to a temporary
 * folder, runs it as a command with the rounds, keys and hexadecimal messages, and reads back one
 * decimal key per message. The script is first checked on a known SipHash-2-4 case before it
 * judges the C++ keys.
 */
#include "application/studio/account/divergence_key.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/command_output_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "versioning/debug_text.hpp"
#include "versioning/history.hpp"

namespace morvalet::studio {
namespace divergence_key_test {

// SipHash written again from its paper, in python3: c compression rounds and
// d finalisation rounds over hexadecimal messages, one decimal key a line.
constexpr const char* python_siphash = R"(import sys
M = (1 << 64) - 1
def rotl(x, b): return ((x << b) | (x >> (64 - b))) & M
def rounds(v, n):
    for _ in range(n):
        v[0] = (v[0] + v[1]) & M; v[1] = rotl(v[1], 13); v[1] ^= v[0]; v[0] = rotl(v[0], 32)
        v[2] = (v[2] + v[3]) & M; v[3] = rotl(v[3], 16); v[3] ^= v[2]
        v[0] = (v[0] + v[3]) & M; v[3] = rotl(v[3], 21); v[3] ^= v[0]
        v[2] = (v[2] + v[1]) & M; v[1] = rotl(v[1], 17); v[1] ^= v[2]; v[2] = rotl(v[2], 32)
def siphash(c, d, k0, k1, m):
    v = [k0 ^ 0x736f6d6570736575, k1 ^ 0x646f72616e646f6d, k0 ^ 0x6c7967656e657261, k1 ^ 0x7465646279746573]
    whole = len(m) - len(m) % 8
    blocks = [int.from_bytes(m[i:i + 8], 'little') for i in range(0, whole, 8)]
    blocks.append(((len(m) & 0xff) << 56) | int.from_bytes(m[whole:], 'little'))
    for b in blocks:
        v[3] ^= b; rounds(v, c); v[0] ^= b
    v[2] ^= 0xff; rounds(v, d)
    return v[0] ^ v[1] ^ v[2] ^ v[3]
c, d, k0, k1 = (int(a, 0) for a in sys.argv[1:5])
for h in sys.argv[5:]: print(siphash(c, d, k0, k1, bytes.fromhex(h[1:])))
)";

// Two lowercase digits per byte, high half first: the byte 0xe9 becomes e9.
std::string hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out = "x";  // so that the empty message is an argument too
    for (const unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::vector<std::uint64_t> python_keys(const std::string& rounds_and_keys, const std::vector<std::string>& messages) {
    base::testing::TemporaryFolder folder;
    std::ofstream(folder / "siphash.py") << python_siphash;
    // The script path is wrapped in single quotes so that a folder path with spaces stays one
    // argument; the messages follow the rounds and keys.
    std::string command = "python3 '" + (folder / "siphash.py").string() + "' " + rounds_and_keys;
    for (const auto& message : messages) command += " " + hex(message);
    std::vector<std::uint64_t> keys;
    std::size_t at = 0;
    const std::string out = base::testing::command_output(command);
    // The script prints one line per message, in the order given, so the keys come back in the
    // order of the messages.
    while (at < out.size()) {
        const std::size_t end = out.find('\n', at);
        keys.push_back(std::stoull(out.substr(at, end - at)));
        at = end + 1;
    }
    return keys;
}

TEST(DivergenceKey, AgreesWithAnIndependentSipHashOverTheTextAndItsEnding) {
    // The python form first meets the published SipHash-2-4 vector of the
    // 15 bytes 00..0e under the key 00..0f.
    std::string fifteen;
    for (char b = 0; b < 15; ++b) fifteen += b;
    ASSERT_EQ(python_keys("2 4 0x0706050403020100 0x0f0e0d0c0b0a0908", {fifteen}),
              std::vector<std::uint64_t>{0xa129ca6149be45e5u});

    // Lengths sit around the 8-byte block: with the ending byte they are 1, 8, 9, 10 and 1003
    // bytes, so "Value {" fills exactly one block and the long text ends with 125 whole blocks and
    // 3 bytes over.
    const std::vector<std::string> texts = {"", "Value {", "Value { ", "Value { f", std::string(1000, 'q') + "é"};
    std::vector<std::string> ended;
    for (const auto& text : texts) ended.push_back(text + "\xff");
    // Rounds 1 and 3 with both keys 0, the parameters the header gives for the key.
    const auto expected = python_keys("1 3 0 0", ended);
    ASSERT_EQ(expected.size(), texts.size());
    for (std::size_t n = 0; n < texts.size(); ++n)
        EXPECT_EQ(hash_display_text(texts[n]), expected[n]) << texts[n].size() << " bytes";
}

TEST(DivergenceKey, IsTheKeyOfTheDebugTextAndTheSameEachTimeItIsListed) {
    using versioning::Divergence;
    const Divergence idea{Divergence::Idea{"Bridge", {}, versioning::IdeaId{3}, false}};
    const Divergence deletion{Divergence::Deletion{versioning::deleted::Track{{7, 1}}, {1, 0, 7}, {2, 0, 8}}};
    EXPECT_EQ(hash_display_text(idea), hash_display_text(versioning::debug_text(idea)));
    // A copied divergence keys the same, so a key taken when the view lists divergences still
    // finds the one listed again when the action runs.
    EXPECT_EQ(hash_display_text(Divergence{idea}), hash_display_text(idea));
    EXPECT_NE(hash_display_text(idea), hash_display_text(deletion));
    EXPECT_EQ(hash_display_text(deletion), python_keys("1 3 0 0", {versioning::debug_text(deletion) + "\xff"}).at(0));
}

}  // namespace divergence_key_test
}  // namespace morvalet::studio
