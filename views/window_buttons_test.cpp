/*
 * Drives the window buttons and the title bar handle with scripted pointer events on an 800 × 36
 * bar. It checks the Window actions they push, the hover marks, the hover help and the button
 * geometry. The fixture passes each event to the buttons first and then to the title bar press, so
 * a press on a button shows whether both would act.
 */
#include "views/window_buttons.hpp"

#include <gtest/gtest.h>

#include "views/testing/script.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::views {
namespace window_buttons_test {

using testing::ActionsAre;
namespace vt = views::testing;

struct WindowButtonsBar : ::testing::Test {
    vt::ViewModelFixture fixture;
    WindowButtons buttons;
    render::Rect bar{0, 0, 800, 36};

    // Each call collects only its own actions, but the button states in buttons carry over between
    // calls, which the hover checks rely on.
    Actions play(std::initializer_list<PointerEvent> events, bool over_own_control = false) {
        Actions actions;
        for (const PointerEvent& event : events) {
            window_buttons_pointer(buttons, event, bar, actions);
            title_bar_press(buttons, event, bar, over_own_control, actions);
        }
        return actions;
    }
};

TEST_F(WindowButtonsBar, OwnButtonsClickAndTheRestOfTheBarDrags) {
    buttons.mode = WindowButtonsMode::Own;
    // On the 800 px bar close spans 756–800, maximize 712–756 and minimize 668–712, so these
    // clicks give codes 3, 2 and 1. Position 300 is empty bar, giving Drag (0), or ToggleMaximize
    // (2) with two clicks.
    EXPECT_THAT(play({vt::press(780, 10), vt::release(780, 10)}), ActionsAre(std::vector<std::string>{"Window 3"}));
    EXPECT_THAT(play({vt::press(730, 10), vt::release(730, 10)}), ActionsAre(std::vector<std::string>{"Window 2"}));
    EXPECT_THAT(play({vt::press(680, 10), vt::release(680, 10)}), ActionsAre(std::vector<std::string>{"Window 1"}));
    EXPECT_THAT(play({vt::press(300, 10)}), ActionsAre(std::vector<std::string>{"Window 0"}));
    EXPECT_THAT(play({vt::press(300, 10, 2)}), ActionsAre(std::vector<std::string>{"Window 2"}));
    EXPECT_TRUE(play({vt::press(300, 10)}, true).empty()) << "over the caller's own control";
    EXPECT_TRUE(play({vt::secondary_press(300, 10)}).empty());
}

TEST_F(WindowButtonsBar, ReleaseOutsideThePressedButtonDoesNothing) {
    buttons.mode = WindowButtonsMode::Own;
    // A press on close released at 600 is no click, and that release also clears both of close's
    // marks.
    EXPECT_TRUE(play({vt::press(780, 10), vt::release(600, 10)}).empty());
    EXPECT_FALSE(buttons.close.hovered);
    EXPECT_FALSE(buttons.close.pressed);
    // The bar's bottom line belongs to no button.
    play({vt::move(780, 35)});
    EXPECT_FALSE(buttons.close.hovered);
    // Buttons are 35 tall on a 36 px bar, so row 34 is the lowest one inside close.
    play({vt::move(780, 34)});
    EXPECT_TRUE(buttons.close.hovered);
    play({vt::leave(780, 34)});
    EXPECT_FALSE(buttons.close.hovered);
}

TEST_F(WindowButtonsBar, ModesNoneAndInset) {
    vt::TestFrame frame{800, 36};
    // The default mode None ignores every press, even in the button area.
    EXPECT_TRUE(play({vt::press(300, 10), vt::press(780, 10), vt::release(780, 10)}).empty()) << "mode None";
    buttons.mode = WindowButtonsMode::Inset;
    window_buttons_draw(buttons, fixture.model(), frame.painter, bar);
    EXPECT_TRUE(frame.instances.empty());
    EXPECT_FALSE(window_buttons_hover_help(buttons, fixture.model(), bar, 780, 10));
    // In Inset nothing is drawn and no help is given, so 780 is plain bar and a press there drags,
    // or toggles maximize on a double click.
    EXPECT_THAT(play({vt::press(780, 10)}), ActionsAre(std::vector<std::string>{"Window 0"}));
    EXPECT_THAT(play({vt::press(780, 10, 2)}), ActionsAre(std::vector<std::string>{"Window 2"}));
    bar.width = 0;
    EXPECT_TRUE(play({vt::press(0, 10)}).empty()) << "a bar with no width is no handle";
}

TEST_F(WindowButtonsBar, HelpNamesEachButtonAndTheRestoreState) {
    buttons.mode = WindowButtonsMode::Own;
    const auto maximize = window_buttons_hover_help(buttons, fixture.model(), bar, 720, 10);
    ASSERT_TRUE(maximize);
    EXPECT_EQ(maximize->title, "Maximize");
    // 720 falls in maximize, whose rect is 800 − 88 = 712 wide by 44, 35 tall.
    EXPECT_EQ(maximize->anchor, (render::Rect{712, 0, 44, 35}));
    EXPECT_FALSE(maximize->description);
    buttons.maximized = true;
    EXPECT_EQ(window_buttons_hover_help(buttons, fixture.model(), bar, 720, 10)->title, "Restore");
    // 600 lies left of minimize's 668, so no button offers help.
    EXPECT_FALSE(window_buttons_hover_help(buttons, fixture.model(), bar, 600, 10));
}

TEST_F(WindowButtonsBar, NarrowBarPlacesButtonsFromItsRightEdge) {
    const render::Rect narrow{0, 0, 100, 36};
    // On a 100 px bar minimize starts at 100 − 132 = −32, past the bar's left edge; close starts
    // at 56.
    EXPECT_EQ(window_button_rect(narrow, 0), (render::Rect{-32, 0, 44, 35}));
    EXPECT_EQ(window_button_rect(narrow, 2), (render::Rect{56, 0, 44, 35}));
}

}  // namespace window_buttons_test
}  // namespace morvalet::views
