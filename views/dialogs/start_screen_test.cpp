/*
 * Tests the start screen view against fixed data: three recent rows, the second of them missing,
 * and two cloud rows, one available and one half downloaded. read_data is replaced so that the
 * view reads the fixture's data instead of a studio's. Each layout() call syncs that data before
 * laying out, so a test that edits data must lay out again before acting. The cases cover layout
 * bounds, activation by pointer and keys, the remove button, how focus follows changing rows, the
 * account button, the text helpers and the wrapping of a long footer note.
 */
#include "views/dialogs/start_screen.hpp"

#include <gtest/gtest.h>

#include "views/testing/script.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::dialogs {
namespace start_screen_test {

using views::Key;
using views::PointerShape;
using views::testing::ActionsAre;
using Kind = StartEntry::Kind;
namespace vt = views::testing;

// The path "/songs/<name>" is the folder that open-folder and ForgetRecent actions name, and
// missing marks a project that cannot be opened.
studio::RecentProjectRow row(std::string name, bool missing = false) {
    return {name, "/songs/" + name, "", "2 hours ago", missing};
}

struct StartScreen : ::testing::Test {
    vt::ViewModelFixture fixture;
    StartScreenData data;
    StartScreenView screen{{row("first"), row("gone", true), row("third")}, 0};
    render::Rect window{0, 0, 1200, 800};

    StartScreen() {
        data.cloud = {{"c1", "Shared", CloudProjectRow::State::Available, 0, 4500000},
                      {"c2", "Coming", CloudProjectRow::State::DownloadingFraction, 0.5f, 10}};
        // The lambda captures this, so edits to data made after construction reach the view on its
        // next read.
        screen.read_data = [this](const views::ViewModel&) { return data; };
    }
    StartLayout layout() {
        // sync comes before lay_out so that the cloud rows and the account state the layout uses
        // match data.
        screen.sync(data);
        return screen.lay_out(window);
    }
    std::vector<studio::Action> play(std::initializer_list<views::PointerEvent> events) {
        std::vector<studio::Action> actions;
        for (const auto& event : events) screen.pointer(fixture.model(), event, window, actions);
        return actions;
    }
    std::vector<studio::Action> click(render::Rect r) {
        // The pointer moves, presses and releases at the rectangle's centre, because a row acts
        // only on a release over the row that was pressed.
        const float x = r.x + r.width / 2, y = r.y + r.height / 2;
        return play({vt::move(x, y), vt::press(x, y), vt::release(x, y)});
    }
    std::pair<bool, std::vector<studio::Action>> press_key(views::KeyEvent key) {
        std::vector<studio::Action> actions;
        const bool taken = screen.key(fixture.model(), key, actions);
        return {taken, actions};
    }
};

TEST_F(StartScreen, LayoutBoundsTheMarginAndTheList) {
    struct Case {
        render::Rect window;
        std::size_t rows;
        float top, list_height, column;
    };
    // Top is the 36-high bar plus the margin. The last case traces to 0.4 × (564 − 284 − 44 − 34)
    // = 0.4 × 202 = 80.8, so top is 116.8. A 40-wide window gives a column of width 0, and with no
    // rows the list keeps 44, the height of one row.
    const Case cases[] = {
        {{0, 0, 1200, 2000}, 5, 36 + 160, 220, 520},  // tall: the margin stops at 160
        {{0, 0, 1200, 500}, 5, 36 + 24, 500 - 42 - 60 - 284, 520},  // short: the list shrinks
        {{0, 0, 1200, 300}, 5, 36 + 24, 0, 520},
        {{0, 0, 40, 600}, 0, 36 + 0.4f * (564 - 284 - 44 - 34), 44, 0},  // no rows keep one row's height
    };
    for (const Case& c : cases) {
        window = c.window;
        // Only the last case clears the rows, so every earlier case runs with three recent rows
        // and two cloud rows.
        if (c.rows == 0) {
            screen.replace_recent({});
            data.cloud.clear();
        }
        const StartLayout laid = layout();
        EXPECT_FLOAT_EQ(laid.top, c.top);
        EXPECT_FLOAT_EQ(laid.list.height, c.list_height);
        EXPECT_EQ(laid.column_width, c.column);
        EXPECT_FLOAT_EQ(laid.footer.y, laid.list.bottom() + 8);
    }
    // Checked after the loop, so it sees the last case, which has no rows.
    EXPECT_EQ(screen.scroll.content, 0) << "no rows, no content to scroll";
}

TEST_F(StartScreen, RowsActivateOnAReleaseOverThePressedRow) {
    const StartLayout laid = layout();
    // The fifth Start row opens the demo.
    EXPECT_THAT(click(laid.start_rows[4]), ActionsAre(std::vector<std::string>{"Command project.open-demo"}));
    EXPECT_THAT(click(laid.list_row(0, 0)),
                ActionsAre(std::vector<std::string>{"Command project.open-folder folder /songs/first"}));
    EXPECT_TRUE(click(laid.list_row(1, 0)).empty()) << "a missing project does not open";
    // List rows 3 and 4 are the cloud rows c1 and c2, since the three recent rows come first; c2
    // is already downloading and does nothing.
    EXPECT_THAT(click(laid.list_row(3, 0)),
                ActionsAre(std::vector<std::string>{"Command project.bring-from-account cloud project c1"}));
    EXPECT_TRUE(click(laid.list_row(4, 0)).empty()) << "already downloading";
    const render::Rect a = laid.list_row(0, 0), b = laid.list_row(2, 0);
    // A release over a different row from the pressed one does nothing, and focus stays on the
    // pressed row 0.
    EXPECT_TRUE(play({vt::press(a.x + 40, a.y + 10), vt::release(b.x + 40, b.y + 10)}).empty());
    EXPECT_EQ(screen.focus, (StartEntry{Kind::Recent, 0}));
}

TEST_F(StartScreen, RemoveButtonShowsOnAHoveredRecentRow) {
    const StartLayout laid = layout();
    const render::Rect r = laid.list_row(1, 0);
    // The point lies 12 in from the column's right edge, at half the 44-high row.
    const float x = laid.column_left + laid.column_width - 12, y = r.y + 22;
    // A move comes first so that the hovered row shows its remove button before the press.
    play({vt::move(x, y)});
    EXPECT_THAT(play({vt::press(x, y), vt::release(x, y)}),
                ActionsAre(std::vector<std::string>{"ForgetRecent /songs/gone"}))
        << "a missing project can be removed";
    EXPECT_EQ(screen.focus, (StartEntry{Kind::Recent, 0})) << "a press on the remove button moves no focus";
    const views::HoverHelp help = screen.hover_help(fixture.model(), window, x, y);
    EXPECT_EQ(help.title, "Remove from the list");
    EXPECT_EQ(help.keys, std::vector<std::string>{"Del"});
    // Over the text of a missing row, the hover help names it Missing.
    EXPECT_EQ(screen.hover_help(fixture.model(), window, r.x + 40, y).title, "Missing");
}

TEST_F(StartScreen, KeysMoveTheFocusWithoutWrapping) {
    screen.focus = {Kind::Start, 0};
    EXPECT_TRUE(press_key(vt::key(Key::ArrowUp)).first);
    EXPECT_EQ(screen.focus, (StartEntry{Kind::Start, 0}));
    press_key(vt::key(Key::End));
    // End goes to the last cloud row, and Down there does not wrap.
    EXPECT_EQ(screen.focus, (StartEntry{Kind::Cloud, 1}));
    press_key(vt::key(Key::ArrowDown));
    EXPECT_EQ(screen.focus, (StartEntry{Kind::Cloud, 1}));
    press_key(vt::key(Key::ArrowUp));
    press_key(vt::key(Key::ArrowUp));
    // Two Ups from Cloud 1 pass through Cloud 0 to the last recent row.
    EXPECT_EQ(screen.focus, (StartEntry{Kind::Recent, 2}));
    EXPECT_THAT(press_key(vt::key(Key::Delete)).second, ActionsAre(std::vector<std::string>{"ForgetRecent /songs/third"}));
    press_key(vt::key(Key::Home));
    EXPECT_EQ(screen.focus, (StartEntry{Kind::Start, 0}));
    // Keys the screen does not use are reported as not taken, so they pass on.
    EXPECT_FALSE(press_key(vt::key(Key::Delete)).first) << "Delete on a Start row";
    EXPECT_FALSE(press_key(vt::key(Key::Enter, {.primary = true})).first);
    EXPECT_FALSE(press_key(vt::key(U'a')).first);
    // With no focus, Enter is taken yet pushes no action.
    screen.focus = {};
    const auto [taken, actions] = press_key(vt::key(Key::Enter));
    EXPECT_TRUE(taken);
    EXPECT_TRUE(actions.empty());
}

TEST_F(StartScreen, FocusFollowsTheRecentRowsAndTheCloudRows) {
    screen.focus = {Kind::Recent, 2};
    // Focus is clamped to the new last recent row, and an empty list moves it to the fifth Start
    // row.
    screen.replace_recent({row("only")});
    EXPECT_EQ(screen.focus, (StartEntry{Kind::Recent, 0}));
    screen.replace_recent({});
    EXPECT_EQ(screen.focus, (StartEntry{Kind::Start, 4})) << "forgetting the last row";
    screen.focus = {Kind::Cloud, 1};
    layout();
    // Losing the focused cloud row on the next sync leaves no focus at all.
    data.cloud.pop_back();
    layout();
    EXPECT_EQ(screen.focus.kind, Kind::None);
}

TEST_F(StartScreen, AccountButtonSignsInOrOpensTheAccountMenu) {
    EXPECT_THAT(click(layout().account), ActionsAre(std::vector<std::string>{"Command account.connect"}));
    // State 4 is signed in: the button then opens a right-aligned menu whose first entry,
    // Connected, is disabled.
    data.account_state = 4;
    const std::vector<studio::Action> actions = click(layout().account);
    ASSERT_EQ(actions.size(), 1u);
    const auto& menu = std::get<studio::Action::Menu>(actions[0].value).menu;
    ASSERT_EQ(menu.entries.size(), 2u) << "a build without the account page's address does not offer it";
    EXPECT_EQ(menu.entries[0].label, "Connected");
    EXPECT_TRUE(menu.entries[0].disabled);
    EXPECT_TRUE(menu.align_right);
    // With a page address the menu gains the account-page entry as its second entry.
    data.account_page = "https://example.org/account";
    const std::vector<studio::Action> with_page = click(layout().account);
    ASSERT_EQ(with_page.size(), 1u);
    const auto& linked = std::get<studio::Action::Menu>(with_page[0].value).menu;
    ASSERT_EQ(linked.entries.size(), 3u);
    EXPECT_EQ(linked.entries[1].label, "Open my account page");
    EXPECT_EQ(screen.account_initial, std::nullopt);
    data.email = "élodie@example.org";
    layout();
    // The initial appears only after a sync and layout that carry an email.
    EXPECT_EQ(screen.account_initial, "É");
}

TEST(StartScreenTexts, PercentAndInitial) {
    // 1.3 is clamped to 100%, 0.4% rounds to 0, and 12.5% rounds away from zero to 13.
    EXPECT_EQ(download_percent(1.3f), 100);
    EXPECT_EQ(download_percent(0.004f), 0);
    EXPECT_EQ(download_percent(0.125f), 13);
    EXPECT_EQ(account_initial_of(std::string("..7zed")), "7");
    EXPECT_EQ(account_initial_of(std::string("@.")), std::nullopt);
}

TEST_F(StartScreen, ALongNoteWrapsSoThatItsPathCanBeRead) {
    // The path has no spaces, so wrapping has to break inside it.
    const std::string path = "/home/someone/.config/morvalet/settings/settings.json.set-aside-2026-12-17-05-09-34";
    studio::ProcessLine note;
    note.label = "the settings could not be read (damaged at line 3); the old file is kept as " + path;
    note.state = studio::ProcessLine::Done{};
    fixture.base.processes = {note};
    window = {0, 0, 400, 800};  // a column narrower than the path
    const StartLayout laid = layout();
    vt::TestFrame frame(400, 800);
    screen.draw(fixture.model(), frame.painter, window);
    // The footer's glyphs all lie within the column, on several lines.
    float lowest = laid.footer.y;
    std::size_t glyphs = 0;
    const render::Color colour = fixture.model().theme.text_secondary;
    for (const render::Instance& instance : frame.instances) {
        const float top = instance.center[1] - instance.size[1] / 2;
        const bool glyph = instance.kind == static_cast<float>(render::InstanceKind::Glyph);
        const bool secondary = instance.color[0] == colour.r && instance.color[1] == colour.g &&
                               instance.color[2] == colour.b;
        // Only secondary-coloured glyphs from 4 above the footer down are counted, which keeps out
        // the rest of the screen.
        if (!glyph || !secondary || top < laid.footer.y - 4) continue;
        ++glyphs;
        EXPECT_LE(instance.center[0] + instance.size[0] / 2, laid.footer.right() + 1);
        lowest = std::max(lowest, top);
    }
    // More glyphs than the path has characters means the path was drawn and not cut off.
    EXPECT_GT(glyphs, path.size());
    // A glyph top at least 16 below the footer's top shows a second line.
    EXPECT_GE(lowest, laid.footer.y + 16) << "wrapped onto a second line";
}

}  // namespace start_screen_test
}  // namespace morvalet::dialogs
