#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "application/studio/view_model.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "model/project.hpp"
#include "render/testing/image.hpp"
#include "views/arrangement/view.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"

namespace morvalet::arrangement {
namespace pictures_test {

using namespace views::testing;
using render::Color;
using render::testing::Image;
using render::testing::Rgba;

units::Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

// `color` laid over an opaque `under`.
Color over(Color color, Color under) {
    auto mix = [&](float c, float u) { return c * color.a + u * (1 - color.a); };
    return {mix(color.r, under.r), mix(color.g, under.g), mix(color.b, under.b), 1};
}

Color with_alpha(Color c, float a) {
    c.a = a;
    return c;
}

// Within a few steps of the colour laid over `under`.
bool looks_like(Rgba pixel, Color color, Color under) {
    const Color want = over(color, under);
    const float c[] = {want.r, want.g, want.b};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(static_cast<float>(pixel[i]) - c[i] * 255) > 4) return false;
    return true;
}

// Two tracks with four clips: two note clips on the keys, two audio clips
// of one recording on the vocal, the second reversed with fades.
struct Pictures : ::testing::Test {
    ViewModelFixture fixture;
    ArrangementView view;
    const render::Theme& theme = fixture.base.theme;

    void SetUp() override {
        model::ProjectRecord& song = fixture.song;
        for (ObjectId gone : {drums, band, bass}) song.tracks.erase(gone);
        song.clips.erase(beat);
        song.clips.emplace(id(33), *model::clip_new("Chords 2", id(33), keys, chord_notes, beats(9), beats(3)));
        model::ClipRecord second = *model::clip_new("Take 2", id(34), vocal, take_audio, beats(7), beats(5));
        second.fade_in = beats(1);
        second.fade_out = beats(3, 2);
        song.clips.emplace(second.id, second);
        model::AudioReferenceRecord reversed =
            std::get<model::AudioReferenceRecord>(song.contents.at(take_audio).value);
        reversed.reversed = true;
        reversed.gain = -6;
        song.contents.emplace(id(43), model::ContentRecord{reversed});
        song.clips.at(second.id).content = id(43);
        ASSERT_TRUE(model::clip_set_length(song.clips.at(take), beats(4)));

        studio::AudioOverview overview;
        overview.tempo = 120;
        overview.name = "Voice";
        overview.peaks_per_second = 100;
        overview.sample_rate = 48000;
        for (int i = 0; i < 600; ++i) {
            float level = 0.9f * std::fabs(std::sin(static_cast<float>(i) * 0.05f)) * (1 - static_cast<float>(i) / 700);
            overview.peaks.push_back({-level, level * 0.8f});
        }
        fixture.base.audio_overviews[recording()] = overview;
        fixture.base.selection.clips = {take};

        // The ruler and headers around them: a marker, a tempo change, the
        // loop, the playhead, an armed track and levels.
        song.markers.emplace(id(60), model::Marker{id(60), beats(8), "Chorus"});
        ASSERT_TRUE(tempo_map::add_change(song.tempo_map, {id(61), beats(12), 97.5}));
        tempo_map::rebuild(song.tempo_map);
        song.loop_range = {beats(4), beats(8)};
        song.tracks.at(keys).mixer.volume = -6;
        fixture.base.playback = {.position = 6, .playing = true, .recording = false, .armed_track = vocal};
        fixture.base.track_levels[keys] = {0.5f, 0.25f};
    }

    Image picture(float scale) {
        TestFrame frame(480, 180, scale);
        view.draw(fixture.model(), frame.painter, {0, 0, 480, 180});
        return frame.rasterize();
    }
};

TEST_F(Pictures, ArrangementAsSeen) {
    Image image = picture(1);
    const Color blue = theme.tracks[static_cast<std::size_t>(model::TrackColor::blue)];
    const Color crimson = theme.tracks[static_cast<std::size_t>(model::TrackColor::crimson)];
    // The keys clip's strip, its tinted body between notes, and the vocal
    // clip's waveform at its centre line.
    EXPECT_TRUE(looks_like(image.at(240, 46), blue, theme.surface_window));
    const Color body = over(with_alpha(crimson, 0.18f), theme.surface_window);
    EXPECT_TRUE(looks_like(image.at(230, 136), with_alpha(crimson, 0.85f), body));
    EXPECT_TRUE(looks_like(image.at(240, 36 + 64 + 60), with_alpha(crimson, 0.18f), theme.surface_window));
    // Right of the last clip the window shows.
    EXPECT_TRUE(looks_like(image.at(470, 120), theme.surface_window, theme.surface_window));
    // The selected clip's outline above its strip.
    EXPECT_TRUE(looks_like(image.at(240, 36 + 64 + 1), theme.text_primary, theme.surface_window));
    // The armed vocal track's button, and the keys' left meter filled to
    // −6 dB: 82 % of its 53 px from x 78.
    EXPECT_TRUE(looks_like(image.at(56, 128), theme.recording, theme.surface_panel));
    EXPECT_TRUE(looks_like(image.at(100, 69), blue, theme.surface_window));
    EXPECT_TRUE(looks_like(image.at(124, 69), theme.surface_window, theme.surface_window));

    base::testing::TemporaryFolder scratch;
    for (float scale : {1.0f, 2.0f}) {
        const std::string name = scale == 1 ? "arrangement-tracks-1.png" : "arrangement-tracks-2.png";
        auto differing = render::testing::check_reference(scale == 1 ? image : picture(2), MORVALET_TESTDATA, name,
                                                          scratch.path(), 2);
        ASSERT_TRUE(differing) << differing.error();
        EXPECT_EQ(*differing, 0) << name;
    }
}

}  // namespace
}  // namespace morvalet::arrangement
