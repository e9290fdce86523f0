/*
 * Checks Rect::intersection and Rect::contains against tables of ordinary and degenerate
 * rectangles: overlapping, touching, disjoint, zero-sized, negative, NaN and infinite.
 */
#include "render/geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace morvalet::render {
namespace {

// A NaN or infinite field makes a rectangle unusable, so every case built from these expects an
// empty intersection or no containment.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

TEST(Rect, IntersectionTable) {
    struct Case {
        Rect a, b, expected;
    };
    // Each Rect reads {x, y, width, height}; {} is a default Rect, the result expected for every
    // disjoint, touching or unusable pair.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {}},   // touching edges do not overlap
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        {{0, 0, 10, 10}, {20, 20, 1, 1}, {}},
        {{0, 0, 0, 10}, {0, 0, 10, 10}, {}},   // not usable
        {{nan, 0, 10, 10}, {0, 0, 10, 10}, {}},
        {{0, 0, inf, 10}, {0, 0, 10, 10}, {}},
        {{0, 0, 10, -1}, {0, 0, 10, 10}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Rect::intersection(c.a, c.b), c.expected) << c.a.x << "," << c.a.width << " / " << c.b.x;
        // The swapped call proves the result does not depend on argument order.
        EXPECT_EQ(Rect::intersection(c.b, c.a), c.expected);
    }
}

// Left and top edges are inside and right and bottom edges are outside, so points at x = 10 or y =
// 10 miss a 10-wide rectangle at 0.
TEST(Rect, ContainsTakesLeftAndTopEdgesOnly) {
    const Rect r{0, 0, 10, 10};
    EXPECT_TRUE(Rect::contains(r, 0, 5));
    EXPECT_TRUE(Rect::contains(r, 9.99f, 9.99f));
    EXPECT_FALSE(Rect::contains(r, 10, 5));
    EXPECT_FALSE(Rect::contains(r, 5, 10));
    EXPECT_FALSE(Rect::contains(r, -0.01f, 5));
    EXPECT_FALSE(Rect::contains(r, nan, 5));
    // A zero width contains no point, not even its own corner.
    EXPECT_FALSE(Rect::contains({0, 0, 0, 10}, 0, 5));
    EXPECT_FALSE(Rect::contains({0, 0, nan, 10}, 0, 5));
}

}  // namespace
}  // namespace morvalet::render
