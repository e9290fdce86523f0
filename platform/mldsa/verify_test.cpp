/*
 * Checks ML-DSA-65 verification against known vectors read from a text file. Each vector must
 * verify as given. It must stop verifying when one bit of the signature or key flips, when the
 * message or context changes, when a length is wrong or the context is too long, and when the hint
 * bytes break their encoding. vectors() turns the file's "name value" lines into Vector records.
 * The tests rely on the file holding exactly four vectors, and on the hint layout of the first
 * one.
 */
#include "platform/mldsa/verify.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace morvalet::mldsa {
namespace verify_test {

using Bytes = std::vector<std::uint8_t>;

struct Vector {
    std::string name;
    Bytes public_key, message, context, signature;
};

// Each two characters make one byte, so "0aff" gives 0x0a and 0xff. A lone last character is
// skipped.
Bytes from_hex(const std::string& text) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) out.push_back(std::stoi(text.substr(i, 2), nullptr, 16));
    return out;
}

// The vectors made by tools/make-signature-vectors.mjs.
std::vector<Vector> vectors() {
    // The path is built from the MORVALET_SOURCE_DIR macro. A file that cannot be opened yields no
    // lines and an empty result, which the size assertion below then catches.
    std::ifstream in(std::string(MORVALET_SOURCE_DIR) + "/platform/mldsa/testdata/vectors.txt");
    std::vector<Vector> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto space = line.find(' ');
        const std::string name = line.substr(0, space);
        // A line with no space gives the key alone, with an empty value, and so an empty byte
        // string.
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        // A "vector" line starts a new record. The key lines after it fill that record, and a
        // repeated key overwrites the earlier value.
        if (name == "vector") out.push_back({value, {}, {}, {}, {}});
        else if (name == "public_key") out.back().public_key = from_hex(value);
        else if (name == "message") out.back().message = from_hex(value);
        else if (name == "context") out.back().context = from_hex(value);
        else if (name == "signature") out.back().signature = from_hex(value);
    }
    return out;
}

TEST(MldsaVerify, AcceptsTheVectorsAndRefusesAnyChangedPart) {
    const auto all = vectors();
    // Exactly four records must come from the file, so a lost or extra vector fails here and not
    // silently.
    ASSERT_EQ(all.size(), 4u);
    for (const auto& v : all) {
        SCOPED_TRACE(v.name);
        EXPECT_TRUE(verify(v.public_key, v.message, v.context, v.signature));

        // One bit of the challenge, of z, of the hints, of the key and of
        // the message each breaks it.
        for (std::size_t at : {std::size_t{0}, std::size_t{47}, std::size_t{48}, std::size_t{1500},
                               signature_bytes - 1}) {
            auto signature = v.signature;
            // The low bit is flipped at the first byte, at 47 and 48, in the middle and at the
            // last byte.
            signature[at] ^= 0x01;
            EXPECT_FALSE(verify(v.public_key, v.message, v.context, signature)) << at;
        }
        for (std::size_t at : {std::size_t{0}, std::size_t{31}, std::size_t{32}, public_key_bytes - 1}) {
            auto key = v.public_key;
            // Here the top bit of each chosen key byte is flipped instead.
            key[at] ^= 0x80;
            EXPECT_FALSE(verify(key, v.message, v.context, v.signature)) << at;
        }
        auto message = v.message;
        message.push_back(0);
        EXPECT_FALSE(verify(v.public_key, message, v.context, v.signature));
        auto context = v.context;
        // The context must differ from the original whatever its length: an empty one gains a
        // byte, a non-empty one loses its last.
        if (context.empty()) context.push_back('x');
        else context.pop_back();
        EXPECT_FALSE(verify(v.public_key, v.message, context, v.signature));
    }
}

TEST(MldsaVerify, RefusesWrongLengthsAndContextsAboveTheLimit) {
    // Only the first vector is used; its lengths are the exact sizes, so one byte more or less is
    // refused.
    const auto v = vectors().front();
    auto longer = v.signature;
    longer.push_back(0);
    EXPECT_FALSE(verify(v.public_key, v.message, v.context, longer));
    EXPECT_FALSE(verify(v.public_key, v.message, v.context, Bytes(v.signature.begin(), v.signature.end() - 1)));
    EXPECT_FALSE(verify(Bytes(v.public_key.begin(), v.public_key.end() - 1), v.message, v.context, v.signature));
    // 256 bytes is one above max_context_bytes.
    EXPECT_FALSE(verify(v.public_key, v.message, Bytes(256, 'c'), v.signature));
    EXPECT_FALSE(verify({}, {}, {}, {}));
}

// The hints are the last 61 bytes: 55 positions and 6 running end counts.
TEST(MldsaVerify, RefusesHintEncodingsOutsideTheOneValidForm) {
    const auto v = vectors().front();
    // With 3309 signature bytes the hints start at 3248. Positions fill offsets 3248 to 3302 and
    // the six end counts fill 3303 to 3308.
    const std::size_t hints = signature_bytes - 61;
    {  // an end count above the 55 positions
        auto s = v.signature;
        // The last end count is set to 56, one past the 55 position bytes.
        s[hints + 55 + 5] = 56;
        EXPECT_FALSE(verify(v.public_key, v.message, v.context, s));
    }
    {  // end counts that go back
        auto s = v.signature;
        // The first end count is made one above the second, so the counts decrease.
        s[hints + 55] = s[hints + 55 + 1] + 1;
        EXPECT_FALSE(verify(v.public_key, v.message, v.context, s));
    }
    {  // a non-zero byte after the last used position
        auto s = v.signature;
        // The last end count says how many position bytes are in use. It must be under 55 for byte
        // 54 to be unused, so that setting it alone breaks the form.
        const std::size_t used = s[hints + 55 + 5];
        ASSERT_LT(used, 55u);
        s[hints + 54] = 1;
        EXPECT_FALSE(verify(v.public_key, v.message, v.context, s));
    }
    {  // all the same signature of nothing but ones and zeros never verifies
        // Signatures made of one repeated byte, 0xFF or 0x00, must both be refused.
        Bytes ones(signature_bytes, 0xFF);
        EXPECT_FALSE(verify(v.public_key, v.message, v.context, ones));
        EXPECT_FALSE(verify(v.public_key, v.message, v.context, Bytes(signature_bytes, 0)));
    }
}

}  // namespace verify_test
}  // namespace morvalet::mldsa
