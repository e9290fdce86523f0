#include "views/note_editor/pads.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "base/temporary_folder_for_tests.hpp"
#include "model/project.hpp"
#include "render/testing/image.hpp"
#include "views/note_editor/colors.hpp"
#include "views/note_editor/step_view.hpp"
#include "views/note_editor/test_pixels.hpp"
#include "views/note_editor/view.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::note_editor {
namespace pads_test {

using namespace views::testing;
using render::Color;
using render::testing::Image;

units::Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

// The drum clip "Beat" (4 beats from beat 4) as pads in 800 × 400: columns
// of 1/16 are 12 px wide from x 112, rows 24 px high from y 48, reading 46,
// 42, 39, 38, 36. The kick (velocity 127) lights row 4, column 0.
constexpr Rect view_rect{0, 0, 800, 400};
std::uint32_t column_x(int column) { return static_cast<std::uint32_t>(112 + 12 * column + 6); }
std::uint32_t row_y(int row) { return static_cast<std::uint32_t>(48 + 24 * row + 12); }

struct PadsDrawing : ::testing::Test {
    ViewModelFixture fixture;
    NoteEditorView view;
    const render::Theme& theme = fixture.base.theme;
    const Color ochre = theme.tracks[static_cast<std::size_t>(model::TrackColor::ochre)];

    void SetUp() override {
        fixture.base.selection.editor_clip = beat;
        view.sync_open_clip(fixture.song, beat, 0, 400);
    }
    Image picture() {
        TestFrame frame(800, 400);
        view.draw(fixture.model(), frame.painter, view_rect);
        return frame.rasterize();
    }
    StepLayout pads() { return *step_view::layout(view, fixture.model(), view_rect); }
    model::NoteMap& drum_map() { return *fixture.song.contents.at(drum_notes).notes(); }
    void add_note(std::uint64_t sequence, std::int32_t pitch, units::Rational start, std::uint8_t velocity) {
        drum_map().emplace(id(sequence), model::NoteRecord{id(sequence), pitch, start, beats(1, 8), velocity});
    }
    void set_length(units::Rational length) { ASSERT_TRUE(model::clip_set_length(fixture.song.clips.at(beat), length)); }
};

TEST_F(PadsDrawing, PadContentsKeepTheLoudestAndAnySelection) {
    using Pad = std::pair<std::pair<std::size_t, std::uint64_t>, PadContent>;
    add_note(60, 3600, beats(1, 8), 20);   // in the kick's step
    add_note(61, 4200, beats(3, 2), 90);   // column 6
    add_note(62, 4250, beats(17, 4), 64);  // past the clip's end: no pad
    EXPECT_EQ(pad_contents(pads(), {}), (PadContents{Pad{{4, 0}, {false, 127}}, Pad{{1, 6}, {false, 90}}}));
    // Selecting the quiet note of the pair selects the pad, which stays loud.
    EXPECT_EQ(pad_contents(pads(), {id(60)}).at({4, 0}), (PadContent{true, 127}));

    // Rows frozen by a painting gesture without the kick's pitch.
    StepLayout frozen = pads();
    frozen.rows = {46, 42};
    EXPECT_EQ(pad_contents(frozen, {}), (PadContents{Pad{{1, 6}, {false, 90}}}));

    // A note before the content's offset lights column 0, as pressing finds it.
    fixture.song.clips.at(beat).content_offset = beats(1, 2);
    drum_map().erase(id(61));
    drum_map().erase(id(62));
    EXPECT_EQ(pad_contents(pads(), {}), (PadContents{Pad{{4, 0}, {false, 127}}}));
}

TEST_F(PadsDrawing, LitPadsOverBackgroundsAlternatingByTheBeat) {
    using test_pixels::looks_like;
    fixture.base.selection.notes = {kick};
    Image image = picture();
    // 1/16 steps in 4/4: four columns of a beat share a background.
    for (int column = 0; column < 8; ++column)
        EXPECT_TRUE(looks_like(image.at(column_x(column), row_y(0)),
                               column < 4 ? theme.surface_raised : theme.surface_window))
            << column;
    EXPECT_TRUE(looks_like(image.at(column_x(0), row_y(4)), lighter(ochre)));

    // Not selected, at velocity 64: the track colour at 0.3 + 0.7 × 64 / 127.
    fixture.base.selection.notes.clear();
    drum_map().at(kick).velocity = 64;
    image = picture();
    const float a = 0.3f + 0.7f * 64 / 127;
    EXPECT_TRUE(looks_like(image.at(column_x(0), row_y(4)), test_pixels::over(with_alpha(ochre, a),
                                                                               theme.surface_raised)));

    // The hovered pad is lighter over either background.
    view.pointer_inside = true;
    for (int column : {2, 5}) {
        view.last_pointer = {static_cast<float>(column_x(column)), static_cast<float>(row_y(1))};
        image = picture();
        const Color under = column < 4 ? theme.surface_raised : theme.surface_window;
        EXPECT_TRUE(looks_like(image.at(column_x(column), row_y(1)),
                               test_pixels::over(with_alpha(theme.text_primary, 0.08f), under)))
            << column;
        EXPECT_TRUE(looks_like(image.at(column_x(column + 1), row_y(1)),
                               column + 1 < 4 ? theme.surface_raised : theme.surface_window));
    }
}

TEST_F(PadsDrawing, TheWindowEndsThePadsAndOnlyInnerBarsGetLines) {
    using test_pixels::looks_like;
    // 33/8 beats: the 17th column covers one 1/8 beat, 6 px from x 304.
    set_length(beats(33, 8));
    Image image = picture();
    EXPECT_TRUE(looks_like(image.at(307, row_y(0)), theme.surface_raised));
    EXPECT_TRUE(looks_like(image.at(311, row_y(0)), theme.surface_panel));

    // Twelve beats: lines at beats 8 and 12 (x 304 and 496), none at the end (x 688).
    set_length(beats(12));
    image = picture();
    // A line at x − 0.5 lands on one of the two pixels beside x.
    auto line_at = [&](std::uint32_t x) {
        return !looks_like(image.at(x - 1, row_y(0)), theme.surface_panel) ||
               !looks_like(image.at(x, row_y(0)), theme.surface_panel);
    };
    EXPECT_TRUE(line_at(304));
    EXPECT_TRUE(line_at(496));
    EXPECT_TRUE(looks_like(image.at(687, row_y(0)), theme.surface_panel));
    EXPECT_TRUE(looks_like(image.at(688, row_y(0)), theme.surface_panel));
    EXPECT_TRUE(looks_like(image.at(700, row_y(0)), theme.surface_panel));

    // Too many steps: no pads at all.
    set_length(beats(1024));
    fixture.base.selection.grid = 4;
    image = picture();
    EXPECT_TRUE(looks_like(image.at(column_x(0), row_y(4)), theme.surface_panel));
}

TEST_F(PadsDrawing, RowNames) {
    const studio::ViewModel model = fixture.model();
    struct Case {
        bool drums;
        std::int32_t pitch;
        const char* name;
    };
    const Case cases[] = {
        {true, 34, "A♯1"},  {true, 35, "Kick 2"},     {true, 36, "Kick"},
        {true, 81, "Triangle open"}, {true, 82, "A♯5"}, {false, 36, "C2"},
        {false, 0, "C-1"},  {false, 127, "G9"},
    };
    for (const Case& c : cases) EXPECT_EQ(pad_row_name(model, c.drums, c.pitch), c.name) << c.pitch;
    // Every drum sound has its text in the catalogue.
    for (std::int32_t pitch = 35; pitch <= 81; ++pitch) {
        const std::optional<std::string_view> message = drum_row_message(pitch);
        ASSERT_TRUE(message) << pitch;
        EXPECT_NE(pad_row_name(model, true, pitch), *message) << pitch;
    }
    // Without drums the key spells the names: F major writes flats.
    fixture.song.key = units::KeyRecord{5, units::KeyMode::major};
    EXPECT_EQ(pad_row_name(fixture.model(), false, 70), "B♭4");

    // The row being sounded is marked in the names column.
    view.drag = NoteDrag{PadRowPreview{38}};
    const Image image = picture();
    EXPECT_TRUE(test_pixels::looks_like(image.at(3, row_y(3)),
                                        test_pixels::over(with_alpha(theme.accent, 0.5f), theme.surface_window)));
    EXPECT_TRUE(test_pixels::looks_like(image.at(3, row_y(2)), theme.surface_window));
}

TEST_F(PadsDrawing, PadCellAt) {
    const StepLayout layout = pads();
    const float nan = std::nanf("");
    struct Case {
        float x;
        float y;
        PadHit hit;
    };
    const Case cases[] = {
        {50, 60, {PadHit::Row{0}}},
        {50, 48 + 24 * 5, {}},                   // below the last row
        {130, 60, {PadHit::Cell{0, 1}}},
        {112 + 12 * 15 + 11.9f, 48 + 24 * 4, {PadHit::Cell{4, 15}}},
        {112 + 12 * 16, 60, {}},                 // past the last column
        {130, 47.9f, {}},                        // the ruler
        {nan, 60, {}},
        {130, std::numeric_limits<float>::infinity(), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(pad_cell_at(layout, 5, c.x, c.y), c.hit) << c.x << ", " << c.y;
    // Scrolled so that the window starts 24 px into the grid: the grid left
    // of it counts as column 0; scrolled rows shift the row.
    StepLayout scrolled = layout;
    scrolled.scroll_x -= 24;
    scrolled.pad_scroll_y = 30;
    EXPECT_EQ(pad_cell_at(scrolled, 5, 120, 60), (PadHit{PadHit::Cell{1, 0}}));
    EXPECT_EQ(pad_cell_at(scrolled, 5, 50, 60), (PadHit{PadHit::Row{1}}));
    // A names column without width is never hit.
    scrolled.names_column.width = 0;
    EXPECT_EQ(pad_cell_at(scrolled, 5, 0, 60), PadHit{});
}

TEST_F(PadsDrawing, PadsAsSeen) {
    add_note(60, 4200, beats(1, 2), 100);
    add_note(61, 4200, beats(3, 2), 40);
    add_note(62, 3800, beats(1), 127);
    add_note(63, 4600, beats(5, 2), 70);
    fixture.base.selection.notes = {id(62)};
    fixture.base.playback.position = 5.5;
    view.pointer_inside = true;
    view.last_pointer = {static_cast<float>(column_x(9)), static_cast<float>(row_y(2))};
    const Image image = picture();
    base::testing::TemporaryFolder scratch;
    auto differing = render::testing::check_reference(image, MORVALET_TESTDATA, "note-editor-pads.png", scratch.path(), 2);
    ASSERT_TRUE(differing) << differing.error();
    EXPECT_EQ(*differing, 0);
}

}  // namespace pads_test
}  // namespace morvalet::note_editor
