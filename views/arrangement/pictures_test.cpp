#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "base/temporary_folder_for_tests.hpp"
#include "model/project.hpp"
#include "render/testing/image.hpp"
#include "views/arrangement/view.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/view_model.hpp"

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
        std::vector<studio::Peak> peaks;
        for (int i = 0; i < 600; ++i) {
            float level = 0.9f * std::fabs(std::sin(static_cast<float>(i) * 0.05f)) * (1 - static_cast<float>(i) / 700);
            peaks.push_back({-level, level * 0.8f});
        }
        fixture.lend_overview(recording(), overview, std::move(peaks));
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

// The vocal clip alone, beats 2 to 4 at 80 px per beat (x 336, 159 px
// wide, its body y 182 to 225), playing one second of a recording that dies
// away from full scale at its start to silence at its end.
struct ClipPixels : ::testing::Test {
    ViewModelFixture fixture;
    ArrangementView view;
    const render::Theme& theme = fixture.base.theme;
    static constexpr int left = 336, width = 159, body_top = 182, body_bottom = 225;

    void SetUp() override {
        view.pixels_per_beat = 80;
        studio::AudioOverview overview;
        overview.peaks_per_second = 100;
        overview.sample_rate = 48000;
        std::vector<studio::Peak> peaks;
        for (int i = 0; i < 100; ++i) {
            const float level = 1 - static_cast<float>(i) / 100;
            peaks.push_back({-level, level});
        }
        fixture.lend_overview(recording(), overview, std::move(peaks));
    }
    model::ClipRecord& clip() { return fixture.song.clips.at(take); }
    model::AudioReferenceRecord& audio() {
        return std::get<model::AudioReferenceRecord>(fixture.song.contents.at(take_audio).value);
    }
    Image picture() {
        TestFrame frame(800, 400);
        view.draw(fixture.model(), frame.painter, {0, 0, 800, 400});
        return frame.rasterize();
    }
    Color crimson() const { return theme.tracks[static_cast<std::size_t>(model::TrackColor::crimson)]; }
    Color body() const { return over(with_alpha(crimson(), 0.18f), theme.surface_window); }
    Color wave() const { return over(with_alpha(crimson(), 0.85f), body()); }
    static float distance(Rgba pixel, Color color) {
        const float c[] = {color.r, color.g, color.b};
        float sum = 0;
        for (int i = 0; i < 3; ++i) sum += std::fabs(static_cast<float>(pixel[i]) - c[i] * 255);
        return sum;
    }
    // Rows of column `c` of the clip nearer the waveform's colour than the
    // body's.
    int wave_rows(const Image& image, int c) const {
        int rows = 0;
        for (int y = body_top; y < body_bottom; ++y) {
            const Rgba pixel = image.at(static_cast<std::uint32_t>(left + c), static_cast<std::uint32_t>(y));
            if (distance(pixel, wave()) < distance(pixel, body())) ++rows;
        }
        return rows;
    }
    // Whether the fade's shading lies over the body's top pixel in column c.
    bool shaded_at_top(const Image& image, int c) const {
        const Rgba pixel = image.at(static_cast<std::uint32_t>(left + c), body_top);
        const Color shade = with_alpha(theme.surface_window, 0.55f);
        return distance(pixel, over(shade, body())) < distance(pixel, body()) &&
               distance(pixel, over(shade, body())) < distance(pixel, wave());
    }
};

TEST_F(ClipPixels, AReversedClipShowsTheRecordingsEndFirst) {
    // Columns between grid lines, where only the tint lies under the bars.
    const int early = 7, late = 147;
    const Image forward = picture();
    EXPECT_GT(wave_rows(forward, early), 30);  // loud: most of the 43 rows
    EXPECT_LT(wave_rows(forward, late), 6);    // nearly silent: a few rows at the centre
    audio().reversed = true;
    const Image reversed = picture();
    EXPECT_LT(wave_rows(reversed, early), 6);
    EXPECT_GT(wave_rows(reversed, late), 30);
    // Mirrored column for column: the clip is one pixel narrower than its
    // second of 160 px, so column c shows what column 159 − c showed.
    for (int c = 2; c < width - 2; c += 9)
        EXPECT_NEAR(wave_rows(reversed, c), wave_rows(forward, 160 - 1 - c), 2) << c;
}

TEST_F(ClipPixels, FadesShadeTheBodyFromItsEdgesOverTheWaveform) {
    clip().fade_in = rational::exact(1, 4);   // 20 px
    clip().fade_out = rational::exact(1, 2);  // 40 px
    audio().reversed = true;
    const Image image = picture();
    EXPECT_TRUE(shaded_at_top(image, 1));
    EXPECT_TRUE(shaded_at_top(image, 12));
    EXPECT_FALSE(shaded_at_top(image, 60)) << "past the fade in";
    EXPECT_FALSE(shaded_at_top(image, width - 45)) << "before the fade out";
    EXPECT_TRUE(shaded_at_top(image, width - 30));
    EXPECT_TRUE(shaded_at_top(image, width - 2));
    // The shading closes in: near the clip's end most of the loud bar is
    // under it, further in less.
    EXPECT_LT(wave_rows(image, width - 3), wave_rows(image, width - 37));
    const Image unfaded = [&] {
        clip().fade_in = clip().fade_out = {};
        return picture();
    }();
    // (Clear of the fade handles, which sit at the clip's ends now.)
    EXPECT_FALSE(shaded_at_top(unfaded, 8));
    EXPECT_FALSE(shaded_at_top(unfaded, width - 9));
    EXPECT_GT(wave_rows(unfaded, width - 3), 30);
}

}  // namespace
}  // namespace morvalet::arrangement
