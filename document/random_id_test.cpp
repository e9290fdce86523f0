/*
 * Checks that random ids are never 0 and don't repeat within a thread or across threads, that
 * identity texts round-trip through parse_identity, and that parsing accepts exactly 32 hex
 * digits.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "document/random_id.hpp"

namespace morvalet::document {
namespace {

TEST(RandomIds, AreFreshAcrossCallsAndThreads) {
    std::set<std::uint64_t> seen;
    for (int i = 0; i < 1000; ++i) {
        const auto id = new_random_id();
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(seen.insert(id).second);
    }
    std::uint64_t other = 0;
    // The new thread draws its own keys, so its first number must not match any of the thousand
    // seen here.
    std::thread([&] { other = new_random_id(); }).join();
    EXPECT_FALSE(seen.contains(other));
}

TEST(RandomIds, IdentityTextsAlwaysParse) {
    for (int i = 0; i < 200; ++i) {
        const std::string text = new_identity_text();
        ASSERT_EQ(text.size(), 32u);
        // Generated text is already lower case, so parsing must return it unchanged.
        EXPECT_EQ(parse_identity(text), text);
    }
}

TEST(RandomIds, ParseIdentityAcceptsOnlyThirtyTwoHexDigits) {
    EXPECT_EQ(parse_identity("0123456789ABCDEFabcdef0123456789"), "0123456789abcdefabcdef0123456789");
    // Rejected: a trailing newline, 31 or 33 digits, a non-hex letter, a sign, a leading space and
    // trailing non-ASCII bytes.
    for (const std::string bad : {"0123456789abcdefabcdef0123456789\n", "0123456789abcdefabcdef012345678",
                                  "0123456789abcdefabcdef01234567890", "0123456789abcdefabcdef012345678g",
                                  "+123456789abcdefabcdef0123456789", " 123456789abcdefabcdef0123456789",
                                  "0123456789abcdefabcdef0123456\xc3\xa9"}) {
        EXPECT_EQ(parse_identity(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace morvalet::document
