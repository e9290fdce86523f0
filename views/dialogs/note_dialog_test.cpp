/*
 * Drives NoteDialog with a fixture project whose note is "old note", while the dialog opens on "
 * old note " so that trimming shows. Each test checks which edit a path writes. The dialog is
 * placed once against a 1000 by 700 area, and tests that click buttons draw first so the boxes use
 * measured widths.
 */
#include "views/dialogs/note_dialog.hpp"

#include <gtest/gtest.h>

#include "commands/edit_command.hpp"
#include "views/dialogs/dialog_frame.hpp"
#include "views/testing/script.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::dialogs {
namespace note_dialog_test {

using views::testing::ActionsAre;
using views::testing::key;
using views::testing::play;
using views::testing::press;
using views::testing::release;
using views::testing::typed;

constexpr render::Rect content{0, 0, 1000, 700};

// The note a write-note action carries, or "(none)".
std::string written(const std::vector<studio::Action>& actions) {
    // Only the first write-note edit counts; "(no edit)" means the actions carried none.
    for (const studio::Action& action : actions)
        if (const auto* edit = std::get_if<studio::Action::Edit>(&action.value))
            if (const auto* note = std::get_if<command::edit::WriteNote>(&edit->edit))
                return note->note.value_or("(none)");
    return "(no edit)";
}

struct NoteDialogTest : ::testing::Test {
    views::testing::ViewModelFixture fixture;
    NoteDialog dialog{"  old note "};
    render::Rect rect = dialog.place(content);

    NoteDialogTest() { fixture.song.note = "old note"; }

    // Draws once so the buttons have their measured widths.
    void draw() {
        views::testing::TestFrame frame(1000, 700);
        dialog.draw(fixture.model(), frame.painter, rect);
    }
    std::vector<studio::Action> click(render::Rect box) {
        const float x = box.x + box.width / 2, y = box.y + box.height / 2;
        return play(dialog, fixture.model(), rect, {press(x, y), release(x, y)});
    }
};

TEST_F(NoteDialogTest, IsPlacedCentredBelowTheTopAndLimitedByTheWindow) {
    // (1000 - 448) / 2 = 276 centres the dialog; a 300-wide window narrows it to 268, leaving 16
    // on each side.
    EXPECT_EQ(rect, (render::Rect{276, 80, 448, 171}));
    EXPECT_EQ(dialog.place({0, 0, 300, 200}), (render::Rect{16, 80, 268, 88}));
}

TEST_F(NoteDialogTest, KeepWritesTheTrimmedTextAndCloses) {
    draw();
    EXPECT_GT(dialog.keep_width, 24);
    std::vector<studio::Action> actions = click(dialog.keep_box(rect));
    EXPECT_THAT(actions, ActionsAre(std::vector<std::string>{"Edit write-note", "Overlay closed"}));
    EXPECT_EQ(written(actions), "old note");
}

TEST_F(NoteDialogTest, TypingReplacesTheSelectedNoteAndEnterKeepsIt) {
    // The opening text is selected, so the first typed text replaces it; " a new line " is then
    // trimmed before it is written.
    std::vector<studio::Action> actions = play(dialog, fixture.model(), rect,
                                               {typed(" a new "), typed("line "), key(views::Key::Enter)});
    EXPECT_EQ(written(actions), "a new line");
}

TEST_F(NoteDialogTest, OnlySpacesRemoveTheNoteLikeClear) {
    draw();
    // Set directly rather than typed. The project still has its note, so Clear stays active for
    // the second click.
    dialog.text.text = "   ";
    EXPECT_EQ(written(click(dialog.keep_box(rect))), "(none)");
    draw();
    EXPECT_EQ(written(click(dialog.clear_box(rect))), "(none)");
}

TEST_F(NoteDialogTest, ClearDoesNothingWithoutANote) {
    // With no project note, has_note() is false and Clear ignores the press.
    fixture.song.note.reset();
    draw();
    EXPECT_TRUE(click(dialog.clear_box(rect)).empty());
}

TEST_F(NoteDialogTest, ClosingPathsWriteNothing) {
    draw();
    const render::Rect keep = dialog.keep_box(rect);
    // Pressed on Keep, released off it.
    EXPECT_TRUE(play(dialog, fixture.model(), rect, {press(keep.x + 2, keep.y + 2), release(10, 10)}).empty());
    // A primary press outside the frame closes without writing.
    EXPECT_THAT(play(dialog, fixture.model(), rect, {press(5, 5)}),
                ActionsAre(std::vector<std::string>{"Overlay closed"}));
    // A secondary press in the same place does nothing.
    EXPECT_TRUE(play(dialog, fixture.model(), rect, {views::testing::secondary_press(5, 5)}).empty());
    EXPECT_THAT(play(dialog, fixture.model(), rect, {key(views::Key::Escape)}),
                ActionsAre(std::vector<std::string>{"Overlay closed"}));
    EXPECT_THAT(click(close_corner(rect)), ActionsAre(std::vector<std::string>{"Overlay closed"}));
}

TEST_F(NoteDialogTest, CursorShapesFollowTheControls) {
    draw();
    const auto shape = [&](render::Rect box) {
        return dialog.hover_help(fixture.model(), rect, box.x + 1, box.y + 1).pointer;
    };
    EXPECT_EQ(shape(NoteDialog::field_box(rect)), views::PointerShape::Text);
    EXPECT_EQ(shape(dialog.keep_box(rect)), views::PointerShape::Hand);
    EXPECT_EQ(shape(close_corner(rect)), views::PointerShape::Hand);
    // A point on the explanation line, which is not a control, keeps the arrow.
    EXPECT_EQ(shape({rect.x + 2, rect.y + 60, 1, 1}), views::PointerShape::Arrow);
}

}  // namespace note_dialog_test
}  // namespace morvalet::dialogs
