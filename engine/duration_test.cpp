/*
 * Tests that add_duration carries at one second, ignores negative time and saturates at the
 * largest total.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "engine/duration.hpp"

namespace morvalet::engine {
namespace {

using std::chrono::nanoseconds;

TEST(Duration, CarriesNanosecondsAndIgnoresNegativeTime) {
    TimeAccumulator total;
    add_duration(total, nanoseconds(600'000'000));
    add_duration(total, nanoseconds(-5));
    // 0.6 s, then -5 ns ignored, then 2.6 s: the nanosecond parts 600,000,000 + 600,000,000 carry
    // a second, giving 3 s and 200,000,000 ns.
    add_duration(total, nanoseconds(2'600'000'000));
    EXPECT_EQ(total.seconds, 3u);
    EXPECT_EQ(total.nanoseconds, 200'000'000u);
}

TEST(Duration, SaturatesAtTheLargestTotal) {
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        TimeAccumulator start;
        nanoseconds added;
    };
    const Case cases[] = {
        {{most, 999'999'999}, nanoseconds(1)},
        {{most, 0}, nanoseconds(1'000'000'000)},
        {{most - 1, 500'000'000}, nanoseconds::max()},
    };
    for (const Case& c : cases) {
        TimeAccumulator total = c.start;
        add_duration(total, c.added);
        EXPECT_EQ(total.seconds, most);
        EXPECT_EQ(total.nanoseconds, 999'999'999u);
    }
    TimeAccumulator near{most, 0};
    // No carry arises, so the seconds never overflow and the total lands on the largest value
    // without saturating.
    add_duration(near, nanoseconds(999'999'999));  // fits exactly
    EXPECT_EQ(near.seconds, most);
    EXPECT_EQ(near.nanoseconds, 999'999'999u);
}

}  // namespace
}  // namespace morvalet::engine
