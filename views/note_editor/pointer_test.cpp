/*
 * Tests how the note editor view turns pointer input into actions, and the hit testing beneath it.
 * Each test feeds presses, moves, releases, wheel turns and secondary presses through `play`
 * against a model built from a `ViewModelFixture`. It then checks the result either as rendered
 * action strings or by unpacking the edit inside an action. The `Roll` fixture keeps one
 * `NoteEditorView` across `run` calls, so drag, scroll, zoom and remembered note length carry over
 * from one call to the next. That is why the table-driven tests rebuild the view for every case.
 * `hit_test` is also called directly with the two key layouts and a fixed scroll.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "views/note_editor/input.hpp"
#include "views/note_editor/view.hpp"
#include "views/testing/script.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::note_editor {
namespace pointer_test {

using namespace views::testing;
using studio::Action;
using views::PointerEvent;
namespace edit = command::edit;

// Builds an exact rational beat count; for example, beats(61, 12) is 5 1/12 beats, the point under
// x 300.
units::Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

// The chords open in a view 800 × 400: notes start at x 56, 48 px a beat;
// after centring, C4's box spans y 215 … 225 and x 56 … 103, E4's y 167 …
// 177 and x 104 … 127; the velocity lane starts at y 344.
constexpr Rect view_rect{0, 0, 800, 400};
// The vertical centres of the C4 box (215 … 225) and the E4 box (167 … 177) described above.
constexpr float c4_y = 220, e4_y = 172;

// A history stub that reports one change for any objects and no earlier values. Attaching it adds
// the history entries to the context menu.
class OneChange : public studio::HistoryQueries {
public:
    // Returns the same text whatever ids are asked about, even none.
    std::optional<std::string> last_change(const std::vector<model::ObjectId>&) const override {
        return "Moved 2 min ago";
    }
    std::vector<studio::EarlierValue> earlier_values(const command::Field&) const override { return {}; }
};

// Shared fixture: `fixture` supplies the song and selection, and `view` holds the editor state
// under test.
struct Roll : ::testing::Test {
    ViewModelFixture fixture;
    NoteEditorView view;
    OneChange one_change;
    bool with_history = false;  // the history knows a change of every object

    // Opens the chords clip, so every test starts with C4 and E4 on screen at the positions above.
    void SetUp() override { fixture.base.selection.editor_clip = chords; }

    // Builds a fresh model from the fixture on each call but reuses `view`, so a drag begun in one
    // call goes on in the next.
    std::vector<Action> run(std::initializer_list<Step> steps) {
        return play(view, fixture.model(), view_rect, steps);
    }

    template <class Edit>
    static const Edit& edit_of(const Action& action) {
        // A plain Edit action carries the edit directly; otherwise the action must be a gesture
        // whose step holds it. `std::get` throws on any other shape, which fails the test instead
        // of passing silently.
        if (const auto* e = std::get_if<Action::Edit>(&action.value)) return std::get<Edit>(e->edit);
        const auto& gesture = std::get<Action::Gesture>(action.value);
        return std::get<Edit>(std::get<studio::GestureStep::Step>(gesture.step.value).edit);
    }
};

// One scripted case: a name for the trace, an optional setup run after the reset, steps played one
// at a time, and the expected actions as rendered strings.
struct Script {
    const char* name;
    std::function<void(Roll&)> setup;
    std::vector<Step> steps;
    std::vector<std::string> actions;
};

TEST_F(Roll, ScriptedSequences) {
    const Modifiers shift{.shift = true}, alt{.alt = true};
    const std::vector<Script> scripts = {
        {"a press on a note selected with others keeps them; a release without a drag selects it alone",
         [](Roll& t) { t.fixture.base.selection.notes = {note_c4, note_e4}; },
         {press(70, c4_y), move(71, c4_y + 1), release(71, c4_y + 1)},
         {"Note Preview 6000 on 1:2", "GoToPlace editing 1:30 notes 1:50"}},
        {"Shift on a selected note removes it and starts no drag",
         [](Roll& t) { t.fixture.base.selection.notes = {note_c4, note_e4}; },
         {press(70, c4_y, 1, shift), move(170, c4_y - 40), release(170, c4_y - 40)},
         {"GoToPlace editing 1:30 notes 1:51"}},
        {"a press on an unselected note selects it alone", [](Roll& t) { t.fixture.base.selection.notes = {note_e4}; },
         {press(70, c4_y), release(70, c4_y)},
         {"GoToPlace editing 1:30 notes 1:50", "Note Preview 6000 on 1:2"}},
        {"a click on empty space deselects", [](Roll& t) { t.fixture.base.selection.notes = {note_c4}; },
         {press(300, 200), release(300, 200)},
         {"GoToPlace editing 1:30"}},
        {"a click on empty space with nothing selected does nothing", nullptr,
         {press(300, 200), release(300, 200)},
         {}},
        {"a double press draws a note and sounds it", nullptr,
         {press(300, 200), release(300, 200), press(300, 200, 2), release(300, 200)},
         {"Edit add-note", "Note Preview 6200 on 1:2"}},
        {"a move is one gesture, sounding each new pitch", nullptr,
         {press(70, c4_y), move(71, c4_y), move(118, c4_y - 24), move(166, c4_y - 24), release(166, c4_y - 24)},
         {"GoToPlace editing 1:30 notes 1:50", "Note Preview 6000 on 1:2", "Gesture Begin", "Gesture Step move-notes",
          "Note Preview 6200 on 1:2", "Gesture Step move-notes", "Gesture End"}},
        {"Alt at the start copies", [](Roll& t) { t.fixture.base.selection.notes = {note_c4}; },
         {press(70, c4_y), move(118, c4_y, alt), move(166, c4_y), release(166, c4_y)},
         {"Note Preview 6000 on 1:2", "Gesture Begin", "Gesture Step paste", "Gesture Step paste", "Gesture End"}},
        {"a resize is one gesture", [](Roll& t) { t.fixture.base.selection.notes = {note_c4}; },
         {press(101, c4_y), move(149, c4_y), release(149, c4_y)},
         {"Gesture Begin", "Gesture Step resize-notes", "Gesture End"}},
        {"the velocity lane", [](Roll& t) { t.fixture.base.selection.notes = {note_c4}; },
         {press(70, 358), move(70, 356), move(70, 340), release(70, 340)},
         {"Gesture Begin", "Gesture Step set-velocity", "Gesture End"}},
        {"sliding along the keys sounds each new key once", nullptr,
         {press(20, c4_y), move(20, c4_y + 1), move(20, c4_y - 12), release(20, c4_y - 12)},
         {"Note Preview 6000 on 1:2", "Note Preview 6100 on 1:2"}},
        {"the open clip changing mid-drag ends the gesture first", nullptr,
         {press(70, c4_y), move(118, c4_y)},
         {"GoToPlace editing 1:30 notes 1:50", "Note Preview 6000 on 1:2", "Gesture Begin", "Gesture Step move-notes"}},
        {"a leftover begun drag at a press is ended", [](Roll& t) { t.fixture.base.selection.notes = {note_c4}; },
         {press(70, c4_y), move(118, c4_y), press(300, 200)},
         {"Note Preview 6000 on 1:2", "Gesture Begin", "Gesture Step move-notes", "Gesture End"}},
        {"the header's Quantize button", nullptr, {press(760, 16), release(760, 16)}, {"Command note.quantize"}},
        {"the strength menu", [](Roll& t) { t.fixture.base.selection.strength = 50; },
         {press(700, 16)},
         {"Menu [100 %: GoToPlace editing 1:30; 75 %: GoToPlace editing 1:30; 50 % (checked): GoToPlace editing 1:30; "
          "25 %: GoToPlace editing 1:30]"}},
        {"the swing menu", [](Roll& t) { t.fixture.song.swing = 30; },
         {press(540, 16)},
         {"Menu [0 %: Edit set-swing; 10 %: Edit set-swing; 20 %: Edit set-swing; 30 % (checked): Edit set-swing; "
          "50 %: Edit set-swing; 75 %: Edit set-swing; 100 %: Edit set-swing]"}},
        {"the context menu", [](Roll& t) { t.fixture.shortcuts.keys["edit.copy"] = {"Ctrl", "C"}; },
         {secondary_press(300, 200)},
         {"Menu [Quantize: Command note.quantize; Humanize: Command note.humanize; Copy: Command edit.copy; "
          "Cut: Command edit.cut; Paste: Command edit.paste; Delete: Command edit.delete]"}},
        {"the context menu of one selected note",
         [](Roll& t) {
             // One selected note plus history: the expected menu gains the disabled "last change"
             // line first and an undo entry last.
             t.fixture.base.selection.notes = {note_e4};
             t.with_history = true;
         },
         {secondary_press(300, 200)},
         {"Menu [Moved 2 min ago (disabled); Quantize: Command note.quantize; Humanize: Command note.humanize; "
          "Copy: Command edit.copy; Cut: Command edit.cut; Paste: Command edit.paste; Delete: Command edit.delete; "
          "Undo the last change of these notes: UndoMine 1:51]"}},
    };
    // All scripts share one fixture object, so each iteration resets it.
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        // `SetUp` is not rerun per script, so the open clip, view and history flag are restored
        // here by hand.
        fixture = ViewModelFixture{};
        fixture.base.selection.editor_clip = chords;
        view = NoteEditorView{};
        with_history = false;
        if (script.setup) script.setup(*this);
        std::vector<Action> actions;
        for (const Step& step : script.steps) {
            // A model is built per step so that the history pointer can be attached when a script
            // asks for it.
            studio::ViewModel model = fixture.model();
            if (with_history) model.history = &one_change;
            std::vector<Action> got = play(view, model, view_rect, {step});
            actions.insert(actions.end(), std::make_move_iterator(got.begin()), std::make_move_iterator(got.end()));
        }
        // For this script, the open clip switches after its steps. The next move must only end the
        // gesture and drop the drag, without moving anything in the new clip.
        if (std::string_view(script.name).starts_with("the open clip changing")) {
            fixture.base.selection.editor_clip = beat;
            std::vector<Action> got = run({move(130, c4_y)});
            EXPECT_THAT(got, ActionsAre(std::vector<std::string>{"Gesture End"}));
            EXPECT_FALSE(view.drag.has_value());
        }
        EXPECT_THAT(actions, ActionsAre(script.actions));
    }
}


// Double presses at x 300, y 200 under different grids. Start and length come from the grid cell,
// or from the last resized length when one is remembered.
TEST_F(Roll, DrawnNotesSitInTheirGridCell) {
    struct Case {
        std::uint8_t grid;
        bool free;
        std::optional<units::Rational> last_length;
        units::Rational start;
        units::Rational length;
    };
    // x 300 is beat (300 − 56) / 48 = 5.083…
    const Case cases[] = {
        {3, false, std::nullopt, beats(5), beats(1, 4)},        // 1/16
        {1, false, std::nullopt, beats(5), beats(1)},           // a beat
        {0, false, std::nullopt, beats(4), beats(4)},           // a bar of 4/4
        {6, false, std::nullopt, beats(61, 12), beats(1)},      // "Off": 1/960 and a beat
        {3, true, std::nullopt, beats(61, 12), beats(1, 4)},    // Ctrl: 1/960, still a grid step long
        {3, false, beats(3, 2), beats(5), beats(3, 2)},         // after a resize
    };
    // For example, grid 3 is 1/16: beat 5.083 floors to 5 and the note is 1/4 long. Grid 6 snaps
    // to 1/960, and 61/12 is exactly 4880/960.
    for (const Case& c : cases) {
        view = NoteEditorView{};
        view.last_note_length = c.last_length;
        fixture.base.selection.grid = c.grid;
        // The second argument 2 makes this a double press; `primary` stands for Ctrl, which frees
        // the start from the grid.
        const std::vector<Action> actions = run({press(300, 200, 2, {.primary = c.free})});
        // Two actions: the add edit, then the preview of the new note.
        ASSERT_EQ(actions.size(), 2u) << int{c.grid};
        const auto& added = edit_of<edit::AddNotes>(actions[0]);
        ASSERT_EQ(added.notes.size(), 1u);
        EXPECT_EQ(added.content, chord_notes);
        EXPECT_EQ(added.notes[0].start, c.start) << int{c.grid};
        EXPECT_EQ(added.notes[0].length, c.length) << int{c.grid};
        // Row 62 lies under y 200; pitches count 100 per semitone, as C4 is 6000.
        EXPECT_EQ(added.notes[0].pitch, 6200u);
        EXPECT_EQ(added.notes[0].velocity, 100);
    }
    // Left of the content's start nothing is drawn.
    fixture.song.clips.at(chords).start = beats(8);
    fixture.song.clips.at(chords).end = beats(12);
    view = NoteEditorView{};
    // A move lets the view follow the moved clip. Resetting `scroll_x` afterwards puts x 300 back
    // near beat 5, before the content starts.
    run({move(300, 200)});  // follows the moved clip: beat 8 at the left edge
    view.scroll_x = 0;
    EXPECT_TRUE(run({press(300, 200, 2)}).empty());
}

// Both notes are selected and C4 is dragged. Each case checks the clamped start and pitch applied
// to the whole group.
TEST_F(Roll, MovesKeepTheGroupInsideTheContentAndThePitches) {
    fixture.base.selection.notes = {note_c4, note_e4};
    struct Case {
        float dx;
        float dy;
        Modifiers modifiers;
        units::Rational c4_start;
        std::uint32_t c4_pitch;
    };
    // Traces: 48 px is one beat and 12 px one row. 13 px is 13/48 ≈ 0.27 beats, which rounds to
    // 1/4 on the 1/16 grid, or stays 260/960 with Ctrl. −480 px would be −10 beats, so the group
    // stops at 0. Huge vertical moves stop when E4 reaches 127, putting C4 at 123, or when C4
    // reaches 0.
    const Case cases[] = {
        {48, -24, {}, beats(1), 6200},            // a beat later, two semitones up
        {13, 0, {}, beats(1, 4), 6000},           // 0.27 beats, rounded to 1/16
        {13, 0, {.primary = true}, beats(13, 48), 6000},  // Ctrl: on 1/960
        {-480, 0, {}, beats(0), 6000},            // never before the content's start
        {0, -5000, {}, beats(0), 12300},          // E4 stops at 127
        {0, 5000, {}, beats(0), 0},               // C4 stops at 0
    };
    for (const Case& c : cases) {
        view = NoteEditorView{};
        const std::vector<Action> actions =
            run({press(70, c4_y), move(70 + c.dx, c4_y + c.dy, c.modifiers)});
        // The selection already holds both notes, so no selection change comes first. The press
        // previews C4, then the gesture begins, and the first step sits at index 2.
        ASSERT_GE(actions.size(), 3u) << c.dx << " " << c.dy;
        const auto& moved = edit_of<edit::MoveNotes>(actions[2]);
        ASSERT_EQ(moved.moves.size(), 2u);
        EXPECT_EQ(moved.moves[0].start, c.c4_start) << c.dx << " " << c.dy;
        EXPECT_EQ(moved.moves[0].pitch, c.c4_pitch) << c.dx << " " << c.dy;
        // E4 keeps its distance.
        EXPECT_EQ(moved.moves[1].pitch, c.c4_pitch + 400);
    }

    // Alt copies: a paste of both notes raised a semitone, a beat later.
    view = NoteEditorView{};
    // 48 px right and 12 px up mean one beat later and one semitone higher. C4 and E4 paste as
    // 6100 and 6500.
    std::vector<Action> actions = run({press(70, c4_y), move(118, c4_y - 12, {.alt = true})});
    ASSERT_EQ(actions.size(), 4u);
    const auto& pasted = edit_of<edit::PasteNotes>(actions[2]);
    EXPECT_EQ(pasted.position, beats(1));
    ASSERT_EQ(pasted.notes.size(), 2u);
    EXPECT_EQ(pasted.notes[0].pitch, 6100);
    EXPECT_EQ(pasted.notes[1].pitch, 6500);
    // Once begun the choice stays: releasing Alt goes on copying.
    actions = run({move(166, c4_y - 12)});
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(edit_of<edit::PasteNotes>(actions[0]).position, beats(2));
}

// With E4 moved out of range, no semitone delta keeps both notes inside 0 … 127. The drag must
// then produce nothing beyond the press's preview: no gesture begins.
TEST_F(Roll, NotesSpanningMoreThanTheRowsDoNotMove) {
    // A damaged song: E4 far below pitch 0, so no semitone delta fits.
    fixture.song.contents.at(chord_notes).notes()->at(note_e4).pitch = -8000;
    fixture.base.selection.notes = {note_c4, note_e4};
    // Opening the clip directly lets E4's broken pitch stand. The scroll then restores the usual
    // C4 position, 638 px from the top.
    view.sync_open_clip(fixture.song, chords, 0, 400);
    view.scroll_y = (127 - 62) * 12 + 6 - 148;  // C4 at y 215 … 225 again
    const std::vector<Action> actions = run({press(70, c4_y), move(118, c4_y - 24), move(160, c4_y - 60)});
    EXPECT_THAT(actions, ActionsAre(std::vector<std::string>{"Note Preview 6000 on 1:2"}));
}

// Dragging C4's right edge changes every selected length by the same delta. Then −200 px cases
// stop when the shortest note would fall below one grid step.
TEST_F(Roll, ResizingKeepsAGridStepAndNeverShrinksShorterNotes) {
    fixture.base.selection.notes = {note_c4, note_e4};  // 1 and 1/2 beats long
    struct Case {
        std::uint8_t grid;
        float dx;
        Modifiers modifiers;
        units::Rational c4_length;
        units::Rational e4_length;
    };
    // Traces: +48 px adds a beat to both notes. −200 px is about −4.17 beats: E4 can only lose 1/4
    // on the 1/16 grid, so C4 ends at 3/4. On the beat grid E4 is already under a beat, so nothing
    // shrinks. With Ctrl, E4 can drop to 1/960, a delta of 479/960, leaving C4 at 481/960.
    const Case cases[] = {
        {3, 48, {}, beats(2), beats(3, 2)},
        {3, -200, {}, beats(3, 4), beats(1, 4)},            // E4 stops at one 1/16
        {1, -200, {}, beats(1), beats(1, 2)},               // E4 is already shorter than a beat
        {3, -200, {.primary = true}, beats(481, 960), beats(1, 960)},  // Ctrl: down to 1/960
    };
    for (const Case& c : cases) {
        view = NoteEditorView{};
        fixture.base.selection.grid = c.grid;
        // x 101 lies in the last few pixels of C4's box (56 … 103), which starts a resize.
        const std::vector<Action> actions = run({press(101, c4_y), move(101 + c.dx, c4_y, c.modifiers)});
        // No preview on a resize: just the gesture begin and one step.
        ASSERT_EQ(actions.size(), 2u) << int{c.grid} << " " << c.dx;
        const auto& resized = edit_of<edit::ResizeNotes>(actions[1]);
        ASSERT_EQ(resized.lengths.size(), 2u);
        EXPECT_EQ(resized.lengths[0].length, c.c4_length) << int{c.grid} << " " << c.dx;
        EXPECT_EQ(resized.lengths[1].length, c.e4_length) << int{c.grid} << " " << c.dx;
        // The view remembers C4's new length for the next drawn note.
        EXPECT_EQ(view.last_note_length, c.c4_length);
    }
}

// A press in the velocity lane, then a drag shifts both velocities by the same amount, clamped to
// 1 … 127.
TEST_F(Roll, VelocitiesStayWithinRangeAndRiseUpwards) {
    fixture.base.selection.notes = {note_c4, note_e4};  // velocities 100 and 90
    struct Case {
        float dy;
        std::uint8_t c4;
        std::uint8_t e4;
    };
    // The lane's bars scale 127 to 53 px.
    for (const Case& c : {Case{-10, 124, 114}, Case{-100, 127, 127}, Case{10, 76, 66}, Case{300, 1, 1}}) {
        view = NoteEditorView{};
        const std::vector<Action> actions = run({press(70, 358), move(70, 358 + c.dy)});
        ASSERT_EQ(actions.size(), 2u) << c.dy;
        const auto& set = edit_of<edit::SetVelocity>(actions[1]);
        ASSERT_EQ(set.velocities.size(), 2u);
        EXPECT_EQ(set.velocities[0].velocity, c.c4) << c.dy;
        EXPECT_EQ(set.velocities[1].velocity, c.e4) << c.dy;
    }
}

// Three notes at 48 px a beat: two overlapping C4s, and a 1/8-beat E4 at beat 4 (x 248).
TEST(NoteEditorHitTest, KeysNotesAndBars) {
    model::NoteMap notes{
        {id(50), {id(50), 6000, beats(0), beats(1), 100}},
        {id(53), {id(53), 6000, beats(1, 2), beats(1), 20}},  // overlaps the first
        {id(54), {id(54), 6400, beats(4), beats(1, 8), 60}},  // 6 px wide
    };
    // `roll` draws piano keys and `names` does not; key hits differ between them.
    const PianoRollLayout roll = PianoRollLayout::of(view_rect, true);
    const PianoRollLayout names = PianoRollLayout::of(view_rect, false);
    // The same scroll that puts C4's box at y 215 … 225.
    const float scroll_y = (127 - 62) * 12 + 6 - 148;
    struct Case {
        const PianoRollLayout* layout;
        Point point;
        NoteHit hit;
    };
    // C♯4's row spans y 202 … 214.
    const Case cases[] = {
        {&roll, {20, 205}, {NoteHit::Key{61}}},
        {&roll, {50, 205}, {NoteHit::Key{62}}},  // the right 40 %, upper half: D4
        {&roll, {50, 211}, {NoteHit::Key{60}}},  // lower half: C4
        {&names, {40, 205}, {NoteHit::Key{61}}},
        {&roll, {70, c4_y}, {NoteHit::Note{id(50), false}}},
        {&roll, {90, c4_y}, {NoteHit::Note{id(53), false}}},  // the higher id wins
        {&roll, {125, c4_y}, {NoteHit::Note{id(53), true}}},  // its last 5 px
        {&roll, {56 + 192 + 1, 172}, {NoteHit::Note{id(54), false}}},
        {&roll, {56 + 192 + 4, 172}, {NoteHit::Note{id(54), true}}},  // the last third of a 5 px note
        {&roll, {300, 200}, {NoteHit::Empty{62}}},
        {&roll, {70, 380}, {NoteHit::VelocityBar{id(50)}}},
        {&roll, {100, 398}, {NoteHit::VelocityBar{id(53)}}},  // the nearest top
        {&roll, {400, 380}, {NoteHit::VelocityLane{}}},
        {&roll, {300, 40}, {NoteHit::Ruler{}}},
        {&roll, {300, 10}, {NoteHit::Nothing{}}},
        {&roll, {300, NAN}, {NoteHit::Nothing{}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hit_test(*c.layout, 48, 0, scroll_y, 0, notes, c.point), c.hit) << c.point.x << ", " << c.point.y;
    // Rows above pitch 127 hit nothing.
    EXPECT_EQ(hit_test(roll, 48, 0, 0, 0, notes, {300, 50}), (NoteHit{NoteHit::Empty{127}}));
    EXPECT_EQ(hit_test(roll, 48, 0, -24, 0, notes, {300, 50}), (NoteHit{NoteHit::Nothing{}}));
}

// The wheel scrolls vertically, zooms with Ctrl keeping the beat under the pointer fixed, and
// scrolls sideways with Shift.
TEST_F(Roll, WheelZoomsAroundThePointerAndScrollsWithinTheRows) {
    run({move(300, 200)});
    view.scroll_x = 96;
    // With `scroll_x` 96, x 300 is beat 340 / 48 ≈ 7.08.
    const double beat_under = (300 - 56 + 96) / 48.0;
    const float scroll_y = view.scroll_y;
    run({wheel(300, 200, 0, -100) /* no Ctrl: scrolls */});
    EXPECT_EQ(view.scroll_y, scroll_y - 100);
    // A wheel of −500 with Ctrl multiplies the zoom by e, from 48 to about 130.5 px a beat.
    const PointerEvent zoom_in = [] {
        PointerEvent e = wheel(300, 200, 0, -500);
        e.primary = true;
        return e;
    }();
    run({zoom_in});
    EXPECT_NEAR(view.pixels_per_beat, 48 * std::exp(1.0), 1e-3);
    EXPECT_NEAR((300 - 56 + view.scroll_x) / view.pixels_per_beat, beat_under, 1e-4);
    // Five more steps would pass 19 000 px a beat, so the zoom stops at 640. A huge zoom out stops
    // at 2.
    for (int i = 0; i < 5; ++i) run({zoom_in});
    EXPECT_EQ(view.pixels_per_beat, 640);
    PointerEvent zoom_out = zoom_in;
    zoom_out.wheel_y = 100000;
    run({zoom_out});
    EXPECT_EQ(view.pixels_per_beat, 2);
    // Scrolling down stops with pitch 0's row at the bottom of the notes.
    run({wheel(300, 200, 0, 100000)});
    // 128 rows of 12 px make 1536 px, and scrolling stops at 1536 − 296.
    EXPECT_EQ(view.scroll_y, 1536 - 296);
    // Shift turns the wheel sideways.
    view.scroll_x = 0;
    // With Shift, a vertical wheel of 30 moves `scroll_x` by 30 and leaves `scroll_y` alone.
    PointerEvent sideways = wheel(300, 200, 0, 30);
    sideways.shift = true;
    run({sideways});
    EXPECT_EQ(view.scroll_x, 30);
    EXPECT_EQ(view.scroll_y, 1536 - 296);
}

// Header presses open menus anchored at their box, and track each control's pressed and hovered
// state until release and leave.
TEST_F(Roll, HeaderControlsAndMenus) {
    // The key menu: no key, then the 24 keys, anchored at its box.
    std::vector<Action> actions = run({press(420, 16)});
    ASSERT_EQ(actions.size(), 1u);
    const auto& key_menu = std::get<Action::Menu>(actions[0].value).menu;
    // The first entry is "No key" and is checked while the song has none.
    ASSERT_EQ(key_menu.entries.size(), 25u);
    EXPECT_EQ(key_menu.entries[0].label, "No key");
    EXPECT_TRUE(key_menu.entries[0].checked);
    EXPECT_EQ(key_menu.anchor, (Rect{400, 4, 84, 24}));
    // The grid menu's choice changes the selection's grid only.
    actions = run({release(420, 16), press(630, 16)});
    const auto& grid_menu = std::get<Action::Menu>(actions[0].value).menu;
    ASSERT_EQ(grid_menu.entries.size(), 7u);
    EXPECT_EQ(grid_menu.entries[3].label, "1/16");
    // Grid 3, "1/16", is checked. Choosing entry 6 only changes the selection's grid to 6 through
    // GoToPlace.
    EXPECT_TRUE(grid_menu.entries[3].checked);
    studio::Selection want = fixture.base.selection;
    want.grid = 6;
    EXPECT_EQ(std::get<Action::GoToPlace>(grid_menu.entries[6].action->value).place, want);
    EXPECT_TRUE(view.control(HeaderControl::grid).pressed);
    run({release(630, 16)});
    // A release clears pressed but keeps hovered; only leaving clears hover.
    EXPECT_FALSE(view.control(HeaderControl::grid).pressed);
    EXPECT_TRUE(view.control(HeaderControl::grid).hovered);
    run({leave(630, 16)});
    EXPECT_FALSE(view.control(HeaderControl::grid).hovered);

    // The layout toggle stores the clip's own choice; the key style flips.
    EXPECT_TRUE(run({press(20, 16), release(20, 16)}).empty());
    EXPECT_EQ(view.layouts.at(chords), true);
    run({press(20, 16), release(20, 16)});
    EXPECT_EQ(view.layouts.at(chords), false);
    run({press(48, 16), release(48, 16)});
    EXPECT_FALSE(view.piano_keys);
}

}  // namespace pointer_test
}  // namespace morvalet::note_editor
