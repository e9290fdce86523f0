/*
 * Tests the browser's drawing by rasterizing it into a pane-sized test frame and comparing single
 * pixels, or whole boxes, with the theme's colours. Drawing also updates view state, such as the
 * tab widths and the clamped scroll, which some tests then check.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/testing/image.hpp"
#include "views/browser/browser_fixture_for_tests.hpp"

namespace morvalet::browser {
namespace drawing_test {

using namespace browser::testing;
using namespace views::testing;
using render::Color;
using render::testing::Image;

using render::testing::looks_like;

struct BrowserPicture : ::testing::Test, BrowserFixture {
    const render::Theme& theme = fixture.base.theme;

    // Draws the view as it stands, so each call reflects any state a test changed since the last
    // one.
    Image picture() {
        TestFrame frame(static_cast<std::uint32_t>(pane.width), static_cast<std::uint32_t>(pane.height));
        view.draw(model(), frame.painter, pane);
        return frame.rasterize();
    }
    // Whether anything but the panel's colour lies in the box.
    bool ink(const Image& image, std::uint32_t left, std::uint32_t right, std::uint32_t top, std::uint32_t bottom) {
        // Half-open box: the right and bottom edges are excluded.
        for (std::uint32_t y = top; y < bottom; ++y)
            for (std::uint32_t x = left; x < right; ++x)
                if (!looks_like(image.at(x, y), theme.surface_panel)) return true;
        return false;
    }
};

TEST_F(BrowserPicture, TheShownTabAndTheHoveredRowAreFilled) {
    Image image = picture();
    EXPECT_TRUE(looks_like(image.at(7, 50), theme.surface_active));   // Samples
    // The tab widths are measured during drawing.
    EXPECT_GT(view.state.tab_widths[0], 28);
    const float project_x = 5 + view.state.tab_widths[0];
    EXPECT_TRUE(looks_like(image.at(static_cast<std::uint32_t>(project_x + 3), 50), theme.surface_panel));
    // y 127 lies 2 px into the Samples list's first row, which starts at 125.
    EXPECT_TRUE(looks_like(image.at(150, 127), theme.surface_panel));  // the sample row
    view.state.hover = 0;
    image = picture();
    EXPECT_TRUE(looks_like(image.at(150, 127), theme.surface_hover));

    view.state.tab = views::BrowserTab::Project;
    fixture.base.selection.clips = {take};  // row 5
    view.state.hover = 2;
    image = picture();
    EXPECT_TRUE(looks_like(image.at(static_cast<std::uint32_t>(project_x + 3), 50), theme.surface_active));
    // y 191 lies inside row 5, the selected take.
    EXPECT_TRUE(looks_like(image.at(150, 69 + 5 * 24 + 2), theme.surface_active));
    EXPECT_TRUE(looks_like(image.at(150, 69 + 2 * 24 + 2), theme.surface_hover));
    EXPECT_TRUE(looks_like(image.at(150, 69 + 1 * 24 + 2), theme.surface_panel));
}

TEST_F(BrowserPicture, TheLoadButtonsBorderBrightensWhileHovered) {
    Image image = picture();
    // x 8 is the button's left border column and x 12 lies in its fill.
    EXPECT_TRUE(looks_like(image.at(8, 81), theme.border_panel));
    EXPECT_TRUE(looks_like(image.at(12, 81), theme.surface_panel));
    run({move(100, 80)});
    image = picture();
    EXPECT_TRUE(looks_like(image.at(8, 81), theme.border_strong));
}

TEST_F(BrowserPicture, ANarrowPaneDropsTheDetailBeforeTheName) {
    view.analysis = [](const views::ViewModel&, const model::ContentHash&) {
        return std::optional<SampleAnalysis>(SampleAnalysis{120.0, "F major"});
    };
    pane = {0, 0, 400, 300};
    Image image = picture();
    // At 400 px wide, the detail has room beside the name.
    EXPECT_TRUE(ink(image, 250, 380, 130, 145));  // the detail, right-aligned before the count
    // In 150 px the detail would leave the name fewer than 61 px.
    pane = {0, 0, 150, 300};
    image = picture();
    EXPECT_FALSE(ink(image, 80, 125, 126, 148));
    EXPECT_TRUE(ink(image, 26, 60, 126, 148));  // the name stays
}

TEST_F(BrowserPicture, DrawingKeepsTheScrollWithinTheList) {
    view.state.offset = 500;
    picture();
    EXPECT_EQ(view.state.offset, 0);
    // The list runs from y 125 to the footer at 576, which is 451 px. The 31 rows take 744 px, so
    // the scroll limit is 744 − 451 = 293.
    add_recordings(30);  // 31 rows of 24 px in 451
    view.state.offset = 500;
    picture();
    EXPECT_EQ(view.state.offset, 31 * 24 - 451);
    // Rows scrolled above the list are clipped away from the link above it.
    const Image image = picture();
    // y 122 lies just above the list's top at 125.
    EXPECT_TRUE(looks_like(image.at(150, 122), theme.surface_panel));
}

}  // namespace drawing_test
}  // namespace morvalet::browser
