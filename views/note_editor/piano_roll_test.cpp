#include "views/note_editor/piano_roll.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "base/temporary_folder_for_tests.hpp"
#include "render/testing/image.hpp"
#include "views/note_editor/colors.hpp"
#include "views/note_editor/test_pixels.hpp"
#include "views/note_editor/view.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::note_editor {
namespace piano_roll_test {

using namespace views::testing;
using render::Color;
using render::testing::Image;

using test_pixels::looks_like;
using test_pixels::over;

// The chords in a view 600 × 400, scrolled so that the row of pitch p has
// its top at 48 + (72 − p) × 12 (pitch 72 at the top of the notes).
struct PianoRoll : ::testing::Test {
    ViewModelFixture fixture;
    NoteEditorView view;
    const render::Theme& theme = fixture.base.theme;

    void SetUp() override {
        fixture.base.selection.editor_clip = chords;
        fixture.base.selection.notes = {note_e4};
        view.sync_open_clip(fixture.song, chords, 0, 400);
        view.scroll_y = (127 - 72) * 12;
    }
    Image picture() {
        TestFrame frame(600, 400);
        view.draw(fixture.model(), frame.painter, {0, 0, 600, 400});
        return frame.rasterize();
    }
    float row_centre(int pitch) { return 48 + static_cast<float>(72 - pitch) * 12 + 6; }
    std::uint32_t row_y(int pitch) { return static_cast<std::uint32_t>(row_centre(pitch)); }
    const Color blue = theme.tracks[static_cast<std::size_t>(model::TrackColor::blue)];
};

TEST_F(PianoRoll, RowsShadedByTheKey) {
    // Probed right of the clip's end (beat 4), clear of notes and grid lines.
    const auto x = static_cast<std::uint32_t>(56 + 4 * 48 + 30);
    auto window = [&](float a) {
        return Color{theme.surface_window.r, theme.surface_window.g, theme.surface_window.b, a};
    };
    const Color outside_clip = over(window(0.55f), theme.surface_panel);
    const Color shaded_twice = over(window(0.55f), over(window(0.8f), theme.surface_panel));
    Image image = picture();
    for (int pitch = 60; pitch < 72; ++pitch) {
        const bool black = pitch % 12 == 1 || pitch % 12 == 3 || pitch % 12 == 6 || pitch % 12 == 8 || pitch % 12 == 10;
        EXPECT_TRUE(looks_like(image.at(x, static_cast<std::uint32_t>(row_centre(pitch))),
                               black ? shaded_twice : outside_clip))
            << pitch;
    }
    // A minor: the rows outside the scale shaded, A tinted by the track.
    fixture.song.key = units::KeyRecord{9, units::KeyMode::minor};
    image = picture();
    for (int pitch = 60; pitch < 72; ++pitch) {
        const bool in_scale = key::contains_pitch(*fixture.song.key, pitch);
        Color want = in_scale ? outside_clip : shaded_twice;
        if (pitch == 69) want = over(window(0.55f), over({blue.r, blue.g, blue.b, 0.08f}, theme.surface_panel));
        EXPECT_TRUE(looks_like(image.at(x, static_cast<std::uint32_t>(row_centre(pitch))), want)) << pitch;
    }
}

TEST_F(PianoRoll, GridLinesByTheSixPixelRule) {
    // Probed along the empty row of B4, right of the key column at x 56.
    struct Case {
        std::uint8_t grid;
        float pixels_per_beat;
        std::uint32_t x;
        Color want;
    };
    const Color panel = theme.surface_panel;
    const Color bar = over(theme.border_panel, panel);
    const Color beat = over(theme.border_subtle, panel);
    const Color step = over(with_alpha(theme.border_subtle, theme.border_subtle.a * 0.45f), panel);
    const Case cases[] = {
        // "1/16" at 16 px a beat: 4 px steps are too close, so beat lines.
        {3, 16, 56 + 16, beat}, {3, 16, 56 + 4, panel}, {3, 16, 56 + 8, panel}, {3, 16, 56, bar},
        // "1/16" at 48 px a beat: 12 px steps.
        {3, 48, 56 + 12, step}, {3, 48, 56 + 48, beat}, {3, 48, 56 + 6, panel},
        // "Off": beats, every bar stronger.
        {6, 48, 56 + 48, beat}, {6, 48, 56 + 12, panel}, {6, 48, 56 + 24, panel}, {6, 48, 56, bar},
    };
    for (const Case& c : cases) {
        fixture.base.selection.grid = c.grid;
        view.pixels_per_beat = c.pixels_per_beat;
        const Image image = picture();
        EXPECT_TRUE(looks_like(image.at(c.x, row_y(71)), c.want)) << int{c.grid} << " at " << c.x;
    }
}

TEST_F(PianoRoll, NarrowNotesAndNotesOutsideTheWindow) {
    // A 1/96 beat note at beat 2 on B4: half a pixel, drawn 2 px with a 3 px bar.
    const ObjectId tiny = id(90);
    fixture.song.contents.at(chord_notes).notes()->emplace(
        tiny, model::NoteRecord{tiny, 7100, rational::exact(2, 1), rational::exact(1, 96), 127});
    Image image = picture();
    const Color panel = theme.surface_panel;
    EXPECT_TRUE(looks_like(image.at(152, row_y(71)), blue));
    EXPECT_TRUE(looks_like(image.at(153, row_y(71)), blue));
    EXPECT_FALSE(looks_like(image.at(154, row_y(71)), blue));
    const Color bar = over(with_alpha(blue, 0.22f), panel);
    EXPECT_TRUE(looks_like(image.at(154, 396), bar));
    EXPECT_TRUE(looks_like(image.at(155, 396), panel));

    // C4 (velocity 100) starts in the window, then before it.
    const float a = 0.3f + 0.7f * 100 / 127;
    for (float factor : {1.0f, 0.35f}) {
        if (factor < 1) fixture.song.clips.at(chords).content_offset = rational::exact(1, 2);
        image = picture();
        EXPECT_TRUE(looks_like(image.at(62, row_y(60)), over(with_alpha(blue, a * factor), panel))) << factor;
    }
}

TEST_F(PianoRoll, KeyColumnInEitherTheme) {
    // Scrolled to the top: the top octave's G (127) spans y 42 … 65 and F♯
    // (126) lies on 60 … 72; x 10 crosses the black keys, x 45 only the
    // white ones; y 83 is the gap between F and E.
    view.scroll_y = 0;
    struct Case {
        render::ThemeSide side;
        std::optional<std::int32_t> pressed;
        std::uint32_t x;
        std::uint32_t y;
        Color (*want)(const render::Theme&);
    };
    const Case cases[] = {
        {render::ThemeSide::Dark, {}, 45, 54, [](const render::Theme& t) { return t.text_primary; }},
        {render::ThemeSide::Dark, {}, 10, 66, [](const render::Theme& t) { return t.surface_window; }},
        {render::ThemeSide::Dark, {}, 45, 83, [](const render::Theme& t) { return t.surface_window; }},
        {render::ThemeSide::Light, {}, 45, 54, [](const render::Theme& t) { return t.surface_raised; }},
        {render::ThemeSide::Light, {}, 10, 66, [](const render::Theme& t) { return t.text_primary; }},
        {render::ThemeSide::Light, {}, 45, 83, [](const render::Theme& t) { return t.border_strong; }},
        {render::ThemeSide::Dark, 127, 45, 54, [](const render::Theme& t) { return t.accent_strong; }},
        {render::ThemeSide::Dark, 126, 10, 66, [](const render::Theme& t) { return t.accent; }},
    };
    for (const Case& c : cases) {
        fixture.base.theme = render::theme::builtin(c.side);
        view.drag.reset();
        if (c.pressed) view.drag = NoteDrag{KeyPreview{*c.pressed}};
        const Image image = picture();
        EXPECT_TRUE(looks_like(image.at(c.x, c.y), c.want(fixture.base.theme)))
            << (c.side == render::ThemeSide::Dark ? "dark" : "light") << " at " << c.x << ", " << c.y;
    }
}

TEST(PianoRollVelocities, LoudestFirstKeepingNoteOrder) {
    for (std::uint64_t count : {19u, 20u, 21u, 500u}) {
        model::NoteMap notes;
        for (std::uint64_t i = 0; i < count; ++i) {
            const model::ObjectId note_id{1, 100 + i};
            notes.emplace(note_id, model::NoteRecord{note_id, 6000, {}, rational::exact(1, 4),
                                                     static_cast<std::uint8_t>(1 + (i * 37) % 5)});
        }
        std::vector<const model::NoteRecord*> want;
        for (const auto& entry : notes) want.push_back(&entry.second);
        std::stable_sort(want.begin(), want.end(), [](auto* a, auto* b) { return a->velocity > b->velocity; });
        EXPECT_EQ(notes_by_velocity(notes), want) << count;
    }
}

TEST_F(PianoRoll, PianoRollAsSeen) {
    fixture.base.playback.position = 2.5;
    const Image image = picture();
    base::testing::TemporaryFolder scratch;
    auto differing =
        render::testing::check_reference(image, MORVALET_TESTDATA, "note-editor-piano-roll.png", scratch.path(), 2);
    ASSERT_TRUE(differing) << differing.error();
    EXPECT_EQ(*differing, 0);
}

}  // namespace piano_roll_test
}  // namespace morvalet::note_editor
