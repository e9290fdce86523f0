/*
 * Tests the pad view against the shared drum clip fixture. It checks the layout's columns, rows,
 * rects and zoom, and the rows given to tracks with and without drums. It also checks scripted
 * presses, moves and releases against the names of the actions they emit, including the
 * straight-line fill, the partial last column and a gesture ended by a clip change. SetUp selects
 * "Beat" and syncs the view, and run feeds steps through play with the same 800 × 400 rect.
 */
#include "views/note_editor/step_view.hpp"

#include <gtest/gtest.h>

#include "model/project.hpp"
#include "views/testing/script.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::note_editor {
namespace step_view_test {

using namespace views::testing;
using studio::Action;
namespace edit = command::edit;

// Builds the exact length n/d in beats.
units::Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

// The drum clip "Beat" (4 beats from beat 4) open as pads in 800 × 400:
// columns of 1/16 are 12 px wide from x 112, rows 24 px high from y 48.
// Its rows read 46, 42, 39, 38, 36; the kick lights row 4, column 0.
constexpr Rect view_rect{0, 0, 800, 400};
// Centre of a pad: the grid's 112 px left edge, 12 px per column, plus half a column; row_y does
// the same with 48, 24 and 12.
float column_x(int column) { return 112 + 12.0f * static_cast<float>(column) + 6; }
float row_y(int row) { return 48 + 24.0f * static_cast<float>(row) + 12; }

struct Pads : ::testing::Test {
    ViewModelFixture fixture;
    NoteEditorView view;

    void SetUp() override {
        fixture.base.selection.editor_clip = beat;
        view.sync_open_clip(fixture.song, beat, 0, 400);
    }
    std::vector<Action> run(std::initializer_list<Step> steps) {
        return play(view, fixture.model(), view_rect, steps);
    }
    // Dereferences without a check, so it needs a clip open in the editor.
    StepLayout pads() { return *step_view::layout(view, fixture.model(), view_rect); }
    // Fails the test at once if the clip refuses the new length.
    void set_length(units::Rational length) { ASSERT_TRUE(model::clip_set_length(fixture.song.clips.at(beat), length)); }

    // Extracts the edit from a gesture Step action; any other action kind makes std::get throw.
    static const command::EditCommand& step_edit(const Action& action) {
        return std::get<studio::GestureStep::Step>(std::get<Action::Gesture>(action.value).step.value).edit;
    }
};

TEST_F(Pads, ColumnsRowsAndZoom) {
    StepLayout layout = pads();
    EXPECT_TRUE(layout.available);
    // Four beats at a quarter-beat step gives 16 columns.
    EXPECT_EQ(layout.columns, 16u);
    EXPECT_EQ(layout.rows, (std::vector<std::int32_t>{46, 42, 39, 38, 36}));
    EXPECT_EQ(layout.grid, (Rect{112, 48, 688, 352}));
    EXPECT_EQ(layout.names_column, (Rect{0, 48, 112, 352}));

    struct Case {
        units::Rational length;
        std::uint8_t grid;
        bool available;
        std::uint64_t columns;
    };
    const Case cases[] = {
        {beats(16), 3, true, 64},         // four bars of 4/4 at 1/16
        {beats(16), 6, true, 64},         // "Off" counts in 1/16 too
        {beats(33, 8), 3, true, 17},      // a partial last column
        {beats(16), 0, true, 4},
        {beats(512), 4, true, 4096},
        {beats(1024), 4, false, 0},       // too many to show
    };
    for (const Case& c : cases) {
        set_length(c.length);
        fixture.base.selection.grid = c.grid;
        layout = pads();
        EXPECT_EQ(layout.available, c.available) << int{c.grid};
        EXPECT_EQ(layout.columns, c.columns) << int{c.grid};
    }

    // Columns never get narrower than 8 px: at 2 px a beat, 1/16 zooms by 16.
    set_length(beats(4));
    fixture.base.selection.grid = 3;
    view.pixels_per_beat = 2;
    view.scroll_x = 10;
    layout = pads();
    EXPECT_EQ(layout.pixels_per_beat, 32);
    EXPECT_EQ(layout.scroll_x, 160);
    // Five 24 px rows take 120 of the grid's 352 px, so the largest scroll is 0.
    view.pad_scroll_y = 500;  // five rows fit: nothing to scroll
    EXPECT_EQ(pads().pad_scroll_y, 0);
}

TEST_F(Pads, RowsOfTracksThatDoAndDoNotPlayDrums) {
    // An empty clip on the synth track.
    fixture.song.contents.emplace(id(45), model::ContentRecord{model::NoteMap{}});
    // No notes and a track without drums gives the four default rows.
    fixture.song.clips.emplace(id(35), *model::clip_new("Empty", id(35), keys, id(45), beats(0), beats(4)));
    fixture.base.selection.editor_clip = id(35);
    EXPECT_EQ(pads().rows, (std::vector<std::int32_t>{46, 42, 38, 36}));
    // Notes of their own, and none of the drum rows.
    fixture.base.selection.editor_clip = chords;
    EXPECT_EQ(pads().rows, (std::vector<std::int32_t>{64, 60}));
    // A note before the content's offset counts in column 0; one past the
    // clip's end has no pad and no row.
    model::ClipRecord& clip = fixture.song.clips.at(chords);
    clip.content_offset = beats(1, 2);
    fixture.song.contents.at(chord_notes).notes()->at(note_e4).start = beats(9);
    const StepLayout layout = pads();
    EXPECT_EQ(layout.rows, (std::vector<std::int32_t>{60}));
    EXPECT_EQ(step_view::notes_in_pad(*layout.open.notes, clip, layout, 60, 0), std::vector<ObjectId>{note_c4});
}

TEST_F(Pads, PaintingAndErasing) {
    struct Script {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> actions;
    };
    // In the first script the kick pad is lit, so the press erases and later moves onto empty pads
    // emit nothing. In the second, the move back to the lit column 0 is skipped, and the move to
    // column 3 paints columns 2 and 3.
    const Script scripts[] = {
        {"a lit pad erases, and dragging along the row never paints",
         {press(column_x(0), row_y(4)), move(column_x(3), row_y(4)), move(column_x(5), row_y(3)),
          release(column_x(5), row_y(3))},
         {"Gesture Begin", "Gesture Step delete-notes", "Gesture End"}},
        {"an empty pad paints, and dragging paints only empty pads",
         {press(column_x(1), row_y(4)), move(column_x(0), row_y(4)), move(column_x(3), row_y(4)),
          release(column_x(3), row_y(4))},
         {"Gesture Begin", "Gesture Step add-note", "Note Preview 3600 on 1:3", "Gesture Step add-note",
          "Note Preview 3600 on 1:3", "Gesture Step add-note", "Note Preview 3600 on 1:3", "Gesture End"}},
        {"a row name sounds its pitch, and sliding sounds each new one",
         {press(50, row_y(0)), move(50, row_y(0) + 5), move(300, row_y(2)), release(300, row_y(2))},
         {"Note Preview 4600 on 1:3", "Note Preview 3900 on 1:3"}},
        {"the Quantize button", {press(760, 16), release(760, 16)}, {"Command note.quantize"}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        // A fresh view per script keeps one script's drag and visited pads from carrying into the
        // next.
        view = NoteEditorView{};
        view.sync_open_clip(fixture.song, beat, 0, 400);
        std::vector<Action> actions;
        for (const Step& step : script.steps) {
            std::vector<Action> got = run({step});
            actions.insert(actions.end(), std::make_move_iterator(got.begin()), std::make_move_iterator(got.end()));
        }
        EXPECT_THAT(actions, ActionsAre(script.actions));
        EXPECT_FALSE(view.drag.has_value());
    }
}

TEST_F(Pads, EachStepCarriesTheWholeGestureAlongAStraightLine) {
    run({press(column_x(1), row_y(0))});
    // Three rows down and six columns on between two events.
    const std::vector<Action> actions = run({move(column_x(7), row_y(3))});
    // No Begin here, since the press already sent it.
    ASSERT_EQ(actions.size(), 12u);  // six pads, each a step and a preview
    // Steps sit at even indices and previews at odd ones, so index 10 is the last step.
    const auto& last = std::get<edit::AddNotes>(step_edit(actions[10]));
    EXPECT_EQ(last.content, drum_notes);
    // The press's own note plus the six on the line.
    ASSERT_EQ(last.notes.size(), 7u);
    const std::pair<std::uint32_t, units::Rational> pads_painted[] = {
        {4600, beats(1, 4)}, {4200, beats(2, 4)}, {4200, beats(3, 4)}, {3900, beats(4, 4)},
        {3900, beats(5, 4)}, {3800, beats(6, 4)}, {3800, beats(7, 4)},
    };
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(last.notes[i].pitch, pads_painted[i].first) << i;
        EXPECT_EQ(last.notes[i].start, pads_painted[i].second) << i;
        EXPECT_EQ(last.notes[i].length, beats(1, 4));
        EXPECT_EQ(last.notes[i].velocity, 100);
    }
    // Back over the same pads nothing happens again.
    EXPECT_TRUE(run({move(column_x(1), row_y(0))}).empty());
}

TEST_F(Pads, ThePartialLastColumnEndsWithTheClip) {
    set_length(beats(33, 8));
    // Begin, one Step and one Preview.
    const std::vector<Action> actions = run({press(column_x(16), row_y(1))});
    ASSERT_EQ(actions.size(), 3u);
    const auto& added = std::get<edit::AddNotes>(step_edit(actions[1]));
    ASSERT_EQ(added.notes.size(), 1u);
    EXPECT_EQ(added.notes[0].start, beats(4));
    EXPECT_EQ(added.notes[0].length, beats(1, 8));
}

TEST_F(Pads, RowsStayWhileErasingAndAClipChangeEndsTheGesture) {
    fixture.base.selection.editor_clip = chords;
    // Forces pads for a clip whose track does not play drums.
    view.layouts[chords] = true;
    view.sync_open_clip(fixture.song, chords, 0, 400);
    // E4 lights row 0 (pitch 64) in column 4.
    EXPECT_THAT(run({press(column_x(4), row_y(0))}),
                ActionsAre(std::vector<std::string>{"Gesture Begin", "Gesture Step delete-notes"}));
    // The studio shows the erased note gone; its row stays until the release.
    fixture.song.contents.at(chord_notes).notes()->erase(note_e4);
    // The drag still holds the rows, so 64 stays.
    EXPECT_EQ(pads().rows, (std::vector<std::int32_t>{64, 60}));
    fixture.base.selection.editor_clip = beat;
    EXPECT_THAT(run({move(column_x(5), row_y(0))}), ActionsAre(std::vector<std::string>{"Gesture End"}));
    EXPECT_FALSE(view.drag.has_value());
    fixture.base.selection.editor_clip = chords;
    // With the drag gone, rows come from the notes again, and only 60 is left.
    EXPECT_EQ(pads().rows, (std::vector<std::int32_t>{60}));
}

}  // namespace step_view_test
}  // namespace morvalet::note_editor
