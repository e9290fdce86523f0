/*
 * Checks grid_position's rounding and limits case by case, and that position_now gives none while
 * no output is open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/transport/play_position.hpp"

namespace morvalet::studio {
namespace play_position_test {

TEST(GridPosition, RoundsToA960thAndKeepsToTheSong) {
    using rational::exact;
    struct Case {
        double estimate;
        std::optional<units::Rational> position;
    };
    // 1.00053 beats is 960.5088 steps, just over a half, so it rounds up to 961; the limit itself,
    // 10,000,000, is still allowed.
    const Case cases[] = {
        {1.0005, exact(1, 1)},
        {1.00053, exact(961, 960)},
        {2.5 / 960.0, exact(3, 960)},  // a half goes away from zero
        {0.0, exact(0, 1)},
        {-0.3, exact(0, 1)},
        {10'000'000.0, exact(10'000'000, 1)},
        {10'000'001.0, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {-std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.estimate);
        EXPECT_EQ(grid_position(c.estimate), c.position);
    }
}

TEST(PositionNow, NoneWithoutAnOutput) {
    testing::StudioFixture fixture;
    auto studio = fixture.open();
    // The cursor is set so the test shows it is not used in place of a missing output.
    studio->cursor = rational::exact(8, 1);
    EXPECT_EQ(studio->position_now(Instant{}), std::nullopt);
}

}  // namespace play_position_test
}  // namespace morvalet::studio
