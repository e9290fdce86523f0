/*
 * Drives ShortcutsDialog through a view-model fixture that holds four commands in three groups and
 * the default key bindings. The tests check the list items it builds, search, capturing new keys,
 * conflicts, reset and removal, Escape handling, rows hidden under the footer, and hover help.
 * Pointer and key steps go through play, and raw keys go straight to raw_key while the dialog is
 * capturing. The actions the dialog emits are turned into short texts by changes, so each test
 * compares plain strings.
 */
#include "views/dialogs/shortcuts_dialog.hpp"

#include <gtest/gtest.h>

#include "views/dialogs/dialog_frame.hpp"
#include "views/testing/script.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::dialogs {
namespace shortcuts_dialog_test {

using Kind = ShortcutListItem::Kind;
using views::testing::ActionsAre;
using views::testing::key;
using views::testing::play;
using views::testing::press;
using views::testing::release;
using views::testing::typed;
using Texts = std::vector<std::string>;

constexpr render::Rect content{0, 0, 1000, 900};

// Builds a raw key event in which only the key code, the shift flag and the primary modifier vary;
// the other flags are fixed for every test.
views::RawKeyEvent raw(std::string code, bool primary = false, bool shift = false) {
    return {std::move(code), true, false, shift, false, primary};
}

// The change each KeyBinding action carries, as text.
Texts changes(const std::vector<studio::Action>& actions) {
    Texts texts;
    for (const studio::Action& action : actions) {
        const auto* binding = std::get_if<studio::Action::KeyBinding>(&action.value);
        if (!binding) {
            texts.push_back(studio::describe(action));
            continue;
        }
        if (const auto* bind = std::get_if<studio::KeyBindingChange::Bind>(&binding->change.value))
            texts.push_back("bind " + bind->command + " " + bind->shortcut.value_or("none"));
        else if (const auto* reset = std::get_if<studio::KeyBindingChange::Reset>(&binding->change.value))
            texts.push_back("reset " + reset->command);
        else
            texts.push_back("reset all");
    }
    return texts;
}

struct ShortcutsTest : ::testing::Test {
    views::testing::ViewModelFixture fixture;
    studio::KeyBindings bindings = studio::default_key_bindings();
    ShortcutsDialog dialog{{{"transport.toggle", "Play or stop", "Transport"},
                            {"transport.metronome", "Metronome", "Transport"},
                            {"view.palette", "Find a command", "View"},
                            {"project.note", "Note to self", "Project"}}};
    render::Rect rect = dialog.place(content);

    ShortcutsTest() {
        // The model reads the test's own bindings, so a test can edit bindings.user and redraw to
        // change what the dialog sees.
        fixture.base.key_bindings = &bindings;
        draw();
    }
    void draw() {
        views::testing::TestFrame frame(1000, 900);
        dialog.draw(fixture.model(), frame.painter, rect);
    }
    std::vector<studio::Action> raw_key(views::RawKeyEvent event) {
        std::vector<studio::Action> actions;
        // Raw keys only matter while the dialog is capturing, so each call first checks that the
        // dialog wants them and that it consumed the event.
        EXPECT_TRUE(dialog.wants_raw_keys());
        EXPECT_TRUE(dialog.raw_key(fixture.model(), event, actions));
        return actions;
    }
    std::vector<studio::Action> steps(std::initializer_list<views::testing::Step> given) {
        return play(dialog, fixture.model(), rect, given);
    }
    std::vector<studio::Action> click(render::Rect box) {
        // Clicks the centre of the box with a press and a release at the same point.
        const float x = box.x + box.width / 2, y = box.y + box.height / 2;
        return steps({press(x, y), release(x, y)});
    }
    // The screen top of the Row item of `row`.
    float row_top(std::size_t row) {
        // Searches the built items instead of computing a position from the row index, because
        // headings and notices push rows down. A row that is not found records a failure and gives
        // 0.
        for (const ShortcutListItem& item : dialog.list_items(fixture.model()))
            if (item.kind == Kind::Row && item.row == row) return dialog.screen_y(rect, item.top);
        ADD_FAILURE() << "row " << row << " not listed";
        return 0;
    }
};

TEST_F(ShortcutsTest, ItemsHeadEachGroupAndSearchFindsNamesGroupsAndKeys) {
    const auto items = dialog.list_items(fixture.model());
    // Transport holds two rows, so headings sit at items 0 and 3, and the first row starts below
    // the first heading at 4 + 28.
    ASSERT_EQ(items.size(), 7u);  // three headings, four rows
    EXPECT_EQ(items[0].kind, Kind::Heading);
    EXPECT_EQ(items[1].top, 4 + 28);
    EXPECT_EQ(items[3].kind, Kind::Heading);
    const auto found = [&](std::string query) {
        dialog.search.text = std::move(query);
        return dialog.visible_rows(fixture.model());
    };
    // Every query word must match the row's name, group or key caps, whatever its case. "ctrl
    // find" matches only the palette row, and "ctrl play" finds nothing because the play row's
    // keys have no Ctrl.
    EXPECT_EQ(found("space"), std::vector<std::size_t>{0});  // a key cap
    EXPECT_EQ(found("TRANSPORT"), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(found("ctrl find"), std::vector<std::size_t>{2});
    EXPECT_EQ(found("ctrl play"), std::vector<std::size_t>{});
}

TEST_F(ShortcutsTest, AModifierAloneKeepsWaitingThenTheKeysBind) {
    // The first ArrowDown selects row 0, so four of them land on row 3, and Enter starts capturing
    // keys for that row.
    steps({key(views::Key::ArrowDown), key(views::Key::ArrowDown), key(views::Key::ArrowDown),
           key(views::Key::ArrowDown), key(views::Key::Enter)});
    EXPECT_EQ(dialog.selected, 3u);
    // A modifier key alone binds nothing, and capturing goes on until a non-modifier key arrives.
    EXPECT_TRUE(raw_key(raw("ControlLeft", true)).empty());
    EXPECT_TRUE(dialog.wants_raw_keys());
    EXPECT_EQ(changes(raw_key(raw("KeyJ", true))), Texts{"bind project.note Ctrl+KeyJ"});
    EXPECT_FALSE(dialog.wants_raw_keys());
}

TEST_F(ShortcutsTest, OwnKeysRebindSilentlyAndTabIsRefused) {
    // Pressing the row's own current key binds it again without asking. Tab is refused instead and
    // shows as a notice item directly below the row, at index 2. Escape then dismisses the notice.
    click(ShortcutsDialog::keys_box(rect, row_top(0)));
    EXPECT_EQ(changes(raw_key(raw("Space"))), Texts{"bind transport.toggle Space"});
    click(ShortcutsDialog::keys_box(rect, row_top(0)));
    EXPECT_TRUE(raw_key(raw("Tab")).empty());
    ASSERT_TRUE(std::holds_alternative<ShortcutChange::Refused>(dialog.change.value));
    const auto items = dialog.list_items(fixture.model());
    EXPECT_EQ(items[2].kind, Kind::Notice);
    steps({key(views::Key::Escape)});
    EXPECT_TRUE(std::holds_alternative<ShortcutChange::Idle>(dialog.change.value));
}

TEST_F(ShortcutsTest, TakenKeysAskAndUseItHereMovesThem) {
    // Ctrl+K already belongs to view.palette in the defaults, so capturing stops in a Taken state
    // that names that command instead of emitting actions.
    click(ShortcutsDialog::keys_box(rect, row_top(3)));
    EXPECT_TRUE(raw_key(raw("KeyK", true)).empty());
    const auto* taken = std::get_if<ShortcutChange::Taken>(&dialog.change.value);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->other, "view.palette");
    draw();  // measures the conflict's buttons
    const auto items = dialog.list_items(fixture.model());
    const auto conflict = std::ranges::find(items, Kind::Conflict, &ShortcutListItem::kind);
    ASSERT_NE(conflict, items.end());
    const float top = dialog.screen_y(rect, conflict->top);
    // Using the keys here first unbinds the other command and then binds this one, in that order.
    EXPECT_EQ(changes(click(dialog.use_box(rect, top, conflict->height))),
              (Texts{"bind view.palette none", "bind project.note Ctrl+KeyK"}));
    // "Keep it there" sends nothing.
    click(ShortcutsDialog::keys_box(rect, row_top(3)));
    // Recreates the same conflict; its item sits in the same place, so the top and height measured
    // above still hold.
    raw_key(raw("KeyK", true));
    draw();
    EXPECT_TRUE(click(dialog.keep_box(rect, top, conflict->height)).empty());
    EXPECT_TRUE(std::holds_alternative<ShortcutChange::Idle>(dialog.change.value));
}

TEST_F(ShortcutsTest, ResetRemoveAndResetAll) {
    // A user override gives the metronome row something to reset and makes reset-all available.
    bindings.user["transport.metronome"] = {"KeyN"};
    draw();
    EXPECT_EQ(changes(click(ShortcutsDialog::reset_box(rect, row_top(1)))), Texts{"reset transport.metronome"});
    // The emitted actions are only checked, never applied, so the bindings stay as they were for
    // the clicks below.
    EXPECT_EQ(changes(click(ShortcutsDialog::remove_box(rect, row_top(0)))), Texts{"bind transport.toggle none"});
    // No reset for a command of its default, no removal without keys.
    EXPECT_TRUE(click(ShortcutsDialog::reset_box(rect, row_top(0))).empty());
    EXPECT_TRUE(click(ShortcutsDialog::remove_box(rect, row_top(3))).empty());
    EXPECT_EQ(changes(click(dialog.reset_all_box(rect))), Texts{"reset all"});
    // With no user overrides left, reset-all has nothing to do and emits nothing.
    bindings.user.clear();
    EXPECT_TRUE(click(dialog.reset_all_box(rect)).empty());
}

TEST_F(ShortcutsTest, EscapeEmptiesTheQueryBeforeClosing) {
    // Typing goes to the search, which narrows the list to the metronome row.
    steps({typed("metro")});
    EXPECT_EQ(dialog.visible_rows(fixture.model()), std::vector<std::size_t>{1});
    EXPECT_TRUE(steps({key(views::Key::Escape)}).empty());
    EXPECT_EQ(dialog.search.text, "");
    EXPECT_THAT(steps({key(views::Key::Escape)}), ActionsAre(Texts{"Overlay closed"}));
    // A query that matches nothing leaves ArrowDown with no row to select.
    steps({typed("nothing like it")});
    steps({key(views::Key::ArrowDown)});
    EXPECT_FALSE(dialog.selected);
}

TEST_F(ShortcutsTest, RowControlsUnderTheFooterDoNotReact) {
    // A short window: the list viewport ends above the lower rows.
    rect = dialog.place({0, 0, 1000, 350});
    draw();
    const render::Rect viewport = ShortcutsDialog::list_viewport(rect);
    const float hidden = row_top(2);
    // The row starts at or below the viewport's bottom, but its keys box still lies inside the
    // dialog. The click therefore lands in the footer area and must not start capturing.
    ASSERT_GE(hidden + 4, viewport.bottom());
    ASSERT_LT(ShortcutsDialog::keys_box(rect, hidden).bottom(), rect.bottom());
    EXPECT_TRUE(click(ShortcutsDialog::keys_box(rect, hidden)).empty());
    EXPECT_FALSE(dialog.wants_raw_keys());
}

TEST_F(ShortcutsTest, HoverHelpOverTheKeysBox) {
    const render::Rect box = ShortcutsDialog::keys_box(rect, row_top(0));
    // Hover help follows the state: an invitation to change the keys while idle, and a prompt to
    // press keys while capturing.
    views::HoverHelp help = dialog.hover_help(fixture.model(), rect, box.x + 2, box.y + 2);
    EXPECT_EQ(help.title, "Change");
    EXPECT_EQ(help.manual_anchor, "keyboard-shortcuts#change");
    click(box);
    help = dialog.hover_help(fixture.model(), rect, box.x + 2, box.y + 2);
    EXPECT_EQ(help.title, "Press the new keys");
    EXPECT_EQ(help.description, "Esc keeps the current one.");
    // Away from the rows, near the top of the dialog, the pointer becomes a text cursor.
    EXPECT_EQ(dialog.hover_help(fixture.model(), rect, rect.x + 100, rect.y + 50).pointer, views::PointerShape::Text);
}

}  // namespace shortcuts_dialog_test
}  // namespace morvalet::dialogs
