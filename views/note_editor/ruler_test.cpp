#include "views/note_editor/ruler.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "render/testing/image.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::note_editor {
namespace ruler_test {

using namespace views::testing;
using render::Color;
using render::testing::Rgba;

using render::testing::looks_like;

TEST(NoteEditorRuler, LabelsEveryBarThatSpansThirtyTwoPixels) {
    struct Case {
        double bar;
        float pixels_per_beat;
        std::int64_t every;
    };
    const Case cases[] = {
        {3, 48, 1},  // 6/8: 144 px a bar
        {3, 2, 8},   // 48 px every 8th bar; every 4th gives only 24
        {4, 8, 1},   // exactly 32
        {4, 7.9f, 2},
        {0.25, 2, 64},
    };
    for (const Case& c : cases) EXPECT_EQ(bar_label_every(c.bar, c.pixels_per_beat), c.every) << c.pixels_per_beat;
}

TEST(NoteEditorRuler, TicksPlayheadAndBottomLine) {
    ViewModelFixture fixture;
    fixture.song.time_signature = {6, units::NoteValue::eighth};
    const render::Theme& theme = fixture.base.theme;
    const Rect ruler{10, 0, 500, 16};
    auto draw = [&](float pixels_per_beat, float scroll_x) {
        TestFrame frame(520, 16);
        draw_ruler(fixture.model(), frame.painter, ruler, pixels_per_beat, scroll_x);
        return frame.rasterize();
    };

    // 48 px per beat: a tick at every 3-beat bar.
    auto image = draw(48, 0);
    for (std::uint32_t x : {10u, 154u, 298u, 442u}) EXPECT_TRUE(looks_like(image.at(x, 2), theme.border_panel)) << x;
    EXPECT_TRUE(looks_like(image.at(82, 2), theme.surface_panel));
    EXPECT_TRUE(looks_like(image.at(82, 15), theme.border_subtle));
    // Scrolled by a bar and a half, the first whole bar in view comes next.
    image = draw(48, 216);
    EXPECT_TRUE(looks_like(image.at(10 + 72, 2), theme.border_panel));
    EXPECT_TRUE(looks_like(image.at(10, 2), theme.surface_panel));

    // 2 px per beat: bars are 6 px apart but only every 8th has a tick.
    image = draw(2, 0);
    EXPECT_TRUE(looks_like(image.at(10 + 48, 2), theme.border_panel));
    EXPECT_TRUE(looks_like(image.at(10 + 24, 2), theme.surface_panel));
    EXPECT_TRUE(looks_like(image.at(10 + 6, 2), theme.surface_panel));

    // The playhead shows while playing or away from the start.
    fixture.base.playback.position = 2;
    image = draw(48, 0);
    EXPECT_TRUE(looks_like(image.at(10 + 96, 8), theme.accent));
    fixture.base.playback.position = 0;
    image = draw(48, 0);
    EXPECT_TRUE(looks_like(image.at(10, 8), theme.border_panel));
    fixture.base.playback.playing = true;
    image = draw(48, 0);
    EXPECT_TRUE(looks_like(image.at(10, 8), theme.accent));
}

}  // namespace ruler_test
}  // namespace morvalet::note_editor
