/*
 * Tests the tooltip's show and hide timing, the hover bridge between an anchor and its tooltip,
 * and where the tooltip is placed and drawn. The timing table replays hover changes on a fresh
 * Tooltip per case, passing time in seconds explicitly to update_hover and visible. The bridge
 * test checks keeps_hover against hand-built layouts below and above a 24 px anchor. The drawing
 * fixture collects the painter's instances in a vector, so placement rectangles and the final
 * underline quad can be read back.
 */
#include "widgets/tooltip.hpp"

#include <gtest/gtest.h>

#include "render/painter.hpp"
#include "render/testing/shared_text_system.hpp"
#include "render/theme.hpp"

namespace morvalet::widgets {
namespace {

// Only the title and anchor are filled; the title defaults to "Play", which every timing case
// checks against.
views::HoverHelp help(render::Rect anchor, std::string title = "Play") {
    views::HoverHelp h;
    h.title = std::move(title);
    h.anchor = anchor;
    return h;
}

// An empty HoverHelp, passed to update_hover to stand for the pointer being over no element.
const views::HoverHelp nothing{};
const render::Rect button{100, 100, 24, 24};
// Same size as button, 100 px to its right, so hovering it is a move to a different anchor.
const render::Rect other{200, 100, 24, 24};

TEST(TooltipTiming, WaitsLeavesWithGraceAndReshowsQuickly) {
    // Each step: at `time`, optionally hover `what`, then expect the anchor
    // shown (or nothing).
    struct Step {
        double time;
        std::optional<views::HoverHelp> hover;
        std::optional<render::Rect> shown;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Leaving at 0.6 keeps the tooltip for a grace period, and it is gone by 0.8. A new hover at
    // 1.1 shows at once, while one at 1.3 waits the full 0.45 s again, until 1.75. Re-hovering the
    // same anchor within the grace keeps it shown, and re-hovering it while still waiting does not
    // restart the 0.45 s.
    const std::vector<Case> cases{
        {"waits 0.45 s", {{0, help(button), {}}, {0.44, {}, {}}, {0.45, {}, button}}},
        {"another element while shown at once", {{0, help(button), {}}, {0.5, {}, button}, {0.6, help(other), other}}},
        {"0.3 s after hiding at once",
         {{0, help(button), {}}, {0.5, {}, button}, {0.6, nothing, button}, {0.8, {}, {}}, {1.1, help(other), other}}},
        {"0.5 s after hiding waits",
         {{0, help(button), {}}, {0.5, {}, button}, {0.6, nothing, button}, {0.8, {}, {}}, {1.3, help(other), {}},
          {1.75, {}, other}}},
        {"back within the grace keeps it",
         {{0, help(button), {}}, {0.5, {}, button}, {0.6, nothing, button}, {0.7, help(button), button},
          {1.0, {}, button}}},
        {"the same anchor keeps waiting", {{0, help(button), {}}, {0.3, help(button, "Other"), {}}, {0.45, {}, button}}},
    };
    for (const Case& c : cases) {
        Tooltip tip;
        for (const Step& s : c.steps) {
            // The hover is applied before visibility is read at the same time, so each step's
            // expectation already sees its own hover.
            if (s.hover) tooltip::update_hover(tip, *s.hover, s.time);
            auto shown = tooltip::visible(tip, s.time);
            if (s.shown) {
                ASSERT_TRUE(shown) << c.name << " at " << s.time;
                EXPECT_EQ(shown->anchor, *s.shown) << c.name << " at " << s.time;
                // In the last case the anchor was re-hovered with the title "Other" at 0.3, yet
                // the title expected at 0.45 is still "Play".
                EXPECT_EQ(*shown->title, "Play") << c.name;
            } else {
                EXPECT_FALSE(shown) << c.name << " at " << s.time;
            }
        }
    }
}

// Dismissing at time 1 hides the tooltip within that same instant and records that it was hidden
// and when.
TEST(TooltipTiming, DismissHidesAtOnce) {
    Tooltip tip;
    tooltip::update_hover(tip, help(button), 0);
    ASSERT_TRUE(tooltip::visible(tip, 1));
    tooltip::dismiss(tip, 1);
    EXPECT_FALSE(tooltip::visible(tip, 1));
    EXPECT_TRUE(tip.recently_hidden);
    EXPECT_EQ(tip.hidden_time, 1);
}

TEST(TooltipBridge, KeepsHoverOverTheTooltipAndOnTheWayFromTheAnchor) {
    // Top at y 128 is 4 px below the button's bottom (100 + 24), and x 90 to 210 spans the
    // button's columns 100 to 124.
    TooltipLayout below{{90, 128, 120, 40}, std::nullopt};
    EXPECT_TRUE(tooltip::keeps_hover(below, button, 110, 126));  // the 4 px gap, straight down
    EXPECT_TRUE(tooltip::keeps_hover(below, button, 200, 150));  // on the tooltip
    // y 126 is within the gap's height, but x 150 is outside the button's columns, so the bridge
    // covers only the strip straight between anchor and tooltip.
    EXPECT_FALSE(tooltip::keeps_hover(below, button, 150, 126)); // in the gap, beside the anchor
    EXPECT_FALSE(tooltip::keeps_hover(below, button, 110, 180));
    // Above the button: y 50 to 96, leaving the 4 px gap from 96 to 100 that y 98 falls in.
    TooltipLayout above{{90, 50, 120, 46}, std::nullopt};
    EXPECT_TRUE(tooltip::keeps_hover(above, button, 110, 98));
    EXPECT_FALSE(tooltip::keeps_hover(above, button, 110, 130));
}

// The painter covers 600 by 400 at scale 1 and appends to instances, and window matches it.
struct TooltipDrawing : ::testing::Test {
    std::vector<render::Instance> instances;
    render::TextSystem& system = render::testing::fresh_text_system();
    const render::Theme& theme = render::theme::builtin(render::ThemeSide::Dark);
    render::Painter painter{{0, 0, 600, 400}, instances, system, 1, std::nullopt};
    render::Rect window{0, 0, 600, 400};
};

TEST_F(TooltipDrawing, PlacesBelowAboveAndWithinTheMargins) {
    // The anchor's bottom is at 60, so the tooltip's top is 64 after the 4 px gap. x is pushed in
    // to an 8 px margin. With a title only, the height is 28, and there is no link.
    auto at_left = tooltip::draw(painter, theme, help({0, 40, 10, 20}), window, "Learn more", false);
    EXPECT_EQ(at_left.rect.x, 8);
    EXPECT_EQ(at_left.rect.y, 64);
    EXPECT_EQ(at_left.rect.height, 28);
    EXPECT_FALSE(at_left.link);
    // The anchor's bottom at 394 leaves no room below, so the tooltip goes above it, ending at 370
    // − 4 = 366.
    auto near_bottom = tooltip::draw(painter, theme, help({300, 370, 24, 24}), window, "Learn more", false);
    EXPECT_EQ(near_bottom.rect.bottom(), 366);
    // The right edge is pulled in to 600 − 8.
    auto at_right = tooltip::draw(painter, theme, help({590, 40, 10, 20}), window, "Learn more", false);
    EXPECT_EQ(at_right.rect.right(), 592);
}

TEST_F(TooltipDrawing, WrapsTheDescriptionAtTheWidthLimitAndPlacesTheLink) {
    views::HoverHelp h = help({100, 40, 24, 24});
    h.description = "A long description of what this control does, long enough to need more than one line of text.";
    h.manual_anchor = "mixer#volume";
    auto layout = tooltip::draw(painter, theme, h, window, "Learn more", true);
    // The width stays within 272 plus 16, and being over 200 shows that the long description did
    // widen it.
    EXPECT_LE(layout.rect.width, 272 + 16);
    EXPECT_GT(layout.rect.width, 200);
    // Removing the 28 px title row and an 18 px link row leaves the description's height, which
    // must hold at least two 14 px lines plus 4.
    float description = layout.rect.height - 28 - 18;
    EXPECT_GE(description, 2 * 14 + 4);
    ASSERT_TRUE(layout.link);
    // The link row starts 26 px below the top plus the description's height, indented 8 px.
    EXPECT_EQ(layout.link->y, layout.rect.y + 26 + description);
    EXPECT_EQ(layout.link->x, layout.rect.x + 8);
    // The underline is the last quad: one pixel high at the link's top + 13.
    const render::Instance& underline = instances.back();
    EXPECT_FLOAT_EQ(underline.size[1], 1);
    // A 1 px quad centred at the link's top + 13.5 has its top edge at + 13.
    EXPECT_FLOAT_EQ(underline.center[1], layout.link->y + 13.5f);
}

}  // namespace
}  // namespace morvalet::widgets
