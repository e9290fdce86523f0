/*
 * Tests for OpenProjectDialog, driven through scripted pointer and key events on a fixture list of
 * three rows: an ordinary project, the one open now, and a deleted one. The rows source returns
 * `listed` on every call, so a test that edits or resets `listed` changes what the dialog sees on
 * its next event. Actions come back as texts and are compared whole, with closing the overlay
 * always listed before the command it precedes. Button clicks and row choices redraw first, so the
 * dialog acts on state drawn from the current rows.
 */
#include "views/dialogs/open_project_dialog.hpp"

#include <gtest/gtest.h>

#include "views/dialogs/dialog_frame.hpp"
#include "views/testing/script.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::dialogs {
namespace open_project_dialog_test {

using views::testing::ActionsAre;
using views::testing::key;
using views::testing::play;
using views::testing::press;
using views::testing::release;
using views::testing::typed;
using Texts = std::vector<std::string>;
using Dialog = OpenProjectDialog;

// The window area the dialog is placed in; every test's `rect` comes from it.
constexpr render::Rect content{0, 0, 1000, 900};

// Only name, folder and age are set; flags such as open_now, deleted and problem keep their
// defaults until a test changes them.
studio::ProjectRow project(std::string name, std::string folder) {
    studio::ProjectRow row;
    row.name = std::move(name);
    row.folder = std::move(folder);
    row.when = "2 days ago";
    return row;
}

struct OpenProjectTest : ::testing::Test {
    views::testing::ViewModelFixture fixture;
    // Declared before `dialog` and `rect` on purpose: members start in declaration order, so the
    // lambda's target and then the dialog exist before `place` is called on it.
    ProjectRows listed = std::vector<studio::ProjectRow>{project("Demo", "/p/demo"), project("Live", "/p/live"),
                                                         project("Old", "/p/old")};
    Dialog dialog{[this](const views::ViewModel&) { return listed; }};
    render::Rect rect = dialog.place(content);

    // Row 1 becomes the open project and row 2 a deleted one, then one draw lays the dialog out
    // before any event arrives.
    OpenProjectTest() {
        (*listed)[1].open_now = true;
        (*listed)[2].deleted = true;
        (*listed)[2].when = "Deleted · 3 days";
        draw();
    }
    void draw() {
        views::testing::TestFrame frame(1000, 900);
        dialog.draw(fixture.model(), frame.painter, rect);
    }
    std::vector<studio::Action> steps(std::initializer_list<views::testing::Step> given) {
        return play(dialog, fixture.model(), rect, given);
    }
    // Presses and releases at the box's centre; passing 2 as `clicks` makes the press a double
    // click.
    std::vector<studio::Action> click(render::Rect box, std::uint8_t clicks = 1) {
        const float x = box.x + box.width / 2, y = box.y + box.height / 2;
        return steps({press(x, y, clicks), release(x, y)});
    }
    std::vector<studio::Action> click_button(Dialog::Button button) {
        draw();
        return click(dialog.button_box(rect, button));
    }
    void choose(std::size_t row) {
        click(dialog.row_box(rect, row));
        draw();
    }
};

// 1000 bytes is the first size shown as KB, and 12345 drops the decimal because 12 is not below
// ten. 9999999 rounds to "10.0 MB", so the decimal depends on the value before rounding, and TB is
// the largest unit even for a four-digit figure.
TEST(ProjectTexts, SizesAndDurations) {
    const std::pair<std::uint64_t, std::string> sizes[] = {
        {999, "999 bytes"}, {1000, "1.0 KB"}, {1500, "1.5 KB"}, {12345, "12 KB"},
        {9999999, "10.0 MB"}, {25000000, "25 MB"}, {7'000'000'000'000'000, "7000 TB"},
    };
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(project_size_text(bytes), text) << bytes;
    EXPECT_EQ(project_duration_text(75.9), "1:15");
    EXPECT_EQ(project_duration_text(3725), "1:02:05");
    EXPECT_EQ(project_duration_text(0), "0:00");
}

// Every button before browse, from open to remove, is tried with no row chosen.
TEST_F(OpenProjectTest, WithNothingChosenOnlyBrowseWorks) {
    for (std::uint8_t b = Dialog::open; b < Dialog::browse; ++b)
        EXPECT_TRUE(click_button(static_cast<Dialog::Button>(b)).empty()) << int(b);
    EXPECT_THAT(click_button(Dialog::browse), ActionsAre(Texts{"Overlay closed", "Command project.open-file"}));
}

// A reset `listed` stands for rows still being read: keys neither choose a row nor run anything.
TEST_F(OpenProjectTest, WhileReadingOnlyBrowseIsEnabled) {
    listed.reset();
    draw();
    EXPECT_THAT(steps({key(views::Key::ArrowDown), key(views::Key::Enter)}), ActionsAre(Texts{}));
    EXPECT_FALSE(dialog.selected);
    EXPECT_TRUE(dialog.enabled(listed, Dialog::browse));
}

TEST_F(OpenProjectTest, ButtonsOfAnOrdinaryRow) {
    choose(0);
    EXPECT_EQ(dialog.selected, 0u);
    EXPECT_THAT(click_button(Dialog::export_button), ActionsAre(Texts{"Command project.export-listed folder /p/demo"}));
    EXPECT_THAT(click_button(Dialog::show), ActionsAre(Texts{"Command project.show-listed folder /p/demo"}));
    EXPECT_THAT(click_button(Dialog::remove), ActionsAre(Texts{"Command project.delete-listed folder /p/demo"}));
    EXPECT_THAT(click_button(Dialog::open),
                ActionsAre(Texts{"Overlay closed", "Command project.open-folder folder /p/demo"}));
}

// Open on the project that is already open closes the dialog and sends no command.
TEST_F(OpenProjectTest, TheOpenProjectCannotBeDeletedAndOpenOnlyCloses) {
    choose(1);
    EXPECT_TRUE(click_button(Dialog::remove).empty());
    EXPECT_THAT(click_button(Dialog::open), ActionsAre(Texts{"Overlay closed"}));
}

// On a deleted row the remove button becomes Restore, and its hover help says so as well as
// sending the restore command.
TEST_F(OpenProjectTest, ADeletedRowCanOnlyBeRestored) {
    choose(2);
    for (auto b : {Dialog::open, Dialog::rename_button, Dialog::export_button, Dialog::show})
        EXPECT_TRUE(click_button(b).empty()) << int(b);
    EXPECT_THAT(click_button(Dialog::remove), ActionsAre(Texts{"Command project.restore-listed folder /p/old"}));
    const render::Rect box = dialog.button_box(rect, Dialog::remove);
    const views::HoverHelp help = dialog.hover_help(fixture.model(), rect, box.x + 2, box.y + 2);
    EXPECT_EQ(help.title, "Restore");
    EXPECT_EQ(help.manual_anchor, "getting-started#projects");
    EXPECT_EQ(help.pointer, views::PointerShape::Hand);
}

// The second press, carrying a click count of 2, opens the row chosen by the first click. Once the
// row has a problem the double click sends nothing, yet the row stays chosen.
TEST_F(OpenProjectTest, DoubleClickOpensButNotARowWithAProblem) {
    const render::Rect row = dialog.row_box(rect, 0);
    EXPECT_THAT(steps({press(row.x + 5, row.y + 5, 1), release(row.x + 5, row.y + 5), press(row.x + 5, row.y + 5, 2)}),
                ActionsAre(Texts{"Overlay closed", "Command project.open-folder folder /p/demo"}));
    (*listed)[0].problem = "The project file cannot be read";
    EXPECT_TRUE(steps({press(row.x + 5, row.y + 5, 2)}).empty());
    EXPECT_EQ(dialog.selected, 0u);
}

// The field starts with the current name; an unchanged name or one of only spaces sends nothing,
// and the typed name is sent with its outer spaces cut.
TEST_F(OpenProjectTest, RenamingSendsOnlyANewTrimmedName) {
    choose(0);
    click_button(Dialog::rename_button);
    ASSERT_TRUE(dialog.rename);
    EXPECT_EQ(dialog.rename->field.text, "Demo");
    EXPECT_TRUE(steps({key(views::Key::Enter)}).empty());  // the same name
    click_button(Dialog::rename_button);
    dialog.rename->field.text = "   ";
    EXPECT_TRUE(steps({key(views::Key::Enter)}).empty());
    click_button(Dialog::rename_button);
    dialog.rename->field.text = "";
    EXPECT_THAT(steps({typed("  Demo two "), key(views::Key::Enter)}),
                ActionsAre(Texts{"Command project.rename-listed folder /p/demo as \"Demo two\""}));
    EXPECT_FALSE(dialog.rename);
    // Escape drops the typing; a press elsewhere finishes it.
    click_button(Dialog::rename_button);
    EXPECT_TRUE(steps({typed("X"), key(views::Key::Escape)}).empty());
    EXPECT_FALSE(dialog.rename);
    click_button(Dialog::rename_button);
    // "Y" is typed after the existing "Demo", so the press on the dialog's top strip renames to
    // "DemoY".
    EXPECT_THAT(steps({typed("Y"), press(rect.x + 300, rect.y + 20)}),
                ActionsAre(Texts{"Command project.rename-listed folder /p/demo as \"DemoY\""}));
}

// Up with nothing chosen wraps to the last of 20 rows; with 44-px rows the list then scrolls to
// 880 − 308 = 572, the last row's bottom at the viewport's bottom.
TEST_F(OpenProjectTest, KeysMoveTheChoiceAndScrollItIntoView) {
    listed->clear();
    for (int i = 0; i < 20; ++i) listed->push_back(project("P" + std::to_string(i), "/p/" + std::to_string(i)));
    draw();
    const float viewport = dialog.list.visible;  // 403 − 87 − 8 = 308: seven whole rows
    ASSERT_EQ(viewport, 308);
    steps({key(views::Key::ArrowUp)});
    EXPECT_EQ(dialog.selected, 19u);
    EXPECT_EQ(dialog.list.offset, 20 * 44 - viewport);
    steps({key(views::Key::Escape)});
    dialog.selected = 6;
    dialog.list.offset = 0;
    steps({key(views::Key::ArrowDown)});
    EXPECT_EQ(dialog.selected, 7u);
    // Row 7 spans 308 to 352, below the 308-px viewport, so the list scrolls by just 352 − 308 =
    // 44.
    EXPECT_EQ(dialog.list.offset, 8 * 44 - viewport);
    EXPECT_THAT(steps({key(views::Key::Enter)}),
                ActionsAre(Texts{"Overlay closed", "Command project.open-folder folder /p/7"}));
    EXPECT_THAT(steps({key(views::Key::Escape)}), ActionsAre(Texts{"Overlay closed"}));
}

// The press at (2, 2) lies outside the dialog, which is centred in the content area.
TEST_F(OpenProjectTest, PressOutsideClosesAndTheCloseCornerToo) {
    EXPECT_THAT(steps({press(2, 2)}), ActionsAre(Texts{"Overlay closed"}));
    EXPECT_THAT(click(close_corner(rect)), ActionsAre(Texts{"Overlay closed"}));
    // Inside the dialog but off the rows nothing happens.
    EXPECT_TRUE(steps({press(rect.x + 100, rect.y + 300), release(rect.x + 100, rect.y + 300)}).empty());
}

}  // namespace open_project_dialog_test
}  // namespace morvalet::dialogs
