/*
 * Tests for Painter's drawing calls, each checking the quads the painter appends to the fixture's
 * instance list against expected physical-pixel geometry. The fixture builds one painter over a
 * 100 × 50 clip at scale 1 on the text system from testing::fresh_text_system(), and tests change
 * its scale, clip or atlas between cases and clear `instances` so each case sees only its own
 * output. Some tests also read the text system's glyph cache and atlas to show how glyphs and
 * icons are cached, and use text::measure to inspect advance stops.
 */
#include "render/painter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/icons.hpp"
#include "render/measure.hpp"
#include "render/testing/shared_text_system.hpp"

namespace morvalet::render {
namespace painter_test {

// Used to show that a NaN radius, origin or text size draws nothing.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
const Color white{1, 1, 1, 1};

struct PainterTest : ::testing::Test {
    std::vector<Instance> instances;
    TextSystem& system = testing::fresh_text_system();
    // Aggregate order follows Painter's fields: clip {0, 0, 100, 50} physical px, scale 1, no IME
    // area; text_watch keeps its null default.
    Painter painter{{0, 0, 100, 50}, instances, system, 1, std::nullopt};
};

// Each case expects either no quad or exactly one, whose centre and size are in physical px; for
// example "inside" at scale 1 turns {10, 10, 20, 10} into centre (20, 15) and size 20 × 10.
TEST_F(PainterTest, FillRectTable) {
    struct Case {
        const char* name;
        float scale;
        Rect rect;
        float radius;
        bool appended;
        float cx, cy, w, h, radius_px;
    };
    // "scale 2 rounds nothing": x 10.25 becomes 20.5 physical px and width 1 becomes 2, so the
    // centre is 21.5, unrounded; "half outside" keeps its full 20 × 20 size because clipping is
    // left to the per-quad clip.
    const Case cases[] = {
        {"inside", 1, {10, 10, 20, 10}, 3, true, 20, 15, 20, 10, 3},
        {"half outside keeps the whole rectangle", 1, {90, 40, 20, 20}, 0, true, 100, 50, 20, 20, 0},
        {"wholly outside", 1, {100, 0, 10, 10}, 0, false},
        {"radius -1", 1, {0, 0, 10, 4}, -1, false},
        {"radius NaN", 1, {0, 0, 10, 4}, nan, false},
        {"radius -0", 1, {0, 0, 10, 4}, -0.0f, true, 5, 2, 10, 4, 0},
        {"radius 1000 is passed on", 1, {0, 0, 10, 4}, 1000, true, 5, 2, 10, 4, 1000},
        {"scale 2 rounds nothing", 2, {10.25f, 0, 1, 1}, 0, true, 21.5f, 1, 2, 2, 0},
        {"zero width", 1, {0, 0, 0, 4}, 0, false},
        {"NaN origin", 1, {nan, 0, 4, 4}, 0, false},
    };
    for (const auto& c : cases) {
        // Cleared per case so the size assertion counts only this case's quad.
        instances.clear();
        // Set on every case because the scale-2 row would otherwise leak into later rows.
        painter.scale = c.scale;
        painter.fill_rect(c.rect, {0.1f, 0.2f, 0.3f, 0.4f}, c.radius);
        ASSERT_EQ(instances.size(), c.appended ? 1u : 0u) << c.name;
        if (!c.appended) continue;
        const Instance& q = instances[0];
        EXPECT_FLOAT_EQ(q.center[0], c.cx) << c.name;
        EXPECT_FLOAT_EQ(q.center[1], c.cy) << c.name;
        EXPECT_FLOAT_EQ(q.size[0], c.w) << c.name;
        EXPECT_FLOAT_EQ(q.size[1], c.h) << c.name;
        EXPECT_FLOAT_EQ(q.corner_radius, c.radius_px) << c.name;
        // Fields that every fill in this table shares: kind 0, direction (1, 0), the colour's
        // alpha passed through, and the painter's clip stored as edges whose right and bottom are
        // 100 and 50.
        EXPECT_EQ(q.kind, 0.0f);
        EXPECT_EQ(q.direction[0], 1.0f);
        EXPECT_EQ(q.direction[1], 0.0f);
        EXPECT_EQ(q.color[3], 0.4f);
        EXPECT_EQ(q.clip[2], 100.0f);
        EXPECT_EQ(q.clip[3], 50.0f);
    }
}

// Icons are drawn as the largest square fitting the rectangle, snapped to whole pixels; "20 x 10"
// at (0.3, 0.2) gives a 10 px square whose left 0.3 + 5 = 5.3 lands on 5 and whose top 0.2 lands
// on 0.
TEST_F(PainterTest, DrawIconTable) {
    struct Case {
        const char* name;
        Rect rect;
        bool appended;
        float left, top, side;
    };
    // A wide clip so only size and the last row's position decide whether a quad appears.
    painter.clip = {0, 0, 1000, 1000};
    const Case cases[] = {
        {"0.4 rounds to nothing", {0, 0, 0.4f, 0.4f}, false},
        {"600 is too large", {0, 0, 600, 600}, false},
        {"20 x 10 centres a 10 square on whole pixels", {0.3f, 0.2f, 20, 10}, true, 5, 0, 10},
        {"512 fits an empty atlas", {0, 0, 512, 512}, true, 0, 0, 512},
        {"outside the clip", {1000, 0, 10, 10}, false},
    };
    for (const auto& c : cases) {
        instances.clear();
        painter.draw_icon(icons::close, c.rect, white);
        ASSERT_EQ(instances.size(), c.appended ? 1u : 0u) << c.name;
        if (!c.appended) continue;
        const Instance& q = instances[0];
        EXPECT_EQ(q.center[0] - q.size[0] / 2, c.left) << c.name;
        EXPECT_EQ(q.center[1] - q.size[1] / 2, c.top) << c.name;
        EXPECT_EQ(q.size[0], c.side) << c.name;
        EXPECT_EQ(q.size[1], c.side) << c.name;
        EXPECT_EQ(q.kind, 2.0f);
        // Multiplying the normalised texture width by 2048 gives texels, so the atlas image has
        // exactly the drawn side and is not stretched.
        EXPECT_FLOAT_EQ((q.texture_coordinates[2] - q.texture_coordinates[0]) * 2048, c.side);
    }
}

// The same icon at 16 and 17 px makes two cache entries; the third draw, 16 px at another
// position, reuses the first entry and so its texture coordinates.
TEST_F(PainterTest, IconSizesAreCachedApart) {
    painter.draw_icon(icons::plus, {0, 0, 16, 16}, white);
    painter.draw_icon(icons::plus, {0, 0, 17, 17}, white);
    painter.draw_icon(icons::plus, {20, 0, 16, 16}, white);
    EXPECT_EQ(system.glyph_cache.size(), 2u);
    ASSERT_EQ(instances.size(), 3u);
    EXPECT_EQ(instances[0].texture_coordinates[0], instances[2].texture_coordinates[0]);
    EXPECT_NE(instances[0].texture_coordinates[0], instances[1].texture_coordinates[0]);
}

// Each call takes a different early exit: empty text, zero-height rectangle, zero size, NaN size,
// and a rectangle starting at y 60 below the clip's bottom at 50.
TEST_F(PainterTest, TextThatDrawsNothing) {
    painter.draw_text("", {0, 0, 100, 20}, TextStyle::Ui, white, 13);
    painter.draw_text("Tracks", {0, 0, 100, 0}, TextStyle::Ui, white, 13);
    painter.draw_text("Tracks", {0, 0, 100, 20}, TextStyle::Ui, white, 0);
    painter.draw_text("Tracks", {0, 0, 100, 20}, TextStyle::Ui, white, nan);
    painter.draw_text("Tracks", {0, 60, 100, 20}, TextStyle::Ui, white, 13);  // below the clip
    EXPECT_TRUE(instances.empty());
}

// With a 200 px clip, the 100 px rectangle at x 20 gives a clip of 16 to 124 horizontally and
// exactly the rectangle's 10 to 30 vertically.
TEST_F(PainterTest, FittingTextKeepsOverhangUpToTheClip) {
    painter.clip = {0, 0, 200, 50};
    painter.draw_text("Tracks", {20, 10, 100, 20}, TextStyle::Ui, white, 16);
    // One glyph quad per letter of "Tracks".
    ASSERT_EQ(instances.size(), 6u);
    for (const auto& q : instances) {
        EXPECT_EQ(q.kind, 1.0f);
        EXPECT_EQ(q.clip[0], 20 - 4.0f);  // widened by a quarter of 16 px
        EXPECT_EQ(q.clip[2], 120 + 4.0f);
        EXPECT_EQ(q.clip[1], 10.0f);
        EXPECT_EQ(q.clip[3], 30.0f);
        EXPECT_EQ(q.center[0] - q.size[0] / 2, std::floor(q.center[0] - q.size[0] / 2));  // whole pixels
    }
    // At the painter's clip the widening stops.
    instances.clear();
    // The clip's right edge is 18 + 85 = 103, so the widened 16 to 124 is cut to 18 to 103.
    painter.clip = {18, 0, 85, 50};
    painter.draw_text("Tracks", {20, 10, 100, 20}, TextStyle::Ui, white, 16);
    ASSERT_FALSE(instances.empty());
    EXPECT_EQ(instances[0].clip[0], 18.0f);
    EXPECT_EQ(instances[0].clip[2], 103.0f);
}

// Text wider than its 40 px rectangle gets no widening: the clip is exactly 10 to 50.
TEST_F(PainterTest, OverflowingTextIsCutAtTheVisibleEdge) {
    painter.clip = {0, 0, 500, 50};
    painter.draw_text("A long label that overflows", {10, 0, 40, 20}, TextStyle::Ui, white, 13);
    ASSERT_FALSE(instances.empty());
    for (const auto& q : instances) {
        EXPECT_EQ(q.clip[0], 10.0f);
        EXPECT_EQ(q.clip[2], 50.0f);
        // Culled beyond the visible part widened by a quarter of the size.
        EXPECT_LT(q.center[0] - q.size[0] / 2, 50 + 13 / 4.0f);
    }
    // A very short rectangle clips the glyphs to itself vertically.
    instances.clear();
    // A 3 px tall rectangle at y 10 gives a vertical clip of 10 to 13.
    painter.draw_text("Tracks", {0, 10, 100, 3}, TextStyle::Ui, white, 13);
    ASSERT_FALSE(instances.empty());
    EXPECT_EQ(instances[0].clip[1], 10.0f);
    EXPECT_EQ(instances[0].clip[3], 13.0f);
}

// Stops are in logical px; multiplying by the scale and comparing with its rounding tells whether
// advances landed on whole physical pixels.
TEST_F(PainterTest, AdvancesSnapOnlyForUiBelowScaleOnePointFive) {
    struct Case {
        TextStyle style;
        float scale;
        bool whole;
    };
    const Case cases[] = {{TextStyle::Ui, 1, true}, {TextStyle::Mono, 1, false}, {TextStyle::Ui, 2, false}};
    const std::string_view sample = "willow tuning 0.371";
    for (const auto& c : cases) {
        painter.scale = c.scale;
        TextMeasure m = text::measure(painter, sample, c.style, 13);
        bool all_whole = true;
        for (const auto& stop : m.stops) all_whole = all_whole && stop.x * c.scale == std::round(stop.x * c.scale);
        EXPECT_EQ(all_whole, c.whole) << int(c.style) << " at " << c.scale;
    }
}

// Glyph cache keys carry a sub-pixel bin, so the bins present after drawing show where glyph
// origins fell.
TEST_F(PainterTest, DrawnGlyphsSitOnQuarterPixelBins) {
    // Whole-pixel advances leave every glyph of a Ui text in bin 0 at scale 1;
    // monospaced text and scale 2 use the quarter-pixel bins.
    struct Case {
        TextStyle style;
        float scale;
        bool only_bin_zero;
    };
    const Case cases[] = {{TextStyle::Ui, 1, true}, {TextStyle::Mono, 1, false}, {TextStyle::Ui, 2, false}};
    for (const auto& c : cases) {
        // Reset so the cache holds only this case's glyphs.
        system.reset_atlas();
        painter.scale = c.scale;
        painter.clip = {0, 0, 2000, 100};
        painter.draw_text("willow tuning 0.371 level", {0, 0, 900, 40}, c.style, white, 13);
        bool only_zero = true;
        // Only glyph keys are checked; other key kinds in the cache are skipped by get_if.
        for (const auto& [key, slot] : system.glyph_cache)
            if (const auto* glyph = std::get_if<GlyphKeyGlyph>(&key)) only_zero = only_zero && glyph->bin == 0;
        EXPECT_EQ(only_zero, c.only_bin_zero) << int(c.style) << " at " << c.scale;
    }
}

// Two sizes beyond the atlas draw nothing and leave the atlas not full; measuring at 1e30 still
// yields a positive finite width.
TEST_F(PainterTest, HugeTextSizesDrawNothingAndStayCheap) {
    // Glyphs larger than the atlas are never placed, and never rendered.
    painter.clip = {0, 0, 1e6f, 1e6f};
    painter.draw_text("W", {0, 0, 1e5f, 1e5f}, TextStyle::Ui, white, 1e5f);
    painter.draw_text("W", {0, 0, 1e5f, 1e5f}, TextStyle::Ui, white, 3e4f);
    EXPECT_TRUE(instances.empty());
    EXPECT_FALSE(system.atlas.full);
    TextMeasure m = text::measure(painter, "W", TextStyle::Ui, 1e30f);
    EXPECT_GT(m.width, 0);
    EXPECT_TRUE(std::isfinite(m.width));
}

// At scale 2 the region {10, 10, 20, 20} becomes {20, 20, 40, 40}, cut by the 100 × 50 clip to
// {20, 20, 40, 30}; the inner region {200, 200, 10, 10} physical misses it entirely, giving an
// empty clip under which fill_rect appends nothing.
TEST_F(PainterTest, ClipScopeNarrowsAndRestores) {
    painter.scale = 2;
    {
        ClipScope scope(painter, {10, 10, 20, 20});
        EXPECT_EQ(painter.clip, (Rect{20, 20, 40, 30}));
        {
            ClipScope outside(painter, {100, 100, 5, 5});
            EXPECT_EQ(painter.clip, Rect{});
            painter.fill_rect({100, 100, 5, 5}, white, 0);
            EXPECT_TRUE(instances.empty());
        }
        // Scopes restore in reverse order of creation as their destructors run.
        EXPECT_EQ(painter.clip, (Rect{20, 20, 40, 30}));
    }
    EXPECT_EQ(painter.clip, (Rect{0, 0, 100, 50}));
}

}  // namespace
}  // namespace morvalet::render
