/*
 * Tests stamp generation and the version vectors built from stamps. next_stamp takes the wall
 * clock when it moves past the last physical time and otherwise raises the logical counter. Stamps
 * order by physical time, then counter, then replica. Covers keep the newest stamp per replica,
 * and the merge is checked for its algebraic laws and for inventing nothing, over random vectors.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "commands/covers.hpp"
#include "commands/timestamp.hpp"

namespace morvalet::commands {
namespace {

constexpr std::uint32_t max_logical = std::numeric_limits<std::uint32_t>::max();

TEST(ClockStamps, NextStampFollowsTheWallClockOrRaisesTheCounter) {
    const Timestamp last{1000, 7, 5};
    // A wall clock at or behind the last physical time keeps that time and raises the counter; a
    // later wall clock resets the counter to 0. The replica in each result is the one passed in.
    EXPECT_EQ(next_stamp(last, 1000, 2), (Timestamp{1000, 8, 2}));
    EXPECT_EQ(next_stamp(last, 999, 2), (Timestamp{1000, 8, 2}));
    EXPECT_EQ(next_stamp(last, 1001, 2), (Timestamp{1001, 0, 2}));
    // With the counter full and the wall clock standing still there is no next stamp; a later wall
    // clock gets round it.
    EXPECT_EQ(next_stamp({1000, max_logical, 2}, 1000, 2), base::fail(ClockError::CounterExhausted));
    EXPECT_EQ(next_stamp({1000, max_logical, 2}, 1001, 2), (Timestamp{1001, 0, 2}));
}

TEST(ClockStamps, OrderByPhysicalThenLogicalThenReplica) {
    EXPECT_LT((Timestamp{5, 0, 9}), (Timestamp{5, 1, 2}));
    EXPECT_LT((Timestamp{5, 1, 2}), (Timestamp{5, 1, 3}));
    // Physical time wins even against the largest counter.
    EXPECT_LT((Timestamp{4, max_logical, 9}), (Timestamp{5, 0, 0}));
}

Covers covers_of(std::initializer_list<Timestamp> stamps) {
    Covers covers;
    // A later stamp for the same replica replaces an earlier one in the list.
    for (const auto& stamp : stamps) covers.entries[stamp.replica] = stamp;
    return covers;
}

TEST(Covers, RaiseKeepsTheNewestStampPerReplica) {
    Covers covers = covers_of({{10, 0, 1}});
    raise_covers(covers, {9, 5, 1});
    EXPECT_EQ(covers, covers_of({{10, 0, 1}}));
    raise_covers(covers, {10, 1, 1});
    EXPECT_EQ(covers, covers_of({{10, 1, 1}}));
    raise_covers(covers, {3, 0, 4});
    EXPECT_EQ(covers, covers_of({{10, 1, 1}, {3, 0, 4}}));
}

TEST(Covers, Inclusion) {
    const Covers a = covers_of({{10, 0, 1}});
    EXPECT_TRUE(covers_include(a, covers_of({{10, 0, 1}})));
    EXPECT_FALSE(covers_include(a, covers_of({{10, 1, 1}})));
    // An empty vector is included by any vector, and includes no non-empty one.
    EXPECT_TRUE(covers_include(a, {}));
    EXPECT_FALSE(covers_include({}, a));
    // Replica 2 is absent from a, so a has not seen b's stamp.
    EXPECT_FALSE(covers_include(a, covers_of({{1, 0, 2}})));
    EXPECT_TRUE(covers_include(covers_of({{10, 0, 1}, {1, 0, 2}}), covers_of({{1, 0, 2}})));
}

TEST(Covers, MergeIsCommutativeAssociativeAndIdempotent) {
    // A fixed seed keeps the 500 random cases the same on every run. The small ranges make
    // repeated replicas and equal stamps common.
    std::mt19937_64 random(31);
    const auto random_covers = [&] {
        Covers covers;
        const int count = static_cast<int>(random() % 5);
        for (int i = 0; i < count; ++i)
            raise_covers(covers, {random() % 4, static_cast<std::uint32_t>(random() % 3), random() % 6});
        return covers;
    };
    const auto merged = [](Covers a, const Covers& b) {
        merge_covers(a, b);
        return a;
    };
    for (int i = 0; i < 500; ++i) {
        const Covers a = random_covers(), b = random_covers(), c = random_covers();
        EXPECT_EQ(merged(a, b), merged(b, a));
        EXPECT_EQ(merged(merged(a, b), c), merged(a, merged(b, c)));
        EXPECT_EQ(merged(a, a), a);
        // The merge has seen both sides, and nothing more than they had.
        const Covers ab = merged(a, b);
        EXPECT_TRUE(covers_include(ab, a) && covers_include(ab, b));
        for (const auto& [replica, stamp] : ab.entries)
            EXPECT_TRUE((a.entries.contains(replica) && a.entries.at(replica) == stamp) ||
                        (b.entries.contains(replica) && b.entries.at(replica) == stamp));
    }
}

}  // namespace
}  // namespace morvalet::commands
