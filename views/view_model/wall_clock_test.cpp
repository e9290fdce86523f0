/*
 * Checks the millisecond conversion at 1970, within one second, at an ordinary value, before 1970
 * and at the top of the 64-bit range, then through the time-point overload.
 */
#include "views/view_model/wall_clock.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace morvalet::studio {
namespace wall_clock_test {

TEST(WallClockMilliseconds, CountsFrom1970AndStopsAtTheEnds) {
    constexpr auto largest = std::numeric_limits<std::uint64_t>::max();
    constexpr auto most_seconds = std::numeric_limits<std::int64_t>::max();
    struct Case {
        std::int64_t seconds;
        std::uint32_t nanoseconds;
        std::uint64_t expected;
    };
    // Near largest / 1000 seconds the last millisecond that fits is 615, so 614 gives largest − 1,
    // 615 exactly largest, and 616 clamps; 999 999 ns still rounds down to 0 ms.
    const Case cases[] = {
        {0, 0, 0},
        {0, 999'999, 0},
        {1, 999'999'999, 1999},
        {1'797'408'000, 5'000'000, 1'797'408'000'005},
        {-1, 999'999'999, 0},
        {static_cast<std::int64_t>(largest / 1000), 615'000'000, largest},
        {static_cast<std::int64_t>(largest / 1000), 616'000'000, largest},
        {static_cast<std::int64_t>(largest / 1000), 614'000'000, largest - 1},
        {most_seconds, 0, largest},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wall_clock_milliseconds(c.seconds, c.nanoseconds), c.expected) << c.seconds << " " << c.nanoseconds;
    // One millisecond before 1970 floors to −1 s plus 999 ms, and so clamps to 0.
    EXPECT_EQ(wall_clock_milliseconds(WallTime{} - std::chrono::milliseconds(1)), 0u);
    EXPECT_EQ(wall_clock_milliseconds(WallTime{} + std::chrono::milliseconds(1234)), 1234u);
}

}  // namespace wall_clock_test
}  // namespace morvalet::studio
