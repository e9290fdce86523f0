/*
 * Unit tests for the transport bar: load text, tempo outcomes, rename commit, menu entries, layout
 * geometry and icon button drawing. Most are table-driven, each case run in a loop with its values
 * in the failure message. The layout tests share a fixture that gives fixed measured widths, a
 * 1200 by 41 bar at y 10 and a default view model, and change one input at a time between layouts.
 * The drawing test renders at scale 2 and checks single physical pixels.
 */
#include "views/transport.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/icons.hpp"
#include "render/theme.hpp"
#include "views/testing/script.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::views {
namespace {

using testing::ActionsAre;
using Texts = std::vector<std::string>;

TEST(TransportLoad, PercentText) {
    localization::Localizer english = localization::bundles_for_language("en");
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float load;
        const char* text;
    };
    // 0.004 and 0.00001 both show "<1%" while exactly 0 shows "0%", and 0.006 rounds up to "1%".
    // Values over 1 are not capped (1.236 shows "124%"), while negative, NaN and infinite loads
    // all show "0%".
    const Case cases[] = {{0, "0%"},      {0.004f, "<1%"}, {0.00001f, "<1%"}, {0.006f, "1%"}, {0.5f, "50%"},
                          {1.236f, "124%"}, {-0.3f, "0%"},  {nan, "0%"},       {inf, "0%"}};
    for (const Case& c : cases) EXPECT_EQ(load_text(english, c.load), c.text) << c.load;
}

TEST(TransportTempo, ValidTemposOnlyWhileTheGestureStillFrames) {
    model::ProjectRecord song = testing::small_song();
    model::ObjectId change{1, 60};
    song.tempo_map.tempo_changes.emplace(change, model::TempoChange{change, rational::exact(8, 1), 90});
    using E = widgets::ValueEvent;
    struct Case {
        E event;
        double tempo;
        std::optional<model::ObjectId> target;
        Texts actions;
    };
    // The cases fix the accepted range at 20 to 400: 19.9 and 400.5 queue no tempo step or edit,
    // while 20 and 400 do. DragBegan always opens a gesture and adds a step only for a valid
    // tempo. DragEnded and DragCancelled close the gesture whatever the tempo. A target that is a
    // change of this song edits that change; an id not in the song falls back to set-tempo.
    const Case cases[] = {
        {E::None, 120, std::nullopt, {}},
        {E::DragBegan, 120, std::nullopt, {"Gesture Begin", "Gesture Step set-tempo"}},
        {E::DragBegan, 19.9, std::nullopt, {"Gesture Begin"}},
        {E::Changed, 400, change, {"Gesture Step set-tempo-change"}},
        {E::Changed, 400.5, change, {}},
        {E::Changed, std::numeric_limits<double>::quiet_NaN(), std::nullopt, {}},
        {E::DragEnded, 19.9, std::nullopt, {"Gesture End"}},
        {E::DragCancelled, 400.5, std::nullopt, {"Gesture Cancel"}},
        {E::Set, 20, std::nullopt, {"Edit set-tempo"}},
        {E::Set, 400.5, std::nullopt, {}},
        {E::Set, 100, model::ObjectId{9, 9}, {"Edit set-tempo"}},  // not a change of this song
    };
    for (const Case& c : cases) {
        Actions actions;
        transport::apply_tempo_outcome(c.event, c.target, song, actions, c.tempo);
        EXPECT_THAT(actions, ActionsAre(c.actions)) << static_cast<int>(c.event) << " " << c.tempo;
    }

    // Checks the payload as well as the description: a Set with the song's change as target
    // carries that change id and the tempo unchanged.
    Actions actions;
    transport::apply_tempo_outcome(E::Set, change, song, actions, 96.5);
    ASSERT_EQ(actions.size(), 1u);
    const auto& edit = std::get<command::edit::SetTempoChange>(std::get<studio::Action::Edit>(actions[0].value).edit);
    EXPECT_EQ(edit.tempo_change, change);
    EXPECT_EQ(edit.tempo, 96.5);
}

TEST(TransportName, CommitSendsTheTrimmedNameOnly) {
    TransportBar bar;
    Actions actions;
    // Committing with no field open queues nothing.
    transport::commit_rename(bar, actions);  // no field open
    EXPECT_TRUE(actions.empty());

    // A name of only spaces and a tab closes the field without queuing a rename.
    bar.rename = widgets::TextField{" \t  "};
    transport::commit_rename(bar, actions);
    EXPECT_TRUE(actions.empty());
    EXPECT_FALSE(bar.rename);

    // Outer spaces are trimmed before the rename is queued, and the field closes.
    bar.rename = widgets::TextField{"  Night drive  "};
    transport::commit_rename(bar, actions);
    ASSERT_EQ(actions.size(), 1u);
    const auto& rename = std::get<command::edit::RenameProject>(std::get<studio::Action::Edit>(actions[0].value).edit);
    EXPECT_EQ(rename.name, "Night drive");
    EXPECT_FALSE(bar.rename);
}

TEST(TransportMenu, CommandEntry) {
    testing::ViewModelFixture fixture;
    // The shortcut is set for the entry's command, not for its label, so the keys are looked up by
    // command.
    fixture.shortcuts.keys["project.export"] = {"Ctrl", "E"};
    studio::ViewModel model = fixture.model();
    studio::MenuEntry entry = transport::command_entry(*model.localizer, model.shortcut_labels, "transport-commands",
                                                       "transport-commands-description", &render::icons::folder,
                                                       "project.export");
    EXPECT_EQ(entry.label, localization::format_message(fixture.localizer, "transport-commands"));
    EXPECT_EQ(entry.description, localization::format_message(fixture.localizer, "transport-commands-description"));
    EXPECT_EQ(entry.keys, (Texts{"Ctrl", "E"}));
    EXPECT_EQ(entry.icon, &render::icons::folder);
    // A fresh command entry has no section, is enabled and is unchecked.
    EXPECT_FALSE(entry.section || entry.disabled || entry.checked);
    ASSERT_TRUE(entry.action);
    EXPECT_EQ(studio::describe(*entry.action), "Command project.export");
    // With no shortcut labels the entry still builds, with no keys and no icon.
    EXPECT_TRUE(transport::command_entry(*model.localizer, nullptr, "transport-commands", std::nullopt, nullptr,
                                         "view.palette")
                    .keys.empty());
}

struct TransportLayoutTest : ::testing::Test {
    testing::ViewModelFixture fixture;
    TransportBar bar;
    studio::Panels panels;
    // x 0, y 10, width 1200, height 41; every expected top below comes from this.
    render::Rect rect{0, 10, 1200, 41};

    TransportLayoutTest() {
        // Tempo number and unit, time signature, name, commands label and
        // keys, load, memory, frames.
        bar.widths = {30, 26, 22, 80, 60, 40, 30, 40, 50};
    }
    TransportLayout layout() const { return transport::layout(bar, fixture.model(), panels, rect); }
};

TEST_F(TransportLayoutTest, LeftGroupFromTheEdge) {
    TransportLayout l = layout();
    // A height of 41 less one row, less the 24 px button, halved gives 8 below the rect's top at
    // 10.
    float top = 10 + 8;  // (41 - 1 - 24) / 2
    // 6 px from the left edge, 42 wide; the first divider then sits at 56.
    EXPECT_EQ(l.project_menu, (render::Rect{6, top, 42, 24}));
    EXPECT_EQ(l.divider_1, 56);
    EXPECT_EQ(l.return_to_start, (render::Rect{65, top, 24, 24}));
    // Transport buttons are 24 wide at a 28 px pitch; count-in is the sixth, at 65 + 140 = 205.
    EXPECT_EQ(l.count_in, (render::Rect{65 + 5 * 28, top, 24, 24}));
    EXPECT_EQ(l.divider_2, 237);
    EXPECT_EQ(l.position, (render::Rect{246, top, 104, 24}));
    // The tempo box is number 30, gap 8, gap 4, unit 26, gap 8: 76 wide.
    EXPECT_EQ(l.tempo, (render::Rect{354, top, 30 + 8 + 4 + 26 + 8, 24}));
    EXPECT_EQ(l.tap_tempo.x, l.tempo.right() + 4);
    EXPECT_EQ(l.time_signature, (render::Rect{l.tap_tempo.right() + 4, top, 50, 24}));
    EXPECT_EQ(l.divider_3, l.time_signature.right() + 8);
    EXPECT_EQ(l.undo.x, l.divider_3 + 9);
    EXPECT_EQ(l.redo.x, l.undo.x + 28);
    EXPECT_FALSE(l.readouts);

    widgets::value::begin_typing(bar.tempo);  // the typed-value field opens
    bar.window_buttons.mode = WindowButtonsMode::Inset;
    bar.window_buttons.left_inset = 120;
    // Typing shrinks the tempo box to 64, and the inset window buttons push the left group right
    // by 120 (6 becomes 126).
    l = layout();
    EXPECT_EQ(l.project_menu.x, 126);
    EXPECT_EQ(l.tempo.width, 64);
}

TEST_F(TransportLayoutTest, RightGroupCommandsReadoutsAndName) {
    // Without a shortcut: label + 30 + 8 + 8 - 8.
    TransportLayout l = layout();
    // 60 + 30 + 8 + 8 - 8 = 98 wide, ending 8 px before the right edge at 1192. The name box is 96
    // wide and sits 8 px before the commands.
    EXPECT_EQ(l.commands, (render::Rect{1192 - 98, 18, 98, 24}));
    EXPECT_EQ(l.project_name, (render::Rect{l.commands.x - 8 - 96, 18, 96, 24}));

    fixture.shortcuts.keys["view.palette"] = {"Ctrl", "K"};
    bar.window_buttons.mode = WindowButtonsMode::Own;
    l = layout();
    // Own window buttons leave 140 px at the right, so the commands end at 1060. The shortcut adds
    // its 40 px of keys plus 6.5 to the width.
    EXPECT_EQ(l.commands.right(), 1200 - 140);
    EXPECT_EQ(l.commands.width, 60 + 46 + 40.5f);

    panels.technical_details = true;
    l = layout();
    ASSERT_TRUE(l.readouts);
    const auto& r = *l.readouts;
    // Each readout is its measured width plus 8 (50, 40 and 30 become 58, 48 and 38), 4 px apart,
    // placed right to left from 1060.
    EXPECT_EQ(r[2], (render::Rect{1060 - 58, 18, 58, 24}));  // frames, rightmost
    EXPECT_EQ(r[1], (render::Rect{r[2].x - 4 - 48, 18, 48, 24}));
    EXPECT_EQ(r[0], (render::Rect{r[1].x - 4 - 38, 18, 38, 24}));
    EXPECT_EQ(l.commands.right(), r[0].x - 8);

    // While renaming, the wider of the name and the field counts, plus 1.
    panels.technical_details = false;
    bar.rename = widgets::TextField{"x"};
    bar.rename_width = 300;
    l = layout();
    // With a 300 px field the name box becomes 192 rather than 301, so the field width is not
    // taken whole; it still ends 8 px before the commands.
    EXPECT_EQ(l.project_name.width, 192);
    EXPECT_EQ(l.project_name.right(), l.commands.x - 8);
}

TEST_F(TransportLayoutTest, NameShrinksRatherThanCoverRedo) {
    bar.widths[transport_width::project_name] = 0;
    rect.width = 720;
    TransportLayout l = layout();
    // Free space between the commands and the redo button, less 4, which the name box fills
    // exactly.
    float room = l.commands.x - 8 - l.redo.right() - 4;
    ASSERT_GT(room, 0);
    ASSERT_LT(room, 40);
    EXPECT_EQ(l.project_name, (render::Rect{l.redo.x + 28, 18, room, 24}));
    // At 300 px wide nothing is left, and the name box gets zero width rather than a negative one.
    rect.width = 300;  // no room at all
    l = layout();
    EXPECT_EQ(l.project_name.width, 0);
}

// At scale 2 a logical px is two physical ones; the ring is one.
TEST(TransportPictures, IconButtonStates) {
    render::Theme theme = render::theme::builtin(render::ThemeSide::Dark);
    render::Color normal{1, 0, 0, 1}, hovered{0, 0, 1, 1};
    // Converts a 0 to 1 colour to rounded bytes for comparison with rasterized pixels.
    auto rgba = [](render::Color c) {
        return render::testing::Rgba{static_cast<std::uint8_t>(std::lround(c.r * 255)),
                                     static_cast<std::uint8_t>(std::lround(c.g * 255)),
                                     static_cast<std::uint8_t>(std::lround(c.b * 255)),
                                     static_cast<std::uint8_t>(std::lround(c.a * 255))};
    };
    // Allows up to 2 steps per channel, to absorb blending and rounding.
    auto near = [](render::testing::Rgba a, render::testing::Rgba b) {
        for (int i = 0; i < 4; ++i)
            if (std::abs(int{a[i]} - int{b[i]}) > 2) return false;
        return true;
    };
    // The icon's colour somewhere inside its square.
    auto icon_drawn_in = [&](const render::testing::Image& image, render::Color color) {
        // Physical 20 to 43 on both axes: the middle of the 8 to 56 button, where the 14 px icon
        // at scale 2 is drawn.
        for (std::uint32_t y = 20; y < 44; ++y)
            for (std::uint32_t x = 20; x < 44; ++x)
                if (near(image.at(x, y), rgba(color))) return true;
        return false;
    };
    struct Case {
        transport::IconButtonState state;
        bool on;
        std::optional<render::Color> fill;  // none: no background
        render::Color icon;
    };
    // Hovered or pressed gives the hover fill and the hovered icon colour; on with neither gives
    // the active fill; off with neither gives no fill. Only the focused flag draws the ring.
    const Case cases[] = {
        {{true, false, true}, true, theme.surface_hover, hovered},
        {{false, true, false}, false, theme.surface_hover, hovered},
        {{false, false, false}, true, theme.surface_active, normal},
        {{false, false, true}, false, std::nullopt, normal},
    };
    for (const Case& c : cases) {
        testing::TestFrame frame(32, 32, 2);
        // (4, 4, 24, 24) logical is physical 8 … 56.
        transport::draw_icon_button(frame.painter, theme, {4, 4, 24, 24}, render::icons::play, c.state, c.on, 14,
                                    {normal, hovered});
        render::testing::Image image = frame.rasterize();
        SCOPED_TRACE(::testing::Message() << "hovered " << c.state.hovered << " pressed " << c.state.pressed
                                          << " focused " << c.state.focused << " on " << c.on);
        render::testing::Rgba clear{0, 0, 0, 0};
        // Physical (10, 32) lies inside the button but left of the icon square, so it shows only
        // the background fill.
        EXPECT_TRUE(near(image.at(10, 32), c.fill ? rgba(*c.fill) : clear));
        EXPECT_TRUE(icon_drawn_in(image, c.icon));
        // The ring: the physical column and row two outside the rect, one wide.
        render::testing::Rgba ring = c.state.focused ? rgba(theme.accent) : clear;
        // The rect spans physical 8 to 56, so the one-pixel ring sits at 6 and 57 on each axis,
        // with clear pixels on both sides of it.
        EXPECT_TRUE(near(image.at(6, 32), ring));
        EXPECT_TRUE(near(image.at(57, 32), ring));
        EXPECT_TRUE(near(image.at(32, 6), ring));
        EXPECT_TRUE(near(image.at(32, 57), ring));
        EXPECT_TRUE(near(image.at(5, 32), clear));
        EXPECT_TRUE(near(image.at(7, 32), clear));
        EXPECT_TRUE(near(image.at(58, 32), clear));
        EXPECT_TRUE(near(image.at(32, 7), clear));
    }
}

}  // namespace
}  // namespace morvalet::views
