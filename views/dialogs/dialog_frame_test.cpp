/*
 * Tests the shared dialog helpers: placement against the content area, a footer button's
 * background in each state, and the close corner's lighting with the header divider below the
 * title. Drawing tests rasterise a test frame and read single pixels chosen to avoid labels and
 * icons, checking colours within a small tolerance.
 */
#include "views/dialogs/dialog_frame.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/theme.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::dialogs {
namespace dialog_frame_test {

using render::Rect;

// Second case: width min(448, 300 − 32) = 268, x = 10 + (300 − 268) / 2 = 26, y = 20 + 80, height
// min(171, 200 − 112) = 88. Third: both limits go negative and floor at 0, x = 20 / 2.
TEST(DialogPlacement, CentredBelowTheTopAndLimitedByTheWindow) {
    struct Case {
        Rect content;
        float width, height;
        Rect placed;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{0, 0, 1000, 700}, 448, 171, {276, 80, 448, 171}},
        {{10, 20, 300, 200}, 448, 171, {26, 100, 268, 88}},
        {{0, 0, 20, 50}, 448, 171, {10, 80, 0, 0}},  // floored at 0
    };
    for (const Case& c : cases) EXPECT_EQ(place_dialog(c.content, c.width, c.height), c.placed);
    // A limit that is not a number leaves the preferred size.
    const Rect unlimited = place_dialog({0, 0, nan, nan}, 448, 171);
    EXPECT_EQ(unlimited.width, 448);
    EXPECT_EQ(unlimited.height, 171);
}

// Each case draws one button on a transparent frame and samples a pixel inside it but clear of its
// label.
TEST(DialogButton, BackgroundFollowsItsState) {
    views::testing::ViewModelFixture fixture;
    const render::Theme& theme = fixture.base.theme;
    struct Case {
        bool hovered, filled, enabled;
        std::optional<render::Color> background;  // none: nothing drawn
        float alpha = 1;
    };
    const Case cases[] = {
        {true, false, true, theme.surface_hover},    {false, true, true, theme.surface_active},
        {false, false, true, std::nullopt},          {false, true, false, theme.surface_active, 0.4f},
        {true, false, false, std::nullopt},  // a disabled button does not light up
    };
    for (const Case& c : cases) {
        views::testing::TestFrame frame(200, 60);
        draw_dialog_button(frame.painter, theme, {10, 10, 160, 28}, "OK", c.hovered, false, c.filled, c.enabled);
        // 6 px in from the button's left edge, at its middle height.
        const auto pixel = frame.rasterize().at(16, 24);  // left of the centred label
        if (!c.background) {
            EXPECT_EQ(pixel[3], 0) << c.hovered << c.filled << c.enabled;
            continue;
        }
        // Over the transparent frame a faded fill darkens by its alpha.
        EXPECT_NEAR(pixel[0], c.background->r * c.alpha * 255, 3);
        EXPECT_NEAR(pixel[1], c.background->g * c.alpha * 255, 3);
        EXPECT_NEAR(pixel[2], c.background->b * c.alpha * 255, 3);
        EXPECT_NEAR(pixel[3], c.background->a * c.alpha * 255, 3) << c.hovered << c.filled << c.enabled;
    }
}

// The corner for dialog {20, 20, 300, 200} is 31 px from its right edge, 289, and 9 px below its
// top, 29.
TEST(DialogFrame, CloseCornerLightsUpOnlyWhenHovered) {
    views::testing::ViewModelFixture fixture;
    const render::Theme& theme = fixture.base.theme;
    const Rect dialog{20, 20, 300, 200};
    const Rect corner = close_corner(dialog);
    EXPECT_EQ(corner, (Rect{289, 29, 24, 24}));
    for (bool hovered : {false, true}) {
        views::testing::TestFrame frame(400, 300);
        draw_dialog_frame(frame.painter, theme, dialog, "Title", hovered, false, true);
        const auto image = frame.rasterize();
        // The corner's own corner, clear of the icon.
        const auto pixel = image.at(static_cast<std::uint32_t>(corner.x + 3), static_cast<std::uint32_t>(corner.y + 12));
        const render::Color want = hovered ? theme.surface_hover : theme.surface_raised;
        EXPECT_NEAR(pixel[0], want.r * 255, 3) << hovered;
        EXPECT_NEAR(pixel[1], want.g * 255, 3) << hovered;
        // The header divider runs under the title.
        const auto y = static_cast<std::uint32_t>(dialog.y + header_height);
        // The row at header_height carries the divider, so it differs from the surface 4 px below
        // it.
        EXPECT_NE(image.at(100, y), image.at(100, y + 4));
    }
}

}  // namespace dialog_frame_test
}  // namespace morvalet::dialogs
