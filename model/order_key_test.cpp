/*
 * Tests OrderKey and order_key::between, which makes a key that sorts between two optional
 * neighbours. Keys are nonempty byte strings that must not end in byte 0. They compare byte by
 * byte, with a proper prefix sorting first. The table tests pin exact results for chosen bounds.
 * The randomized tests only check that each result lies strictly between its neighbours and keeps
 * the no-trailing-zero rule. The `key` helper dereferences from_bytes without checking, so every
 * byte list given to it must be a valid key.
 */
#include "model/order_key.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace morvalet::model {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Precondition: `bytes` is nonempty and its last byte is not 0, or the dereference of an empty
// optional is undefined.
OrderKey key(Bytes bytes) { return *OrderKey::from_bytes(std::move(bytes)); }

TEST(OrderKey, RefusesEmptyKeysAndKeysEndingInZero) {
    EXPECT_FALSE(OrderKey::from_bytes({}));
    // Only the last byte is restricted: 0x80 0x00 is refused, while 0x00 0x01 carries a zero
    // inside and is accepted.
    EXPECT_FALSE(OrderKey::from_bytes({0x80, 0x00}));
    EXPECT_TRUE(OrderKey::from_bytes({0x00, 0x01}));
    // A proper prefix sorts before its extensions; 0x7F 0xFF sorts below 0x80 because the first
    // byte decides before length does.
    EXPECT_LT(key({0x80}), key({0x80, 0x01}));
    EXPECT_LT(key({0x7F, 0xFF}), key({0x80}));
}

// Example: between 0x80 and 0x81 no single byte fits, so 0x80 gains a second byte 0x80. Below 0x01
// the only smaller byte is 0x00, which may not end a key, so the result is 0x00 0x80. For reversed
// or equal bounds the table pins the lower key extended by 0x80.
TEST(OrderKey, BetweenTable) {
    const struct {
        std::optional<Bytes> lower, upper;
        Bytes expected;
    } cases[] = {
        {std::nullopt, std::nullopt, {0x80}},
        {std::nullopt, Bytes{0x80}, {0x40}},
        {Bytes{0x80}, std::nullopt, {0xC0}},
        {Bytes{0x80}, Bytes{0x81}, {0x80, 0x80}},
        {Bytes{0x80}, Bytes{0x82}, {0x81}},
        {Bytes{0xFF}, std::nullopt, {0xFF, 0x80}},
        {Bytes{0x80}, Bytes{0x80, 0x40}, {0x80, 0x20}},
        {Bytes{0x81}, Bytes{0x80}, {0x81, 0x80}},
        {Bytes{0x80}, Bytes{0x80}, {0x80, 0x80}},
        {std::nullopt, Bytes{0x01}, {0x00, 0x80}},
        {std::nullopt, Bytes{0x00, 0x01}, {0x00, 0x00, 0x80}},
        {Bytes{0x80}, Bytes{0x80, 0x00, 0x05}, {0x80, 0x00, 0x02}},
        {Bytes{0x10, 0xFF}, Bytes{0x11}, {0x10, 0xFF, 0x80}},
        {Bytes{0x10}, Bytes{0x11, 0x05}, {0x11}},
    };
    for (const auto& c : cases) {
        const auto lower = c.lower ? std::optional(key(*c.lower)) : std::nullopt;
        const auto upper = c.upper ? std::optional(key(*c.upper)) : std::nullopt;
        // Compares raw bytes, so the exact choice of key is pinned, not just its order.
        EXPECT_EQ(order_key::between(lower, upper).bytes(), c.expected);
    }
}

// Each append after the last key moves halfway to the top byte: 0x80, 0xC0, 0xE0, 0xF0, 0xF8,
// 0xFC, 0xFE, then 0xFF at index 7. After that no byte is left above, so index 8 extends to 0xFF
// 0x80.
TEST(OrderKey, AppendingKeepsOneByteUntilTheTop) {
    std::optional<OrderKey> last;
    std::vector<Bytes> made;
    for (int i = 0; i < 10; ++i) {
        last = order_key::between(last, std::nullopt);
        made.push_back(last->bytes());
    }
    EXPECT_EQ(made[0], (Bytes{0x80}));
    EXPECT_EQ(made[1], (Bytes{0xC0}));
    EXPECT_EQ(made[2], (Bytes{0xE0}));
    EXPECT_EQ(made[7], (Bytes{0xFF}));
    EXPECT_EQ(made[8], (Bytes{0xFF, 0x80}));
    // Byte vectors compare lexicographically with a prefix first, which is the same order as the
    // keys.
    EXPECT_TRUE(std::is_sorted(made.begin(), made.end()));
}

// Insert repeatedly at random places in a growing sorted list of keys: every
// new key lies strictly between its neighbours and never ends in byte 0. The
// neighbours are drawn from skewed places so that long keys, 0x00 and 0xFF
// runs and keys that are prefixes of their neighbours all arise.
TEST(OrderKey, RandomInsertionsStayStrictlyBetween) {
    // A fixed seed makes every run insert the same sequence of keys.
    std::mt19937 random(12345);
    for (int round = 0; round < 20; ++round) {
        std::vector<OrderKey> keys;
        for (int i = 0; i < 300; ++i) {
            std::size_t at;
            // Inserts at the front, the back, the middle, or any gap. The front and back runs
            // drive keys towards long 0x00 and 0xFF tails.
            switch (random() % 4) {
                case 0: at = 0; break;
                case 1: at = keys.size(); break;
                case 2: at = keys.size() / 2; break;
                default: at = keys.empty() ? 0 : random() % (keys.size() + 1);
            }
            // The gap at index `at` lies between keys[at - 1] and keys[at]; there is no lower
            // neighbour at the front and no upper one at the back.
            const auto lower = at == 0 ? std::nullopt : std::optional(keys[at - 1]);
            const auto upper = at == keys.size() ? std::nullopt : std::optional(keys[at]);
            const OrderKey made = order_key::between(lower, upper);
            ASSERT_FALSE(made.bytes().empty());
            ASSERT_NE(made.bytes().back(), 0);
            if (lower) {
                ASSERT_LT(*lower, made);
            }
            if (upper) {
                ASSERT_LT(made, *upper);
            }
            // Because `made` lies strictly between its neighbours, inserting it at `at` keeps
            // `keys` sorted for the next round.
            keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), made);
        }
    }
}

// Keys drawn at random (not only those the allocator makes) as neighbours.
TEST(OrderKey, ArbitraryValidNeighbours) {
    std::mt19937 random(99);
    const auto random_key = [&] {
        // Each key is 1 to 4 bytes long. 0x00, 0xFF and 0x80 are each picked one time in five, and
        // other bytes come from the truncated random value.
        Bytes bytes(1 + random() % 4);
        for (auto& b : bytes) {
            const unsigned pick = random() % 5;
            b = pick == 0 ? 0x00 : pick == 1 ? 0xFF : pick == 2 ? 0x80 : static_cast<std::uint8_t>(random());
        }
        // Replaces a trailing zero so `key` gets valid bytes.
        if (bytes.back() == 0) bytes.back() = 1;
        return key(bytes);
    };
    for (int i = 0; i < 20000; ++i) {
        OrderKey a = random_key(), b = random_key();
        // Puts the pair in order and skips equal pairs, since no key lies strictly between equal
        // keys.
        if (b < a) std::swap(a, b);
        if (a == b) continue;
        const OrderKey made = order_key::between(a, b);
        ASSERT_NE(made.bytes().back(), 0);
        ASSERT_LT(a, made);
        ASSERT_LT(made, b);
    }
}

}  // namespace
}  // namespace morvalet::model
