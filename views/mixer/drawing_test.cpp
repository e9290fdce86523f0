#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "base/temporary_folder_for_tests.hpp"
#include "render/testing/image.hpp"
#include "views/mixer/view.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::mixer {
namespace drawing_test {

using namespace views::testing;
using render::Color;
using render::testing::Image;

using render::testing::looks_like;

// The small song in 800 × 300 (see the input tests): the Keys meters lie at
// x 47.5 and 51.5, 120 px high from y 152.
struct MixerPicture : ::testing::Test {
    ViewModelFixture fixture;
    MixerView view;
    const render::Theme& theme = fixture.base.theme;
    const Color blue = theme.tracks[static_cast<std::size_t>(model::TrackColor::blue)];

    Image picture(std::uint32_t width = 800, std::uint32_t height = 300) {
        TestFrame frame(width, height);
        view.draw(fixture.model(), frame.painter, {0, 0, static_cast<float>(width), static_cast<float>(height)});
        return frame.rasterize();
    }
};

TEST_F(MixerPicture, MetersRiseFallAndHoldTheirPeak) {
    const float minus_6 = std::pow(10.0f, -6.0f / 20);
    fixture.base.track_levels[keys] = {minus_6, minus_6};
    fixture.base.clock = 100;
    Image image = picture();
    // −6 dB is 54 of the meter's 66 dB: 98 px from the bottom at 272.
    EXPECT_TRUE(looks_like(image.at(49, 176), blue));
    EXPECT_TRUE(looks_like(image.at(49, 270), blue));
    EXPECT_TRUE(looks_like(image.at(49, 171), theme.surface_window));
    EXPECT_TRUE(view.animating(fixture.model(), 100));

    // Half a second of silence: the level falls 13 dB, the peak line stays.
    fixture.base.track_levels.clear();
    fixture.base.clock = 100.5;
    image = picture();
    EXPECT_FALSE(looks_like(image.at(49, 174), theme.surface_window));
    EXPECT_TRUE(looks_like(image.at(49, 180), theme.surface_window));
    EXPECT_TRUE(looks_like(image.at(49, 200), blue));

    // Two and a half seconds on the level is at the floor but the peak line,
    // held a second, is still falling: the frames go on.
    fixture.base.clock = 102.5;
    picture();
    EXPECT_EQ(view.strips.at(keys).left.level_db, morvalet::mixer::meter_floor_db);
    EXPECT_TRUE(view.animating(fixture.model(), 102.5));

    // Three seconds on everything is at the floor, and the frames may stop.
    fixture.base.clock = 103.5;
    picture();
    EXPECT_FALSE(view.animating(fixture.model(), 103.5));
}

TEST_F(MixerPicture, ButtonsShowTheTrackState) {
    fixture.song.tracks.at(drums).mixer.soloed = true;
    fixture.song.tracks.at(keys).mixer.muted = true;
    const Image image = picture();
    EXPECT_TRUE(looks_like(image.at(126, 102), theme.accent));          // Drums soloed
    EXPECT_TRUE(looks_like(image.at(50, 102), theme.surface_panel));    // Keys not soloed
    EXPECT_TRUE(looks_like(image.at(26, 102), theme.text_secondary));   // Keys muted
    EXPECT_TRUE(looks_like(image.at(102, 102), theme.surface_panel));   // Drums not muted
}

TEST_F(MixerPicture, SpectrumFromEightPixelsUp) {
    // The spectrum lies at x 476 … 648 from y 86 down to 6 px above the bottom.
    fixture.base.spectrum.assign(96, 0.0f);
    EXPECT_TRUE(looks_like(picture(800, 99).at(560, 90), theme.surface_panel));  // 7 px: not drawn
    EXPECT_FALSE(looks_like(picture(800, 100).at(560, 90), theme.surface_window));  // bars of 0 dB
    fixture.base.spectrum.clear();
    EXPECT_TRUE(looks_like(picture(800, 100).at(560, 90), theme.surface_window));
}

TEST_F(MixerPicture, StripsScrolledAwayKeepTheirMetersMoving) {
    // 200 px show Keys and Drums only; Bass lies at 304.
    fixture.base.track_levels[bass] = {0.5f, 0.5f};
    picture(200, 300);
    EXPECT_NEAR(view.strips.at(bass).left.level_db, -6.02f, 0.01f);
    EXPECT_TRUE(view.animating(fixture.model(), 100));
}

TEST_F(MixerPicture, StripsOfGoneTracksAreDropped) {
    picture();
    EXPECT_TRUE(view.strips.contains(vocal));
    fixture.song.tracks.erase(vocal);
    picture();
    EXPECT_FALSE(view.strips.contains(vocal));
    EXPECT_EQ(view.strips.size(), 5u);
}

TEST_F(MixerPicture, SilenceReadsAsAMissingMeasurement) {
    // What the meters give over silence, and under their floors, draws the
    // same panel as no measurement at all.
    const Image nothing = picture();
    struct Figures {
        std::optional<float> song, now, peak;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    const std::vector<Figures> silent{
        {-460.7f, -460.7f, -412.3f},
        {-infinity, -infinity, -infinity},
        {std::nanf(""), std::nanf(""), std::nanf("")},
        {-70.05f, -90.0f, -60.5f},
    };
    for (const Figures& figures : silent) {
        SCOPED_TRACE(testing::PrintToString(figures.now));
        fixture.base.loudness_song = figures.song;
        fixture.base.loudness_now = figures.now;
        fixture.base.true_peak = figures.peak;
        EXPECT_EQ(render::testing::largest_difference(picture(), nothing), 0);
    }
    // At the floors a figure is a measurement.
    for (const Figures& figures : std::vector<Figures>{{-70.0f, {}, {}}, {{}, -69.9f, {}}, {{}, {}, -60.0f}}) {
        fixture.base.loudness_song = figures.song;
        fixture.base.loudness_now = figures.now;
        fixture.base.true_peak = figures.peak;
        EXPECT_GT(render::testing::largest_difference(picture(), nothing), 0);
    }
}

TEST_F(MixerPicture, FourStripsAndTheMeterPanelAsSeen) {
    // Keys, Drums and Vocal with the master.
    fixture.song.tracks.erase(bass);
    fixture.song.tracks.erase(band);
    fixture.song.devices.erase(bass_synth);
    fixture.song.tracks.at(keys).mixer = {-6, -0.25f, false, false};
    fixture.song.tracks.at(drums).mixer = {0, 0, false, true};
    fixture.song.tracks.at(vocal).mixer = {-60, 0.5f, true, false};
    fixture.base.selection.tracks = {drums};
    fixture.base.track_levels = {{keys, {0.3f, 0.25f}}, {drums, {0.9f, 0.8f}}};
    fixture.base.master_levels = {0.95f, 0.9f};
    fixture.base.mono = true;
    fixture.base.loudness_song = -14.2f;
    fixture.base.true_peak = -0.4f;
    fixture.base.overs = 3;
    for (int band_index = 0; band_index < 96; ++band_index)
        fixture.base.spectrum.push_back(-20.0f - 0.5f * static_cast<float>(band_index));
    const Image image = picture(560, 300);
    base::testing::TemporaryFolder scratch;
    auto differing = render::testing::check_reference(image, MORVALET_TESTDATA, "mixer.png", scratch.path(), 2);
    ASSERT_TRUE(differing) << differing.error();
    EXPECT_EQ(*differing, 0);
}

}  // namespace drawing_test
}  // namespace morvalet::mixer
