/*
 * Tests the header column by drawing an 800 × 600 arrangement of the fixture song and checking the
 * recorded quads. They cover which icons, stripes and meter bars appear in each row, how meters
 * narrow with nesting depth and fill by level, and how volume text reads. They also check that a
 * dragged volume draws like a stored one, how the arm dot pulses, and where hover fills land. Each
 * test changes the fixture's song or base state, or the view's fields, before calling draw, so
 * each draw reflects the state set just above it. The tests treat quads left of x 176 as the
 * header column and rows as starting at y 36.
 */
#include "views/arrangement/headers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/project.hpp"
#include "views/arrangement/test_quads.hpp"
#include "views/arrangement/view.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {
namespace {

using namespace views::testing;
using arrangement::testing::alpha;
using arrangement::testing::Quad;
using arrangement::testing::quads_of;
using arrangement::testing::solids;
using render::Color;

// Each test gets a fresh fixture song and a default ArrangementView; theme refers into the
// fixture, so expected colours come from the same theme the view model carries.
struct Headers : ::testing::Test {
    ViewModelFixture fixture;
    ArrangementView view;
    const render::Theme& theme = fixture.base.theme;

    // Each call records a new frame at the origin and flattens its instances into quads, so the
    // result reflects the view and song as they are at that call.
    std::vector<Quad> draw() {
        TestFrame frame(800, 600);
        view.draw(fixture.model(), frame.painter, {0, 0, 800, 600});
        return quads_of(frame.instances);
    }
    // Counts icon quads left of x 176 whose top edge lies in [top, bottom); a row's buttons show
    // up as icons here, so zero means the button line was not drawn.
    std::size_t icons_between(const std::vector<Quad>& all, float top, float bottom) {
        return static_cast<std::size_t>(std::ranges::count_if(all, [&](const Quad& q) {
            return q.kind == render::InstanceKind::Icon && q.rect.x < 176 && q.rect.y >= top && q.rect.y < bottom;
        }));
    }
    // The empty meter bars (window colour, 3 px high) in the header column.
    std::vector<Quad> meters(const std::vector<Quad>& all) {
        std::vector<Quad> out;
        for (const Quad& q : solids(all, theme.surface_window))
            if (q.rect.height == 3 && q.rect.x < 176) out.push_back(q);
        return out;
    }
    // Looks up the blue entry of the theme's track palette by the enum's position; keys' stripe
    // and meter fill are expected in this colour below.
    Color blue() const { return theme.tracks[static_cast<std::size_t>(model::TrackColor::blue)]; }
};

TEST_F(Headers, ALowRowShowsNameAndStripeOnlyUntilALaneMakesRoom) {
    // At 40 px the keys row spans y 36 to 76: no icons there, only the 2 × 12 stripe 6 px below
    // the row top, and no meter above y 76.
    view.track_heights[keys] = 40;
    std::vector<Quad> low = draw();
    EXPECT_EQ(icons_between(low, 36, 76), 0u);
    EXPECT_TRUE(std::ranges::any_of(solids(low, blue()), [](const Quad& q) { return q.rect == Rect{6, 42, 2, 12}; }));
    EXPECT_TRUE(std::ranges::none_of(meters(low), [](const Quad& q) { return q.rect.y < 76; }));

    // One automation point on keys' volume gives the track a 44 px lane, so the button line now
    // fits and three icons appear between 36 and 120.
    model::AutomationTarget volume{keys, model::ParameterName::builtin("volume")};
    fixture.song.automation[volume] = {{id(100), {id(100), rational::exact(1, 1), 0}}};
    std::vector<Quad> tall = draw();  // 40 + 44: the second line reaches beside the lane
    EXPECT_EQ(icons_between(tall, 36, 120), 3u);
    // The first meter sits 32 px below the row top at x 78, and it is 53 px wide for a depth-0
    // track.
    EXPECT_EQ(meters(tall)[0].rect, (Rect{78, 36 + 32, 53, 3}));
}

TEST_F(Headers, MetersNarrowWithDepthAndFillByLevel) {
    // A chain of tracks under the bass puts the last one at depth 5.
    model::ObjectId parent = bass;
    // Each new track, ids 70 to 73, takes the previous one as parent, so the chain deepens by one
    // per step below the bass.
    for (std::uint64_t n = 70; n < 74; ++n) {
        fixture.song.tracks.emplace(id(n), model::TrackRecord{id(n), parent, model::OrderKey::middle(), "Deep",
                                                              model::TrackColor::olive, {}});
        parent = id(n);
    }
    // The two values feed keys' two meter bars; the silent second one draws no fill, so exactly
    // one blue 3 px bar is expected.
    fixture.base.track_levels[keys] = {0.5f, 0.0f};
    std::vector<Quad> all = draw();
    std::vector<Quad> bars = meters(all);
    // Keys, drums, vocal, band at depth 0 (53 px); bass at 1 (41); then 2
    // (29), 3 (17); at 4 the 5 px left are too few, and at 5 nothing is left.
    std::vector<float> widths;
    // Tracks have two meter bars each, so taking every second bar yields one width per track.
    for (std::size_t i = 0; i < bars.size(); i += 2) widths.push_back(bars[i].rect.width);
    EXPECT_EQ(widths, (std::vector<float>{53, 53, 53, 53, 41, 29, 17}));
    // −6 dB fills (−6 + 60) / 66 of the meter; silence fills nothing.
    std::vector<Quad> fills;
    for (const Quad& q : solids(all, blue()))
        if (q.rect.height == 3) fills.push_back(q);
    ASSERT_EQ(fills.size(), 1u);
    // 0.5 linear is about −6.02 dB, so the fill is (−6.02 + 60) / 66 × 53 ≈ 43.35 px.
    EXPECT_NEAR(fills[0].rect.width, (20 * std::log10(0.5f) + 60) / 66 * 53, 1e-3);
    // Zero, NaN and 1e-20 (about −400 dB) all give an empty meter; 10 is +20 dB, above the +6 dB
    // top, and gives a full one.
    EXPECT_EQ(meter_fraction(0), 0);
    EXPECT_EQ(meter_fraction(NAN), 0);
    EXPECT_EQ(meter_fraction(1e-20f), 0);
    EXPECT_EQ(meter_fraction(10), 1);
}

TEST_F(Headers, VolumeTexts) {
    // −60 and below, −∞ and NaN all read as minus infinity; other values keep one decimal, and
    // positive values get no plus sign.
    const std::pair<float, const char*> cases[] = {
        {-60, "-\u221E"}, {-75, "-\u221E"}, {-INFINITY, "-\u221E"}, {NAN, "-\u221E"},
        {-6, "-6.0"},     {0, "0.0"},       {3.5, "3.5"},          {12, "12.0"},
    };
    for (auto [volume, text] : cases) EXPECT_EQ(volume_text(volume), text) << volume;
}

TEST_F(Headers, ADraggedVolumeShowsInPlaceOfTheTracks) {
    widgets::ValueControl control;
    control.value = -12.5;
    // A VolumeDrag holding −12.5 must draw the same rectangles as a stored mixer volume of −12.5,
    // so the header shows the drag's value in place of the song's.
    view.drag = VolumeDrag{control, keys};
    std::vector<Quad> dragged = draw();
    // Clearing the drag before setting the stored volume makes the second draw depend on the song
    // alone.
    view.drag.reset();
    fixture.song.tracks.at(keys).mixer.volume = -12.5f;
    std::vector<Quad> stored = draw();
    ASSERT_EQ(dragged.size(), stored.size());
    for (std::size_t i = 0; i < dragged.size(); ++i) EXPECT_EQ(dragged[i].rect, stored[i].rect) << i;
}

TEST_F(Headers, TheArmDotPulsesWhileRecordingUnlessAnimationsAreOff) {
    fixture.base.playback.armed_track = vocal;
    fixture.base.clock = 0.5;  // the pulse is at 0.75 here
    // Vocal is the third depth-0 row, so its top is 36 + 128; the buttons sit 26 px lower, the arm
    // is 40 px right of x 14, and the 9 px dot is inset 4.5 px in the 18 px button.
    const Rect dot{14 + 40 + 4.5f, 36 + 128 + 26 + 4.5f, 9, 9};
    auto dot_alpha = [&]() -> float {
        for (const Quad& q : draw())
            if (q.rect == dot && q.color.r == theme.surface_window.r) return q.color.a;
        return -1;
    };
    // Armed but not recording, the dot is fully opaque.
    EXPECT_EQ(dot_alpha(), 1);
    fixture.base.playback.recording = true;
    EXPECT_FLOAT_EQ(dot_alpha(), 0.75f);
    fixture.base.settings.animations = studio::Animations::Reduced;
    // Reduced animations still pulse; only Off holds the alpha at 1.
    EXPECT_FLOAT_EQ(dot_alpha(), 0.75f);
    fixture.base.settings.animations = studio::Animations::Off;
    EXPECT_EQ(dot_alpha(), 1);
    std::vector<Quad> all = draw();
    // With animations off, the armed button's recording-coloured fill still shows at its full 18 ×
    // 18 rect.
    EXPECT_TRUE(std::ranges::any_of(solids(all, theme.recording),
                                    [](const Quad& q) { return q.rect == Rect{54, 190, 18, 18}; }));
}

TEST_F(Headers, HoverFillsTheButtonUnderThePointer) {
    view.hover_point = Point{14 + 5, 36 + 26 + 5};  // keys' mute button
    std::vector<Quad> all = draw();
    std::vector<Quad> hover = solids(all, theme.surface_hover);
    // Only the button under the pointer gets the hover fill: keys' mute, 18 × 18 at row top + 26.
    ASSERT_EQ(hover.size(), 1u);
    EXPECT_EQ(hover[0].rect, (Rect{14, 62, 18, 18}));
    view.hover_point = Point{176 - 31 + 2, 8};  // the add-track button
    hover = solids(draw(), theme.surface_hover);
    ASSERT_EQ(hover.size(), 1u);
    // The add-track button is 26 × 24, starting 31 px left of x 176 and 6 px below the view's top.
    EXPECT_EQ(hover[0].rect, (Rect{145, 6, 26, 24}));
}

}  // namespace
}  // namespace morvalet::arrangement
