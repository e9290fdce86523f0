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
    add_duration(total, nanoseconds(2'600'000'000));
    EXPECT_EQ(total.seconds, 3u);
    EXPECT_EQ(total.nanoseconds, 200'000'000u);
}

TEST(DurationDeathTest, OverflowStopsTheProgram) {
    TimeAccumulator total{std::numeric_limits<std::uint64_t>::max(), 999'999'999};
    EXPECT_DEATH(add_duration(total, nanoseconds(1)), "overflow when adding durations");
}

}  // namespace
}  // namespace morvalet::engine
