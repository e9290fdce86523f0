#include "views/note_editor/piano_roll.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "application/studio/action.hpp"
#include "application/studio/view_model.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "render/testing/image.hpp"
#include "views/note_editor/view.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::note_editor {
namespace piano_roll_test {

using namespace views::testing;
using render::Color;
using render::testing::Image;

Color over(Color color, Color under) {
    auto mix = [&](float c, float u) { return c * color.a + u * (1 - color.a); };
    return {mix(color.r, under.r), mix(color.g, under.g), mix(color.b, under.b), 1};
}

bool looks_like(render::testing::Rgba pixel, Color color) {
    const float c[] = {color.r, color.g, color.b};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(static_cast<float>(pixel[i]) - c[i] * 255) > 4) return false;
    return true;
}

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
    const Color blue = theme.tracks[static_cast<std::size_t>(model::TrackColor::blue)];
    for (int pitch = 60; pitch < 72; ++pitch) {
        const bool in_scale = key::contains_pitch(*fixture.song.key, pitch);
        Color want = in_scale ? outside_clip : shaded_twice;
        if (pitch == 69) want = over(window(0.55f), over({blue.r, blue.g, blue.b, 0.08f}, theme.surface_panel));
        EXPECT_TRUE(looks_like(image.at(x, static_cast<std::uint32_t>(row_centre(pitch))), want)) << pitch;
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
