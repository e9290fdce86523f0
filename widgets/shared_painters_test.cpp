/*
 * Checks the shared painters against numbers worked out by hand, reading their fills back from the
 * fixture's instance list by index, centre, size and colour. The Painters tests draw over a 400 by
 * 400 area with a fresh text system, so labels get real measured widths. Several checks therefore
 * compare against render::text::measure rather than fixed constants. The button and scroll-area
 * tests need no painter. They feed pointer events straight into the state structs and check hover,
 * press, drag, paging and clamping.
 */
#include "widgets/shared_painters.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/testing/shared_text_system.hpp"
#include "render/theme.hpp"

namespace morvalet::widgets {
namespace {

using views::PointerEvent;
using views::PointerKind;

// Each test starts with an empty instance list, so indices count from the first fill that test
// makes.
struct Painters : ::testing::Test {
    std::vector<render::Instance> instances;
    render::TextSystem& system = render::testing::fresh_text_system();
    // The focus-ring check below works with one device pixel equal to one logical px.
    render::Painter painter{{0, 0, 400, 400}, instances, system, 1, std::nullopt};
};

TEST_F(Painters, ShadowOnALightThemeIsSmallerAndItsLayersAddUpToHalfTheStrength) {
    const render::Theme& light = render::theme::builtin(render::ThemeSide::Light);
    const render::Theme& dark = render::theme::builtin(render::ThemeSide::Dark);
    // On the light theme this becomes offset 4, size 24 and strength 0.1375.
    Shadow menu_shadow{12, 32, 0.55f};
    Shadow on_light = shadow_for(menu_shadow, light);
    EXPECT_FLOAT_EQ(on_light.offset, 4);
    EXPECT_FLOAT_EQ(on_light.size, 24);
    EXPECT_FLOAT_EQ(on_light.strength, 0.1375f);
    EXPECT_EQ(shadow_for(menu_shadow, dark), menu_shadow);

    draw_shadow(menu_shadow, painter, light, {100, 100, 50, 40}, 6);
    // One fill per layer, twelve in all.
    ASSERT_EQ(instances.size(), 12u);
    float sum = 0;
    float previous_width = 0;
    for (const render::Instance& layer : instances) {
        EXPECT_EQ(layer.color[0], 0);
        EXPECT_GT(layer.size[0], previous_width);  // each layer grows
        previous_width = layer.size[0];
        sum += layer.color[3];
    }
    // The layer alphas telescope to strength/2: 0.1375 / 2 = 0.06875.
    EXPECT_NEAR(sum, 0.1375f / 2, 1e-6);
    // The first layer sits inside the rectangle by a quarter of the size and
    // is moved down by the offset.
    EXPECT_FLOAT_EQ(instances[0].size[0], 50 + 2 * (2 - 6));
    EXPECT_FLOAT_EQ(instances[0].center[1], 100 + 4 + 20);
}

TEST_F(Painters, KeyCapsAreAtLeastSixteenWideAndTwoApart) {
    const render::Theme& theme = render::theme::builtin(render::ThemeSide::Dark);
    std::vector<std::string> keys{"Ctrl", "Shift", "Z"};
    KeyCapsMeasure caps = measure_key_caps(painter, theme, keys);
    ASSERT_EQ(caps.widths.size(), 3u);
    for (float w : caps.widths) EXPECT_GE(w, 16);
    // Three caps leave two gaps of 2, hence the + 4.
    EXPECT_FLOAT_EQ(caps.total, caps.widths[0] + caps.widths[1] + caps.widths[2] + 4);
    EXPECT_GT(caps.widths[1], caps.widths[2]);
    // The measuring call paints nothing, so the first instance is the first cap's frame from
    // draw_key_caps.
    EXPECT_FLOAT_EQ(draw_key_caps(painter, theme, keys, {0, 0, 300, 28}, 290), caps.total);
    // The first cap's frame starts at right − total, centred in the row.
    const render::Instance& frame = instances.front();
    EXPECT_FLOAT_EQ(frame.center[0] - frame.size[0] / 2, 290 - caps.total);
    // A 28-high row with 16-high caps puts the top at 6 and the centre at 14.
    EXPECT_FLOAT_EQ(frame.center[1], 14);
    // An empty key list must total 0 and must not wrap the gap count.
    EXPECT_EQ(measure_key_caps(painter, theme, {}).total, 0);
}

TEST_F(Painters, SegmentedFillsTheSelectedSegmentAndWrappedTextReportsItsHeight) {
    const render::Theme& theme = render::theme::builtin(render::ThemeSide::Dark);
    // These labels fit 120 / 3 = 40 each, so the segments stay equal. The second segment spans 50
    // to 90, and its fill inset by 2 gives x 52, width 36 and height 20.
    Segmented segmented{{"Bar", "Beat", "1/8"}, 1, std::nullopt, true};
    draw_segmented(segmented, painter, theme, {10, 10, 120, 24});
    // The selected segment's fill is the second quad: (50 + 2, 12, 36, 20).
    ASSERT_GE(instances.size(), 2u);
    EXPECT_FLOAT_EQ(instances[1].center[0], 52 + 18);
    EXPECT_FLOAT_EQ(instances[1].size[0], 36);
    EXPECT_FLOAT_EQ(instances[1].size[1], 20);
    // The focus ring's last line hugs the right edge, grown by two pixels.
    EXPECT_FLOAT_EQ(instances.back().center[0], 131.5f);

    instances.clear();
    float used = draw_wrapped_text(painter, "one two three four five six seven eight nine ten", render::TextStyle::Ui,
                                   theme.text_secondary, 0, 0, 60, 14, theme.text_caption);
    // The test takes ten words at 60 px to wrap into at least three lines.
    EXPECT_GE(used, 3 * 14);
    // The height is always a whole number of line heights.
    EXPECT_EQ(std::fmod(used, 14.0f), 0);
}

TEST_F(Painters, ALongSegmentLabelTakesRoomFromShortOnesAndThePointerFollows) {
    const render::Theme& theme = render::theme::builtin(render::ThemeSide::Dark);
    const render::Rect rect{10, 10, 248, 24};
    Segmented segmented{{"Пила", "Меандр", "Треугольник", "Синус"}, 0, std::nullopt, false};
    const auto width_of = [&](const std::string& label) {
        return render::text::measure(painter, label, render::TextStyle::Ui, theme.text_caption).width;
    };
    // Equal quarters would not hold the third label.
    ASSERT_GT(width_of("Треугольник") + 8, rect.width / 4);
    draw_segmented(segmented, painter, theme, rect);
    const std::vector<render::Rect> rects = segment_rects(segmented, rect);
    ASSERT_EQ(rects.size(), 4u);
    float x = rect.x;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_FLOAT_EQ(rects[i].x, x) << i;
        // Every segment holds its label plus 8, which is the branch that shares the leftover.
        EXPECT_GE(rects[i].width, width_of(segmented.segments[i]) + 8) << segmented.segments[i];
        x = rects[i].right();
    }
    // The segments leave no gaps and end at the control's right edge.
    EXPECT_NEAR(x, rect.right(), 0.01);
    // The leftover is shared: the short labels' segments are alike.
    EXPECT_NEAR(rects[0].width - width_of("Пила"), rects[3].width - width_of("Синус"), 0.01);
    // The selected segment's fill follows its own width.
    EXPECT_FLOAT_EQ(instances[1].size[0], rects[0].width - 4);
    EXPECT_EQ(segment_at(segmented, rect, rects[2].x + 1, 20), 2u);
    EXPECT_EQ(segment_at(segmented, rect, rects[1].right() - 1, 20), 1u);
    // A point left of the control belongs to no segment.
    EXPECT_EQ(segment_at(segmented, rect, rect.x - 1, 20), std::nullopt);

    // Where even that is too wide, the short labels keep their width and
    // the long ones share the rest, shortened and named whole on demand.
    Segmented crowded{{"Dente di sega", "Onda", "Triangolo lungo", "Sì"}, 0, std::nullopt, false};
    const render::Rect narrow{10, 10, 150, 24};
    // The needs (labels plus 4 × 8) exceed 150, so the short labels keep their widths and the long
    // ones share the rest.
    ASSERT_GT(width_of("Dente di sega") + width_of("Onda") + width_of("Triangolo lungo") + width_of("Sì") + 32,
              narrow.width);
    draw_segmented(crowded, painter, theme, narrow);
    const std::vector<render::Rect> crowded_rects = segment_rects(crowded, narrow);
    EXPECT_FLOAT_EQ(crowded_rects[1].width, width_of("Onda") + 8);
    EXPECT_FLOAT_EQ(crowded_rects[3].width, width_of("Sì") + 8);
    // Both long labels are held at the same cap.
    EXPECT_FLOAT_EQ(crowded_rects[0].width, crowded_rects[2].width);
    EXPECT_NEAR(crowded_rects[3].right(), narrow.right(), 0.01);
    // The first label is cut to fit, while "Onda" keeps its full width.
    EXPECT_TRUE(segment_label_shortened(crowded, narrow, 0));
    EXPECT_FALSE(segment_label_shortened(crowded, narrow, 1));

    // Labels that fit their quarters keep equal segments.
    Segmented short_labels{{"A", "B", "C", "D"}, 0, std::nullopt, false};
    draw_segmented(short_labels, painter, theme, rect);
    // Short labels keep equal quarters: 248 / 4 = 62.
    for (const render::Rect& r : segment_rects(short_labels, rect)) EXPECT_FLOAT_EQ(r.width, 62);
}

TEST(ButtonPointer, ClicksOnlyOnAReleaseInsideAfterAPressInside) {
    render::Rect rect{10, 10, 20, 20};
    struct Case {
        float press_x, release_x;
        bool clicked;
    };
    // The three cases are press and release inside, release outside, and press outside.
    for (Case c : {Case{15, 15, true}, Case{15, 50, false}, Case{50, 15, false}}) {
        ButtonState state;
        EXPECT_FALSE(button_pointer(state, {.kind = PointerKind::Press, .x = c.press_x, .y = 15}, rect));
        // Only a press inside the rectangle sets pressed.
        EXPECT_EQ(state.pressed, c.press_x == 15);
        EXPECT_EQ(button_pointer(state, {.kind = PointerKind::Release, .x = c.release_x, .y = 15}, rect), c.clicked);
        // Release clears pressed whatever the outcome.
        EXPECT_FALSE(state.pressed);
        // Hover follows the release point.
        EXPECT_EQ(state.hovered, c.release_x == 15);
    }
    ButtonState state{true, false};
    button_pointer(state, {.kind = PointerKind::Leave}, rect);
    // Leave clears hover without any position.
    EXPECT_FALSE(state.hovered);
}

TEST(ScrollAreaPointer, ContentThatFitsIgnoresTheBar) {
    render::Rect viewport{0, 0, 100, 200};
    render::Rect bar{92, 0, 8, 200};
    ScrollArea area;
    // 150 of content in 200 visible leaves a range of 0.
    area.content = 150;
    area.visible = 200;
    scroll_area_pointer(area, {.kind = PointerKind::Press, .x = 95, .y = 100}, viewport, bar);
    EXPECT_FALSE(area.dragging);
    scroll_area_pointer(area, {.kind = PointerKind::Move, .x = 95, .y = 190}, viewport, bar);
    scroll_area_pointer(area, {.kind = PointerKind::Wheel, .wheel_y = 40, .x = 50, .y = 50}, viewport, bar);
    EXPECT_EQ(area.offset, 0);
    // The move over the bar still sets hover, even though a drag never started and the wheel stays
    // clamped at 0.
    EXPECT_TRUE(area.hovered);
}

TEST(ScrollAreaPointer, DragsTheThumbPagesOnTheTrackAndWheelsWithinRange) {
    render::Rect viewport{0, 0, 100, 200};
    render::Rect bar{92, 0, 8, 200};
    ScrollArea area;
    area.content = 800;
    area.visible = 200;  // range 600, thumb 50 high, travel 150
    // The thumb spans x 92 + 2 with width 8 − 4, and its height is 200 · 200 / 800 = 50.
    EXPECT_EQ(scroll_thumb(area, bar), (render::Rect{94, 0, 4, 50}));
    scroll_area_pointer(area, {.kind = PointerKind::Press, .x = 95, .y = 10}, viewport, bar);
    EXPECT_TRUE(area.dragging);
    scroll_area_pointer(area, {.kind = PointerKind::Move, .x = 95, .y = 85}, viewport, bar);
    // 75 px of movement over 150 of travel is half the range: 300.
    EXPECT_FLOAT_EQ(area.offset, 300);
    scroll_area_pointer(area, {.kind = PointerKind::Move, .x = 95, .y = 1000}, viewport, bar);
    // Moving far below the track clamps the offset to the range, 600.
    EXPECT_FLOAT_EQ(area.offset, 600);
    scroll_area_pointer(area, {.kind = PointerKind::Release, .x = 95, .y = 1000}, viewport, bar);
    EXPECT_FALSE(area.dragging);
    // The thumb is at the bottom now; a press above it pages up.
    scroll_area_pointer(area, {.kind = PointerKind::Press, .x = 95, .y = 20}, viewport, bar);
    // With the thumb at 150 to 200, a press at 20 pages up by 200 visible: 600 → 400.
    EXPECT_FLOAT_EQ(area.offset, 400);
    scroll_area_pointer(area, {.kind = PointerKind::Wheel, .wheel_y = -1000, .x = 50, .y = 50}, viewport, bar);
    // A large wheel step clamps the offset to 0.
    EXPECT_EQ(area.offset, 0);
    scroll_area_pointer(area, {.kind = PointerKind::Wheel, .wheel_y = 1000, .x = 500, .y = 50}, viewport, bar);
    // The wheel is ignored outside the viewport.
    EXPECT_EQ(area.offset, 0);  // outside the viewport
}

}  // namespace
}  // namespace morvalet::widgets
