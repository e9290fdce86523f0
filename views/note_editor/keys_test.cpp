/*
 * Tests the note editor view's arrow keys, hover help and pointer shapes, and the end of a drag,
 * on a fixture song whose editor clip is `chords`. Before each test the fixture opens that clip
 * and focuses the view. press_key sends one key through view.key and reports whether the view took
 * it. Actions are checked by their printed names.
 */
#include <gtest/gtest.h>

#include "views/note_editor/view.hpp"
#include "views/testing/script.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::note_editor {
namespace keys_test {

using namespace views::testing;
using studio::Action;

// 800 × 400: with piano keys the key column is 56 px wide, the notes area runs from y 48 to 344
// and the velocity lane from 344 to 400.
constexpr Rect view_rect{0, 0, 800, 400};

struct Keys : ::testing::Test {
    ViewModelFixture fixture;
    NoteEditorView view;

    void SetUp() override {
        fixture.base.selection.editor_clip = chords;
        view.focused = true;
    }
    // `used` returns the key handler's result next to the actions it pushed.
    std::vector<Action> press_key(views::Key k, Modifiers m, bool& used) {
        std::vector<Action> actions;
        used = view.key(fixture.model(), views::testing::key(k, m), actions);
        return actions;
    }
};

TEST_F(Keys, ArrowsTransposeTheSelectedNotesOfThisClip) {
    struct Case {
        views::Key key;
        Modifiers modifiers;
        bool used;
        std::int32_t amount;
        std::vector<std::string> actions;
    };
    // The kick belongs to another clip, so it must be filtered out.
    fixture.base.selection.notes = {kick, note_c4, note_e4};
    // Up moves C4 from 6000 to 6100 cents; Shift+Down moves it by -1200 and sounds 4800;
    // Ctrl-style primary, Alt or a side arrow are not taken.
    const Case cases[] = {
        {views::Key::ArrowUp, {}, true, 100, {"Edit transpose-notes", "Note Preview 6100 on 1:2"}},
        {views::Key::ArrowDown, {.shift = true}, true, -1200, {"Edit transpose-notes", "Note Preview 4800 on 1:2"}},
        {views::Key::ArrowUp, {.primary = true}, false, 0, {}},
        {views::Key::ArrowUp, {.alt = true}, false, 0, {}},
        {views::Key::ArrowLeft, {}, false, 0, {}},
    };
    for (const Case& c : cases) {
        bool used = false;
        const std::vector<Action> actions = press_key(c.key, c.modifiers, used);
        EXPECT_EQ(used, c.used);
        EXPECT_THAT(actions, ActionsAre(c.actions));
        if (actions.empty()) continue;
        const auto& transpose =
            std::get<command::edit::TransposeNotes>(std::get<Action::Edit>(actions[0].value).edit);
        EXPECT_EQ(transpose.content, chord_notes);
        EXPECT_EQ(transpose.notes, (std::vector<ObjectId>{note_c4, note_e4}));  // not the kick of another clip
        EXPECT_EQ(transpose.amount, c.amount);
    }

    // Nothing of this clip selected, or the view without focus: not used.
    bool used = true;
    // Only a note of another clip is selected, so nothing is left to move.
    fixture.base.selection.notes = {kick};
    EXPECT_TRUE(press_key(views::Key::ArrowUp, {}, used).empty());
    EXPECT_FALSE(used);
    fixture.base.selection.notes = {note_c4};
    view.focused = false;
    EXPECT_TRUE(press_key(views::Key::ArrowUp, {}, used).empty());
    EXPECT_FALSE(used);

    // Below pitch 0 the transpose still goes out, without a preview.
    view.focused = true;
    // 500 cents is semitone 5; an octave down gives -7, outside 0..127, so no preview is sent.
    fixture.song.contents.at(chord_notes).notes()->at(note_c4).pitch = 500;
    EXPECT_THAT(press_key(views::Key::ArrowDown, {.shift = true}, used),
                ActionsAre(std::vector<std::string>{"Edit transpose-notes"}));
    EXPECT_TRUE(used);
}

TEST_F(Keys, HoverHelpAndPointerShapes) {
    fixture.shortcuts.keys["note.quantize"] = {"Q"};
    // Let the view follow the clip: C4's box spans y 215 … 225 from x 56.
    std::vector<Action> ignored;
    view.pointer(fixture.model(), move(300, 200), view_rect, ignored);

    // (760, 16) lies in the header's quantize control.
    views::HoverHelp help = view.hover_help(fixture.model(), view_rect, 760, 16);
    EXPECT_EQ(help.title, "Quantize");
    EXPECT_EQ(help.keys, std::vector<std::string>{"Q"});
    EXPECT_EQ(help.manual_anchor, "note-editor#quantize");
    EXPECT_EQ(help.anchor, (Rect{729, 4, 63, 24}));
    EXPECT_EQ(help.pointer, views::PointerShape::Hand);
    // (48, 16) lies in the key style control.
    EXPECT_EQ(view.hover_help(fixture.model(), view_rect, 48, 16).title, "Key style");

    struct Case {
        float x;
        float y;
        views::PointerShape shape;
    };
    // x 20 is in the 56 px key column; y 220 is inside C4's box; (70, 360) is in the velocity lane
    // below the note; (300, 200) is empty notes area, which keeps the default arrow.
    const Case cases[] = {
        {20, 220, views::PointerShape::Hand},               // a key
        {70, 220, views::PointerShape::Grab},               // a note
        {101, 220, views::PointerShape::ResizeHorizontal},  // its end
        {70, 360, views::PointerShape::ResizeVertical},     // its velocity bar
        {300, 200, views::PointerShape::Arrow},
    };
    for (const Case& c : cases) {
        help = view.hover_help(fixture.model(), view_rect, c.x, c.y);
        EXPECT_EQ(help.title, std::nullopt) << c.x << ", " << c.y;
        EXPECT_EQ(help.pointer, c.shape) << c.x << ", " << c.y;
    }
    // The hovered note, for the drawing.
    view.pointer(fixture.model(), move(70, 220), view_rect, ignored);
    // hovered_note reads the last pointer position, and a leave event ends the hover.
    EXPECT_EQ(view.hovered_note(fixture.song, fixture.base.selection, view_rect), note_c4);
    view.pointer(fixture.model(), leave(70, 220), view_rect, ignored);
    EXPECT_EQ(view.hovered_note(fixture.song, fixture.base.selection, view_rect), std::nullopt);

    // With pads the key style button explains nothing: the point falls
    // through to the pads, whose row names take a hand.
    view.layouts[chords] = true;
    help = view.hover_help(fixture.model(), view_rect, 48, 16);
    EXPECT_EQ(help.title, std::nullopt);
    EXPECT_EQ(help.pointer, views::PointerShape::Arrow);
    EXPECT_EQ(view.hover_help(fixture.model(), view_rect, 50, 60).pointer, views::PointerShape::Hand);
    // Without an open clip the help returns before the pads are asked.
    fixture.base.selection.editor_clip.reset();
    EXPECT_EQ(view.hover_help(fixture.model(), view_rect, 50, 60).pointer, views::PointerShape::Arrow);
}

TEST_F(Keys, ADragEndedElsewhereIsDroppedQuietly) {
    // A move drag already under way, plus a remembered note length, both of which must go.
    view.drag = NoteDrag{MoveNotes{.begun = true}};
    view.last_note_length = rational::exact(1, 2);
    std::vector<Action> actions;
    view.drag_ended(fixture.model(), actions);
    EXPECT_FALSE(view.drag.has_value());
    EXPECT_FALSE(view.last_note_length.has_value());
    EXPECT_TRUE(actions.empty());
}

}  // namespace keys_test
}  // namespace morvalet::note_editor
