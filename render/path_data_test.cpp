/*
 * Checks parse_path_data command by command through each parse's end point and segment count, then
 * arcs, stopping at the first error, and that every built-in icon's paths parse completely.
 */
#include "render/path_data.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "render/icons.hpp"

namespace morvalet::render {
namespace {

// Needs at least one subpath; a subpath without segments ends at its start.
PathPoint end_of(const PathData& path) {
    const auto& last = path.subpaths.back();
    return last.segments.empty() ? last.start : last.segments.back().to;
}

TEST(PathData, CommandsAbsoluteAndRelative) {
    struct Case {
        const char* text;
        std::size_t segments;
        double x, y;
    };
    // "M1 1H4V5h-1v-2" visits (4, 1), (4, 5), (3, 5) and (3, 3): four segments.
    const Case cases[] = {
        {"M5 12h14", 1, 19, 12},
        {"m6 9 6 6 6-6", 2, 18, 9},            // pairs after a move are lines
        {"M20 6 9 17l-5-5", 2, 4, 12},
        {"M1 1H4V5h-1v-2", 4, 3, 3},
        {"M0 0C1 1 2 2 3 3s1 1 2 0", 2, 5, 3},
        {"M0 0Q1 1 2 0t2 0", 2, 4, 0},
        {"M1.5.5l.5-.5", 1, 2, 0},              // numbers run together
        {"M0 0 1e1 2E-1", 1, 10, 0.2},
    };
    for (const auto& c : cases) {
        PathData path = parse_path_data(c.text);
        ASSERT_TRUE(path.complete) << c.text;
        ASSERT_EQ(path.subpaths.size(), 1u) << c.text;
        EXPECT_EQ(path.subpaths[0].segments.size(), c.segments) << c.text;
        EXPECT_NEAR(end_of(path).x, c.x, 1e-9) << c.text;
        EXPECT_NEAR(end_of(path).y, c.y, 1e-9) << c.text;
    }
}

TEST(PathData, ArcsBecomeQuarterTurnCubics) {
    // A full circle of radius 9 drawn as two half arcs, flags without separators.
    PathData circle = parse_path_data("M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0-18z");
    ASSERT_TRUE(circle.complete);
    ASSERT_EQ(circle.subpaths.size(), 1u);
    EXPECT_TRUE(circle.subpaths[0].closed);
    ASSERT_EQ(circle.subpaths[0].segments.size(), 4u);
    for (const auto& segment : circle.subpaths[0].segments) {
        EXPECT_FALSE(segment.line);
        EXPECT_NEAR(std::hypot(segment.to.x - 12, segment.to.y - 12), 9, 1e-9);
    }
    // A radius too small for its endpoints is scaled up; a zero radius draws a line.
    PathData small = parse_path_data("M0 0A1 1 0 0 1 10 0");
    ASSERT_TRUE(small.complete);
    EXPECT_NEAR(end_of(small).x, 10, 1e-9);
    PathData flat = parse_path_data("M0 0a0 4 0 0 1 10 0");
    ASSERT_EQ(flat.subpaths[0].segments.size(), 1u);
    EXPECT_TRUE(flat.subpaths[0].segments[0].line);
    PathData flags = parse_path_data("M0 0a5 5 0 1110 0");
    EXPECT_TRUE(flags.complete);
    EXPECT_NEAR(end_of(flags).x, 10, 1e-9);
}

TEST(PathData, StopsAtTheFirstError) {
    // The second L lacks its y, so the first line survives and parsing reports incomplete.
    PathData path = parse_path_data("M0 0L10 0L5");
    EXPECT_FALSE(path.complete);
    ASSERT_EQ(path.subpaths.size(), 1u);
    EXPECT_EQ(path.subpaths[0].segments.size(), 1u);
    EXPECT_FALSE(parse_path_data("L1 1").complete);
    EXPECT_FALSE(parse_path_data("M0 0X").complete);
    // Empty text is complete with no subpaths.
    EXPECT_TRUE(parse_path_data("").complete);
}

TEST(PathData, EveryBuiltInIconParses) {
    // The count of built-in icons is fixed at 72.
    EXPECT_EQ(icons::all().size(), 72u);
    for (const Icon* icon : icons::all()) {
        EXPECT_GT(icon->view_box, 0);
        for (std::string_view text : icon->paths) EXPECT_TRUE(parse_path_data(text).complete) << text;
    }
}

}  // namespace
}  // namespace morvalet::render
