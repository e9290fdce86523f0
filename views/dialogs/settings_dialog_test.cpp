/*
 * Checks the settings dialog through its fixture: its placement against the window, the layout's
 * arithmetic, the actions that each control, key and press produces, the hover help, and how
 * drawing feeds measured line counts into the next layout. Each test sets the fixture's values and
 * the dialog's public fields directly. It then reads rectangles back from layout() or collects
 * actions from events, clicks and keys. Actions are compared as text, and change() builds the
 * settings.change form.
 */
#include "views/dialogs/settings_dialog.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "render/testing/image.hpp"
#include "views/dialogs/settings_fixture_for_tests.hpp"
#include "views/dialogs/settings_widgets.hpp"

namespace morvalet::dialogs {
namespace settings_dialog_test {

using testing::change;
using views::Key;
using views::PointerShape;
using views::testing::ActionsAre;
namespace vt = views::testing;

struct Settings : testing::SettingsFixture {};

TEST_F(Settings, PlacedByTheTallestPageAndShrunkByTheWindow) {
    // For the 1280 by 900 window the width is min(680, 1280 - 32) = 680, the height is min(602,
    // 900 - 112) = 602, x is (1280 - 680) / 2 = 300 and y is 0 + 80. For the 20 by 100 window both
    // limits go negative and are clamped to 0, which leaves an empty rectangle centred at x 10.
    struct Case {
        render::Rect window;
        render::Rect placed;
    };
    // The Interface page is the tallest at the starting line counts: 545 + 57.
    const Case cases[] = {
        {{0, 0, 1280, 900}, {300, 80, 680, 602}},
        {{10, 20, 400, 300}, {26, 100, 368, 188}},
        {{0, 0, 20, 100}, {10, 80, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dialog.place(c.window), c.placed);
        dialog.category = SettingsCategory::updates;
        EXPECT_EQ(dialog.place(c.window), c.placed) << "the page shown does not change the size";
        // The page is put back to interface so that the next case starts from the same page.
        dialog.category = SettingsCategory::interface;
    }
}

TEST_F(Settings, ControlsPushTheirSettingChanges) {
    // Toggles send the value they would switch to, so these starting values fix the expected
    // numbers: check_for_updates true gives change(6, 0) and technical_details false gives
    // change(3, 1).
    values.check_for_updates = true;
    values.technical_details = false;
    struct Case {
        SettingsCategory page;
        SettingsButton control;
        std::string action;
    };
    // Arrows send 1 going forward and 255 going back. The devices button opens an overlay instead
    // of changing a setting.
    const Case cases[] = {
        {SettingsCategory::interface, SettingsButton::language_previous, change(12, 255)},
        {SettingsCategory::interface, SettingsButton::language_next, change(12, 1)},
        {SettingsCategory::interface, SettingsButton::theme_previous, change(10, 255)},
        {SettingsCategory::interface, SettingsButton::theme_next, change(10, 1)},
        {SettingsCategory::interface, SettingsButton::open_themes_folder, change(13, 0)},
        {SettingsCategory::interface, SettingsButton::size_minus, change(0, 255)},
        {SettingsCategory::interface, SettingsButton::size_plus, change(0, 1)},
        {SettingsCategory::interface, SettingsButton::technical_details, change(3, 1)},
        {SettingsCategory::audio, SettingsButton::input_previous, change(4, 255)},
        {SettingsCategory::audio, SettingsButton::input_next, change(4, 1)},
        {SettingsCategory::audio, SettingsButton::input_monitoring, change(5, 1)},
        {SettingsCategory::audio, SettingsButton::devices, "Overlay 13"},
        {SettingsCategory::updates, SettingsButton::check_for_updates, change(6, 0)},
        {SettingsCategory::updates, SettingsButton::show_notices, change(7, 0)},
        {SettingsCategory::privacy, SettingsButton::show_activity, change(8, 1)},
        {SettingsCategory::privacy, SettingsButton::show_project, change(9, 1)},
    };
    for (const Case& c : cases) {
        dialog.category = c.page;
        const auto target = button(c.control);
        // A control that is missing from its page's layout fails here instead of dereferencing an
        // empty optional, and the action text names the case.
        ASSERT_TRUE(target) << c.action;
        EXPECT_THAT(click(*target), ActionsAre(std::vector{c.action}));
    }
}

TEST_F(Settings, StepRowsSitAtTheContentColumnsRightEdge) {
    const render::Rect placed = rect();
    // This is layout.left plus layout.width, the right edge of the content column: dialog.x + 181
    // plus dialog.width - 194. In the 680-wide dialog that is x + 667, 13 short of the dialog's
    // right edge.
    const float right = placed.x + 181 + (placed.width - 194);
    // At scroll 0 the content top is dialog.y + 53, so the first step row's arrows sit there. The
    // previous arrow is 232 left of the edge and the next arrow is flush against it.
    EXPECT_EQ(button(SettingsButton::language_next), (render::Rect{right - 24, placed.y + 53, 24, 24}));
    EXPECT_EQ(button(SettingsButton::language_previous), (render::Rect{right - 232, placed.y + 53, 24, 24}));
}

TEST_F(Settings, SegmentsChooseOnThePressAndOnlyAnotherChoice) {
    values.appearance = 0;
    values.interface_scale = 1.05f;
    const SettingsLayout laid = layout();
    const auto centre = [](render::Rect r) { return std::pair{r.x + r.width / 2, r.y + r.height / 2}; };
    const auto [sx, sy] = centre(segment_rect(*laid.appearance, 3, 0));
    // Appearance 0 is the selected segment, so a press at its centre emits nothing.
    EXPECT_TRUE(events({vt::press(sx, sy)}).empty()) << "the selected segment";
    const auto [dx, dy] = centre(segment_rect(*laid.appearance, 3, 2));
    // Segment 2 emits its change on the press alone, with no release needed.
    EXPECT_THAT(events({vt::press(dx, dy)}), ActionsAre(std::vector{change(11, 2)}));
    // 1.05 is no preset, so every preset is another choice.
    const auto [px, py] = centre(segment_rect(*laid.presets, 5, 2));
    // The preset is chosen on the press, and the release that follows adds no second action.
    EXPECT_THAT(events({vt::press(px, py), vt::release(px, py)}), ActionsAre(std::vector{change(1, 0, "1.1")}));
    const auto [mx, my] = centre(segment_rect(*laid.animations, 3, 1));
    // A move over a segment only records the hover index and emits no action.
    events({vt::move(mx, my)});
    EXPECT_EQ(dialog.animations_hover, 1u);
}

TEST_F(Settings, KeysStepTheSizeMoveThroughPagesAndClose) {
    // '+' and '=' both step up, '-' steps down and '0' resets. 'x' is consumed, because keys()
    // expects every key to be handled, but it yields no action.
    EXPECT_THAT(keys({vt::key(U'+'), vt::key(U'='), vt::key(U'-'), vt::key(U'0'), vt::key(U'x')}),
                ActionsAre(std::vector{change(0, 1), change(0, 1), change(0, 255), change(0, 0)}));
    // ArrowUp on the first category leaves the category where it is.
    keys({vt::key(Key::ArrowUp)});
    EXPECT_EQ(dialog.category, SettingsCategory::interface);
    // Seven steps down from interface go past storage's index, so the category stops at the last
    // one instead of wrapping.
    for (int i = 0; i < 7; ++i) keys({vt::key(Key::ArrowDown)});
    EXPECT_EQ(dialog.category, SettingsCategory::storage);
    EXPECT_THAT(keys({vt::key(Key::Escape)}), ActionsAre(std::vector{std::string("Overlay closed")}));
}

TEST_F(Settings, CategoryRowsAndTheCornerAndPressesOutside) {
    const render::Rect placed = rect();
    // scroll and size_hover are set beforehand so the test can show that switching pages resets
    // both.
    dialog.scroll = 40;
    dialog.size_hover = 1;
    // Rows start at dialog.y + 53 and are 28 tall, so 53 + 112 + 14 is the middle of the fifth
    // row, privacy. A category click emits no action.
    EXPECT_TRUE(click(placed.x + 40, placed.y + 53 + 28 * 4 + 14).empty());
    EXPECT_EQ(dialog.category, SettingsCategory::privacy);
    EXPECT_EQ(dialog.scroll, 0);
    EXPECT_FALSE(dialog.size_hover);
    // The corner button is 24 square at right - 31, y + 9, so right - 19, y + 21 is its centre.
    EXPECT_THAT(click(placed.right() - 19, placed.y + 21), ActionsAre(std::vector{std::string("Overlay closed")}));
    // (5, 5) lies left of the dialog, whose x is 300 in this window, so it counts as a press
    // outside.
    EXPECT_THAT(click(5, 5), ActionsAre(std::vector{std::string("Overlay closed")}));
    // A press on a button released elsewhere does nothing.
    const auto target = *button(SettingsButton::show_activity);
    // The release lands 30 below the button, so nothing is activated, yet the pressed flag must
    // still be cleared.
    EXPECT_TRUE(events({vt::press(target.x + 2, target.y + 2), vt::release(target.x + 2, target.bottom() + 30)}).empty());
    EXPECT_FALSE(dialog.buttons[static_cast<std::size_t>(SettingsButton::show_activity)].pressed);
}

TEST_F(Settings, ShortWindowScrollsThePageButNotTheColumn) {
    window = {0, 0, 800, 400};
    const render::Rect placed = rect();
    // In the 800 by 400 window the height limit is 400 - 112 = 288, which is below the 602 that
    // the tallest page wants.
    ASSERT_EQ(placed.height, 288);
    // An oversized wheel step clamps at the content height minus the dialog height, 602 - 288 =
    // 314. A large negative step clamps at 0.
    events({vt::wheel(placed.x + 400, placed.y + 200, 0, 5000)});
    EXPECT_EQ(dialog.scroll, 602 - 288);
    // Category rows are laid out without the scroll, so they stay at dialog.y + 53.
    EXPECT_EQ(layout().rows[0].y, placed.y + 53);
    events({vt::wheel(placed.x + 400, placed.y + 200, 0, -9000)});
    EXPECT_EQ(dialog.scroll, 0);

    // A control scrolled under the header is out of the page's reach.
    dialog.scroll = 27;
    const auto hidden = *button(SettingsButton::language_next);
    // Scroll 27 puts the first step row at placed.y + 26 with its centre at + 38, which is above
    // the viewport's top at placed.y + 41.
    ASSERT_LT(hidden.y + hidden.height / 2, placed.y + 41);
    EXPECT_TRUE(click(hidden).empty());
    dialog.scroll = 0;
    EXPECT_FALSE(click(*button(SettingsButton::language_next)).empty());
}

TEST_F(Settings, HoverHelpNamesTheThemeAndPointsAtControls) {
    const SettingsLayout laid = layout();
    const render::Rect title = *laid.theme_title;
    // The theme title is a help area with a manual anchor but keeps the arrow pointer. The arrows
    // and the category rows get the hand pointer and no title, and the header at y + 20 is plain.
    const views::HoverHelp theme = dialog.hover_help(fixture.model(), rect(), title.x + 10, title.y + 10);
    EXPECT_EQ(theme.title, "Theme");
    EXPECT_EQ(theme.manual_anchor, "getting-started#themes");
    EXPECT_EQ(theme.pointer, PointerShape::Arrow);
    const auto next = *laid.buttons[static_cast<std::size_t>(SettingsButton::theme_next)];
    EXPECT_EQ(dialog.hover_help(fixture.model(), rect(), next.x + 5, next.y + 5).pointer, PointerShape::Hand);
    EXPECT_FALSE(dialog.hover_help(fixture.model(), rect(), next.x + 5, next.y + 5).title);
    EXPECT_EQ(dialog.hover_help(fixture.model(), rect(), laid.rows[2].x + 5, laid.rows[2].y + 5).pointer,
              PointerShape::Hand);
    EXPECT_EQ(dialog.hover_help(fixture.model(), rect(), rect().x + 100, rect().y + 20).pointer, PointerShape::Arrow);

    dialog.category = SettingsCategory::privacy;
    const auto activity = *button(SettingsButton::show_activity);
    const views::HoverHelp presence = dialog.hover_help(fixture.model(), rect(), activity.x + 4, activity.y + 4);
    EXPECT_EQ(presence.manual_anchor, "getting-started#discord-activity");
    // The presence toggle has a manual anchor but no description.
    EXPECT_FALSE(presence.description);
}

TEST_F(Settings, PrivacyWithoutThePresenceOfferStartsWithCrashReports) {
    dialog.offer_presence = false;
    dialog.category = SettingsCategory::privacy;
    const SettingsLayout laid = layout();
    EXPECT_FALSE(laid.buttons[static_cast<std::size_t>(SettingsButton::show_activity)]);
    // Without the offer, crash stays 0, so the crash-report segments start 26 below the content
    // top.
    EXPECT_EQ(laid.crash_reports->y, laid.top + 26);
}

TEST_F(Settings, DrawingMeasuresTheDescriptionsForTheNextLayout) {
    // A 300-wide window gives a 268-wide dialog and a 74-wide content column, which is narrow
    // enough to wrap the language description.
    window = {0, 0, 300, 2000};
    const float before = button(SettingsButton::theme_previous)->y;
    draw();
    EXPECT_GT(dialog.lines(Description::language), 2) << "a narrow page wraps the text into more lines";
    // The theme row starts at 44 + 14 * language lines, so each extra line pushes it 14 down. The
    // offset is counted from two lines, the count that the layout before any drawing used.
    EXPECT_EQ(button(SettingsButton::theme_previous)->y, before + 14 * (dialog.lines(Description::language) - 2));
    // The page drawn was laid out with the old counts: it asks for the frame
    // that shows it settled, and only that one.
    EXPECT_TRUE(dialog.animating(fixture.model(), 0));
    draw();
    EXPECT_FALSE(dialog.animating(fixture.model(), 0));

    // A theme problem takes room below the theme's description.
    const float folder = button(SettingsButton::open_themes_folder)->y;
    values.theme = "mine.toml";
    values.theme_outcome.kind = studio::ThemeOutcome::Kind::missing;
    draw();
    // The problem text is measured in one drawing and laid out by in the next, so two drawings are
    // needed.
    draw();
    EXPECT_GT(dialog.lines(Description::theme_problem), 0);
    // The problem block adds 12 of spacing plus 14 per line above the folder button.
    EXPECT_EQ(button(SettingsButton::open_themes_folder)->y, folder + 12 + 14 * dialog.lines(Description::theme_problem));
}

TEST_F(Settings, TheSwitchShowsTheSetting) {
    values.technical_details = true;
    // The first drawing measures the texts; the second lays out by them.
    draw();
    // Clearing the instances keeps only the second drawing in the rasterized frame.
    frame.instances.clear();
    draw();
    const render::Rect row = *button(SettingsButton::technical_details);
    const render::testing::Image image = frame.rasterize();
    const render::Color accent = fixture.base.theme.accent;
    // The track spans row.right() - 28 to row.right() and row.y + 1 to + 17. With the switch on,
    // the knob covers right - 14 to right - 2, so the point right - 24, y + 9 samples the
    // accent-coloured track.
    const auto pixel = image.at(static_cast<std::uint32_t>(row.right() - 24), static_cast<std::uint32_t>(row.y + 9));
    // Each channel is compared in 0 to 255 units with a tolerance of 12.
    EXPECT_NEAR(pixel[0], std::lround(accent.r * 255), 12);
    EXPECT_NEAR(pixel[1], std::lround(accent.g * 255), 12);
    EXPECT_NEAR(pixel[2], std::lround(accent.b * 255), 12);
}

TEST_F(Settings, OpenedByConnectShowsTheAccountPage) {
    studio::SettingsDialogData data;
    data.category = SettingsCategory::account;
    data.connect = true;
    // A dialog opened to connect the account starts on the account page and asks for focus.
    const auto made = make_settings_dialog(data);
    const auto* settings = dynamic_cast<const SettingsDialog*>(made.get());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->category, SettingsCategory::account);
    EXPECT_TRUE(settings->focus_requested);
    EXPECT_EQ(settings->seen_account_state, 255);
}

}  // namespace settings_dialog_test
}  // namespace morvalet::dialogs
