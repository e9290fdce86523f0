#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/project.hpp"
#include "render/measure.hpp"
#include "views/arrangement/test_quads.hpp"
#include "views/arrangement/track_area.hpp"
#include "views/arrangement/view.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {
namespace {

using namespace views::testing;
using arrangement::testing::alpha;
using arrangement::testing::glyphs_within;
using arrangement::testing::Quad;
using arrangement::testing::quads_of;
using arrangement::testing::solids;
using render::Color;
using units::Rational;

Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

struct Drawing : ::testing::Test {
    ViewModelFixture fixture;
    ArrangementView view;
    const render::Theme& theme = fixture.base.theme;
    const Rect rect{0, 0, 800, 400};

    std::vector<Quad> draw() {
        TestFrame frame(800, 400);
        view.draw(fixture.model(), frame.painter, rect);
        return quads_of(frame.instances);
    }
    Color blue() const { return theme.tracks[static_cast<std::size_t>(model::TrackColor::blue)]; }
    Color crimson() const { return theme.tracks[static_cast<std::size_t>(model::TrackColor::crimson)]; }
    // The name strips of a track colour at full strength, by x.
    std::vector<Quad> strips(Color color) {
        std::vector<Quad> out;
        for (const Quad& q : solids(draw(), color))
            if (q.rect.height == 16) out.push_back(q);
        return out;
    }
};

TEST_F(Drawing, WithoutTracksThereIsNoGrid) {
    model::ProjectRecord& song = fixture.song;
    song.clips.clear();
    std::erase_if(song.tracks, [&](const auto& entry) { return entry.first != song.master; });
    // Nothing at all is drawn inside the track area: no grid line, no row.
    for (const Quad& q : draw())
        if (q.rect.x >= 176 && q.rect.y >= 36 && q.rect != rect)
            ADD_FAILURE() << q.rect.x << ", " << q.rect.y << " " << q.rect.width << " × " << q.rect.height;
}

TEST_F(Drawing, GridLineStrengthsFollowBarsAndEveryFourthBar) {
    std::vector<Quad> all = draw();
    auto line_at = [&](float x) -> std::optional<Color> {
        for (const Quad& q : all)
            if (q.rect.x == x && q.rect.width == 1 && q.rect.y == 36 && q.rect.height == 5 * 64) return q.color;
        return std::nullopt;
    };
    const Color line = theme.border_subtle;
    EXPECT_EQ(line_at(176), line);                     // bar 1
    EXPECT_EQ(line_at(176 + 22), alpha(line, 0.18f));  // a beat
    EXPECT_EQ(line_at(176 + 88), alpha(line, 0.4f));   // bar 2
    EXPECT_EQ(line_at(176 + 4 * 88), line);            // bar 5
    EXPECT_EQ(line_at(176 + 5 * 88), alpha(line, 0.4f));
    // Scrolled by 7.5 beats, bar 3 starts half a beat in and bar 5 two bars on.
    view.scroll_x = 165;
    all = draw();
    EXPECT_EQ(line_at(176 + 11), alpha(line, 0.4f));
    EXPECT_EQ(line_at(176 + 11 + 2 * 88), line);
}

TEST_F(Drawing, NarrowClipsKeepAtLeastOnePixel) {
    struct Case {
        Rational length;
        float width;
    };
    for (const Case c : {Case{beats(1, 44), 1}, Case{beats(3, 22), 2}, Case{beats(4), 87}}) {
        ASSERT_TRUE(model::clip_set_length(fixture.song.clips.at(chords), c.length));
        std::vector<Quad> found = strips(blue());
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].rect, (Rect{176, 38, c.width, 16}));
    }
}

TEST_F(Drawing, MutedTracksFadeTheirClips) {
    fixture.song.tracks.at(keys).mixer.muted = true;
    std::vector<Quad> all = draw();
    const Rect box{176, 38, 87, 59};
    auto has = [&](Rect r, Color c) {
        return std::ranges::any_of(solids(all, c), [&](const Quad& q) { return q.rect == r; });
    };
    EXPECT_TRUE(has({176, 38, 87, 16}, alpha(blue(), 0.45f)));
    EXPECT_TRUE(has(box, alpha(blue(), 0.45f * 0.18f)));
    EXPECT_FALSE(has(box, alpha(blue(), 0.18f)));
    // The unmuted vocal clip keeps its full strip.
    EXPECT_TRUE(has({220, 166, 43, 16}, crimson()));
}

TEST_F(Drawing, SelectedClipsAreOutlinedInTheTextColour) {
    auto outline_tops = [&](Color c) {
        std::size_t n = 0;
        for (const Quad& q : solids(draw(), c))
            if (q.rect.height == 1 && q.rect.y == 37) ++n;  // the top edge above the keys clip
        return n;
    };
    EXPECT_EQ(outline_tops(theme.text_primary), 0u);
    fixture.base.selection.clips = {chords};
    EXPECT_EQ(outline_tops(theme.text_primary), 1u);
    fixture.base.selection.tracks = {drums};
    std::vector<Quad> tint = solids(draw(), alpha(theme.surface_panel, 0.4f));
    ASSERT_EQ(tint.size(), 1u);
    EXPECT_EQ(tint[0].rect, (Rect{176, 100, 624, 64}));
}

TEST_F(Drawing, TempoTexts) {
    const std::pair<double, const char*> cases[] = {
        {128.04, "128"}, {97.5, "97.5"}, {100, "100"}, {120.0, "120"}, {99.96, "100"}, {60.25, "60.2"}};
    for (auto [tempo, text] : cases) EXPECT_EQ(tempo_text(tempo), text) << tempo;

    studio::AudioOverview overview;
    overview.tempo = 128.04;
    overview.name = "Vocal take";
    fixture.overviews[recording()] = overview;
    const model::ClipRecord& clip = fixture.song.clips.at(take);
    EXPECT_EQ(clip_detail(fixture.model(), clip), "128 BPM \u00B7 Vocal take");
    // The content's own tempo comes before the overview's.
    std::get<model::AudioReferenceRecord>(fixture.song.contents.at(take_audio).value).tempo = 97.5;
    EXPECT_EQ(clip_detail(fixture.model(), clip), "97.5 BPM \u00B7 Vocal take");
    // A recording named as the clip is still named in the detail.
    fixture.overviews[recording()].name = clip.name;
    EXPECT_EQ(clip_detail(fixture.model(), clip), "97.5 BPM \u00B7 " + clip.name);
    fixture.overviews.clear();
    EXPECT_EQ(clip_detail(fixture.model(), clip), "97.5 BPM");
    EXPECT_EQ(clip_detail(fixture.model(), fixture.song.clips.at(chords)), "");
}

TEST_F(Drawing, TheDetailIsDroppedWholeWhenItWouldCrowdTheName) {
    studio::AudioOverview overview;
    overview.tempo = 120;
    overview.name = "A recording with a long name";
    fixture.overviews[recording()] = overview;
    const std::string detail = clip_detail(fixture.model(), fixture.song.clips.at(take));
    TestFrame probe(10, 10);
    const float nw = render::text::measure(probe.painter, "Take 1", render::TextStyle::Ui, theme.text_caption).width;
    const float dw = render::text::measure(probe.painter, detail, render::TextStyle::Ui, theme.text_caption).width;
    const float needed = nw + 12 + dw + 8;
    const Color faded = alpha(theme.surface_window, 0.7f);
    // The two-beat clip is 2·ppb − 1 px wide.
    for (auto [extra, shown] : {std::pair{-0.5f, false}, std::pair{0.5f, true}}) {
        view.pixels_per_beat = (needed + extra + 1) / 2;
        std::vector<Quad> all = draw();
        const float cx = 176 + 2 * view.pixels_per_beat;
        EXPECT_EQ(glyphs_within(all, faded, {cx, 166, needed + 2, 16}) > 0, shown) << extra;
        EXPECT_GT(glyphs_within(all, theme.surface_window, {cx, 166, needed + 2, 16}), 0u);  // the name always
    }
}

TEST_F(Drawing, LanesMapTheirRangeInsideSixPixelMargins) {
    model::AutomationTarget volume{keys, model::ParameterName::builtin("volume")};
    fixture.song.automation[volume] = {{id(100), {id(100), beats(1), -60}},
                                       {id(101), {id(101), beats(2), 12}},
                                       {id(102), {id(102), beats(3), 40}},
                                       {id(103), {id(103), beats(4), -24}}};
    view.point_drag = PointDrag{volume, id(103), {}};
    std::vector<Quad> all = draw();
    // The lane lies under the keys track's 64 px: y 100 to 144.
    std::vector<Quad> fill = solids(all, alpha(theme.surface_panel, 0.55f));
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0].rect, (Rect{176, 100, 624, 44}));
    std::vector<Quad> points;
    for (const Quad& q : solids(all, theme.surface_window))
        if (q.rect.width <= 8 && q.rect.y >= 100 && q.rect.bottom() <= 144) points.push_back(q);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].rect, (Rect{176 + 22 - 3, 138 - 3, 6, 6}));      // the minimum 6 px above the bottom
    EXPECT_EQ(points[1].rect, (Rect{176 + 44 - 3, 106 - 3, 6, 6}));      // the maximum 6 px below the top
    EXPECT_EQ(points[2].rect, (Rect{176 + 66 - 3, 106 - 3, 6, 6}));      // beyond it: at the edge
    EXPECT_EQ(points[3].rect, (Rect{176 + 88 - 4, 122 - 4, 8, 8}));      // the dragged one is larger
    // One curve column per pixel of the lane, joined to the one before.
    std::vector<Quad> curve;
    for (const Quad& q : solids(all, theme.accent))
        if (q.rect.width == 1) curve.push_back(q);
    ASSERT_EQ(curve.size(), 624u);
    EXPECT_FLOAT_EQ(curve[0].rect.y, 138 - 0.75f);  // before the first point: its value
    const Quad& climb = curve[22 + 11];            // halfway from −60 to 12
    EXPECT_FLOAT_EQ(climb.rect.y, 122 - 0.75f);     // the higher end, −24 dB
    EXPECT_NEAR(climb.rect.height, 32.0f / 22 + 1.5f, 0.05);  // positions on the 1/960 grid
}

TEST_F(Drawing, AMarqueeIsTheSameBoxWhicheverWayItWasDragged) {
    view.drag = MarqueeDrag{{300, 200}, {420, 120}, {}};
    std::vector<Quad> up_left = draw();
    view.drag = MarqueeDrag{{420, 120}, {300, 200}, {}};
    std::vector<Quad> down_right = draw();
    std::vector<Quad> box = solids(up_left, alpha(theme.text_primary, 0.05f));
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].rect, (Rect{300, 120, 120, 80}));
    ASSERT_EQ(up_left.size(), down_right.size());
    for (std::size_t i = 0; i < up_left.size(); ++i) {
        EXPECT_EQ(up_left[i].rect, down_right[i].rect) << i;
        EXPECT_EQ(up_left[i].color, down_right[i].color) << i;
    }
    std::vector<Quad> edges = solids(up_left, alpha(theme.text_secondary, 0.6f));
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_EQ(edges[1].rect, (Rect{300, 199, 120, 1}));
    EXPECT_EQ(edges[3].rect, (Rect{419, 120, 1, 80}));
}

TEST_F(Drawing, TheTakeBeingRecordedGrowsWithThePlayhead) {
    fixture.base.recording_take = studio::RecordingTake{vocal, beats(5), {}, 100, 0};
    fixture.base.playback.position = 5;  // nothing recorded yet
    EXPECT_TRUE(solids(draw(), alpha(crimson(), 0.18f)).size() == 1u);  // the vocal clip's tint only
    fixture.base.playback.position = 7;
    std::vector<Quad> all = draw();
    const Rect box{176 + 110, 166, 43, 59};
    std::vector<Quad> tint = solids(all, alpha(crimson(), 0.18f));
    ASSERT_EQ(tint.size(), 2u);
    EXPECT_EQ(tint[1].rect, box);
    EXPECT_TRUE(std::ranges::any_of(solids(all, crimson()),
                                    [&](const Quad& q) { return q.rect == Rect{box.x, box.y, box.width, 16}; }));
    EXPECT_GT(glyphs_within(all, theme.surface_window, {box.x, box.y, box.width, 16}), 0u);  // "Recording"
    // No peaks yet: no waveform bars below the strip.
    for (const Quad& q : solids(all, crimson())) EXPECT_LT(q.rect.y, box.y + 16) << q.rect.x;
}

TEST_F(Drawing, TheTakesPeaksFillItsBodyFromItsStart) {
    // Half a second of peaks at half scale; two beats (one second, 44 px)
    // recorded so far.
    const std::vector<studio::Peak> peaks(50, studio::Peak{-0.5f, 0.5f});
    fixture.base.recording_take = studio::RecordingTake{vocal, beats(5), peaks, 100, 0};
    fixture.base.playback.position = 7;
    const float body_top = 166 + 16, amp = 43.0f / 2 * 0.92f;
    auto bars = [&] {
        std::vector<Quad> below;
        for (const Quad& q : solids(draw(), crimson()))
            if (q.rect.y >= body_top) below.push_back(q);
        return below;
    };
    std::vector<Quad> shown = bars();
    ASSERT_EQ(shown.size(), 22u);  // 44 px a second
    EXPECT_EQ(shown.front().rect.x, 176 + 110);
    EXPECT_NEAR(shown.front().rect.height, amp, 1e-3);
    // The first quarter second of the peaks came before the take's start
    // (the devices' latency): the rest is drawn from the start on.
    fixture.base.recording_take->peaks_offset_seconds = 0.25;
    shown = bars();
    ASSERT_EQ(shown.size(), 11u);
    EXPECT_EQ(shown.front().rect.x, 176 + 110);
}

}  // namespace
}  // namespace morvalet::arrangement
