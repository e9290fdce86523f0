/*
 * Checks the ruler and the playhead by drawing the whole ArrangementView into a 1200 × 300 frame
 * and picking out quads by kind, colour and rectangle. Tag rectangles and tempo text are checked
 * directly through marker_tags, tempo_tags and tempo_change_text. In this layout the track area
 * starts at x 176 and is 1024 px wide, and the ruler is 36 px high, so bar ticks are the 1 × 18
 * quads at y 18.
 */
#include "views/arrangement/ruler.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/project.hpp"
#include "views/arrangement/test_quads.hpp"
#include "views/arrangement/view.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {
namespace ruler_test {

using namespace views::testing;
using arrangement::testing::alpha;
using arrangement::testing::Quad;
using arrangement::testing::quads_of;
using arrangement::testing::solids;
using render::Color;

units::Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

struct Ruler : ::testing::Test {
    ViewModelFixture fixture;
    ArrangementView view;
    const render::Theme& theme = fixture.base.theme;
    static constexpr Rect rect{0, 0, 1200, 300};

    std::vector<Quad> draw() {
        TestFrame frame(1200, 300);
        view.draw(fixture.model(), frame.painter, rect);
        return quads_of(frame.instances);
    }
    // The bar ticks of the ruler's lower half by x, with their colours.
    std::vector<std::pair<float, Color>> ticks(const std::vector<Quad>& all) {
        std::vector<std::pair<float, Color>> out;
        // Ticks are matched by shape alone; the loop bar at y 5 and the tags at y 19 never match.
        for (const Quad& q : all)
            if (q.kind == render::InstanceKind::Solid && q.rect.y == 18 && q.rect.height == 18 && q.rect.width == 1)
                out.emplace_back(q.rect.x, q.color);
        return out;
    }
    // Whether a bar number's glyphs start just right of x.
    bool numbered(const std::vector<Quad>& all, float x) {
        // A bar number is recognised by tertiary-coloured glyphs that begin 4 to 8 px right of the
        // tick, since the label is placed 5 px in.
        return std::ranges::any_of(all, [&](const Quad& q) {
            return q.kind == render::InstanceKind::Glyph && q.color == theme.text_tertiary && q.rect.x >= x + 4 &&
                   q.rect.x < x + 8 && q.rect.y >= 18;
        });
    }
};

TEST_F(Ruler, BarTicksAndNumbers) {
    struct Case {
        float pixels_per_beat;
        int labelled;  // every so many bars
    };
    for (const Case c : {Case{22, 1}, Case{2, 8}}) {
        view.pixels_per_beat = c.pixels_per_beat;
        std::vector<Quad> all = draw();
        std::vector<std::pair<float, Color>> found = ticks(all);
        // step is the distance between numbered ticks: 4 × 22 × 1 = 88 px, or 4 × 2 × 8 = 64 px.
        // 1023 / 88 gives 11, so there are twelve ticks from 176 to 1144; 1023 / 64 gives 15, so
        // there are sixteen.
        const float step = 4 * c.pixels_per_beat * static_cast<float>(c.labelled);
        // A tick on the ruler's right end itself is cut by the clip.
        ASSERT_EQ(found.size(), static_cast<std::size_t>((1024 - 1) / step) + 1) << c.pixels_per_beat;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_FLOAT_EQ(found[i].first, 176 + step * static_cast<float>(i));
            EXPECT_EQ(found[i].second, i % 4 == 0 ? theme.border_panel : theme.border_subtle) << i;
        }
        EXPECT_TRUE(numbered(all, 176));
        EXPECT_TRUE(numbered(all, 176 + step));
        // Half a step along there is no tick, so there is no number either.
        EXPECT_FALSE(numbered(all, 176 + step / 2));
    }
}

TEST_F(Ruler, ANumberThatWouldRunPastTheRightEndIsLeftOut) {
    // Bar 12 starts 8 px before the ruler's end: its number does not fit.
    view.scroll_x = 11 * 88 - 1024 + 8;
    // The scroll works out to −48, so bar 12 (index 11) lands at 176 + 968 + 48 = 1192, while bar
    // 11 at 1104 still has room.
    std::vector<Quad> all = draw();
    const float x = 1200 - 8;
    EXPECT_FALSE(numbered(all, x));
    EXPECT_TRUE(numbered(all, x - 88));
}

TEST_F(Ruler, AZoomOfZeroDrawsNoTicksAndEnds) {
    view.pixels_per_beat = 0;  // only a restored place could bring it
    view.scroll_x = 50;
    // Part of the check is that draw returns at all.
    EXPECT_TRUE(ticks(draw()).empty());
}

TEST_F(Ruler, TagWidths) {
    const std::pair<double, const char*> texts[] = {{120, "120"}, {97.5, "97.50"}, {120.0000000001, "120"},
                                                    {60.126, "60.13"}, {7, "7"}};
    // 120.0000000001 is within 1e-9 of 120, and 60.126 rounds up at two places.
    for (auto [tempo, text] : texts) EXPECT_EQ(tempo_change_text(tempo), text) << tempo;

    model::ProjectRecord& song = fixture.song;
    // The changes go in out of order, beat 8 first; tempo_tags must still return them by position.
    ASSERT_TRUE(tempo_map::add_change(song.tempo_map, {id(61), beats(8), 97.5}));
    ASSERT_TRUE(tempo_map::add_change(song.tempo_map, {id(62), beats(4), 120}));
    tempo_map::rebuild(song.tempo_map);
    song.markers.emplace(id(60), model::Marker{id(60), beats(2), "Verse éé 1"});  // ten characters, twelve bytes
    const Rect ruler = ArrangementLayout::of(rect).ruler;
    std::vector<TempoTag> tempos = tempo_tags(song, ruler, 22, 0);
    ASSERT_EQ(tempos.size(), 2u);
    // Beat 4 at 22 px per beat is 88 px in; (3 + 4) × 6.5 + 12 = 57.5 and (5 + 4) × 6.5 + 12 =
    // 70.5.
    EXPECT_EQ(tempos[0].tag, (Rect{176 + 88, 19, 57.5f, 16}));
    EXPECT_EQ(tempos[1].tag, (Rect{176 + 176, 19, 70.5f, 16}));
    std::vector<MarkerTag> markers = marker_tags(song, ruler, 22, 0);
    ASSERT_EQ(markers.size(), 1u);
    // Ten code points rather than twelve bytes: 10 × 6.5 + 12 = 77, at beat 2, which is 44 px in.
    EXPECT_EQ(markers[0].tag, (Rect{176 + 44, 19, 77, 16}));
}

TEST_F(Ruler, LoopBarWithItsCaps) {
    model::ProjectRecord& song = fixture.song;
    for (bool on : {true, false}) {
        song.loop_enabled = on;
        song.loop_range = {beats(4), beats(4)};  // zero length: still a 1 px bar
        std::vector<Quad> all = draw();
        const Rect bar{176 + 88, 5, 1, 8};
        const Color fill = on ? theme.surface_active : alpha(theme.surface_hover, 0.6f);
        const Color cap = on ? theme.accent : theme.border_strong;
        auto count = [&](Color c) {
            return std::ranges::count_if(solids(all, c), [&](const Quad& q) { return q.rect == bar; });
        };
        EXPECT_EQ(count(fill), 1) << on;
        // Each cap fills the whole bar inside its 3 px window, so both cap quads carry the bar's
        // own rectangle.
        EXPECT_EQ(count(cap), 2) << on;
    }
}

TEST_F(Ruler, PlayheadLineOnlyWhenActive) {
    auto line = [&](const std::vector<Quad>& all, Color c) {
        // The line runs the full 300 px: the ruler's height plus the track area's.
        return std::ranges::count_if(solids(all, c), [](const Quad& q) { return q.rect == Rect{176, 0, 1, 300}; });
    };
    auto cap = [&](const std::vector<Quad>& all, Color c) {
        return std::ranges::count_if(solids(all, c), [](const Quad& q) {
            // The cap's widest row, 9 px centred on 176, and its 1 px tip four rows down.
            return q.rect == Rect{172, 0, 9, 1} || q.rect == Rect{176, 4, 1, 1};
        });
    };
    std::vector<Quad> stopped = draw();
    EXPECT_EQ(line(stopped, theme.text_tertiary), 0);
    EXPECT_EQ(cap(stopped, theme.text_tertiary), 2);
    fixture.base.playback.playing = true;
    std::vector<Quad> playing = draw();
    EXPECT_EQ(line(playing, theme.accent), 1);
    EXPECT_EQ(cap(playing, theme.accent), 2);
    // Scrolled out of view: nothing.
    view.scroll_x = 100;
    // At scroll 100 the playhead's x is 76, left of the track area, so even the cap is skipped.
    EXPECT_EQ(cap(draw(), theme.accent), 0);
}

}  // namespace
}  // namespace morvalet::arrangement
