/*
 * Tests the offer panel's two answers and its layout. Each pointer event goes to the panel at the
 * rect that place gives in a 1280×800 window, and the collected actions are checked against the
 * settings change they must carry. Layout checks draw the panel narrow and then read the line
 * count and widths it measured, which the next place uses.
 */
#include "views/dialogs/presence_offer.hpp"

#include <gtest/gtest.h>

#include "views/dialogs/settings_fixture_for_tests.hpp"

namespace morvalet::dialogs {
namespace presence_offer_test {

using testing::change;
using views::testing::ActionsAre;
namespace vt = views::testing;

struct Offer : ::testing::Test {
    vt::ViewModelFixture fixture;
    PresenceOffer offer;
    render::Rect window{0, 0, 1280, 800};

    // The panel is placed again for each event, so it follows any line count stored by a drawing.
    views::Actions play(std::initializer_list<views::PointerEvent> events) {
        views::Actions actions;
        for (const auto& event : events) offer.pointer(fixture.model(), event, offer.place(window), actions);
        return actions;
    }
    static std::pair<float, float> centre(render::Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
};

TEST_F(Offer, EitherAnswerGoesThroughTheSettings) {
    const auto [ax, ay] = centre(offer.accept_rect(offer.place(window)));
    // A press and a release on the same button make one change: 1 for accept, 0 for decline.
    EXPECT_THAT(play({vt::press(ax, ay), vt::release(ax, ay)}), ActionsAre(std::vector{change(8, 1)}));
    const auto [dx, dy] = centre(offer.decline_rect(offer.place(window)));
    EXPECT_THAT(play({vt::press(dx, dy), vt::release(dx, dy)}), ActionsAre(std::vector{change(8, 0)}));
    // A press on accept and a release on decline answer nothing and leave accept no longer
    // pressed.
    EXPECT_TRUE(play({vt::press(ax, ay), vt::release(dx, dy)}).empty()) << "pressed on one, released on the other";
    EXPECT_FALSE(offer.accept.pressed);
    EXPECT_EQ(offer.hover_help(fixture.model(), offer.place(window), ax, ay).pointer, views::PointerShape::Hand);
    // 40 px above the accept button's centre is above both 28-px buttons, so the pointer is an
    // arrow.
    EXPECT_EQ(offer.hover_help(fixture.model(), offer.place(window), ax, ay - 40).pointer, views::PointerShape::Arrow);
}

TEST_F(Offer, PlacedAboveTheStatusBarAndGrowingWithTheSentence) {
    // With the starting 2 lines the height is 116, and the bottom sits 34 px above the window's
    // bottom.
    EXPECT_EQ(offer.place(window), (render::Rect{948, 800 - 34 - 116, 320, 116}));
    vt::TestFrame frame{1280, 800};
    offer.lines = 1;
    // A narrow panel wraps the sentence into more lines; the next frame is taller.
    offer.draw(fixture.model(), frame.painter, {0, 0, 140, 100});
    EXPECT_GT(offer.lines, 2);
    const render::Rect taller = offer.place(window);
    // The next placement uses the measured line count, and its bottom stays 34 px above the
    // window's bottom.
    EXPECT_EQ(taller.height, 16 * offer.lines + 84);
    EXPECT_EQ(taller.bottom(), 800 - 34);
    EXPECT_GT(offer.accept_width, 24) << "measured from the label";

    // A 20-wide window leaves no width after the margins; drawing must still not fail, and decline
    // then starts left of the panel.
    const render::Rect tiny = offer.place({0, 0, 20, 400});
    EXPECT_EQ(tiny.width, 0);
    offer.draw(fixture.model(), frame.painter, tiny);
    EXPECT_LT(offer.decline_rect(tiny).x, tiny.x) << "the buttons reach past a panel with no width";
}

}  // namespace presence_offer_test
}  // namespace morvalet::dialogs
