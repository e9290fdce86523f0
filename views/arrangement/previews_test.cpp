#include "views/arrangement/previews.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "model/project.hpp"
#include "views/arrangement/test_quads.hpp"
#include "views/arrangement/view.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {
namespace previews_test {

using namespace views::testing;
using arrangement::testing::alpha;
using arrangement::testing::Quad;
using arrangement::testing::quads_of;
using arrangement::testing::solids;
using render::Color;
using units::Rational;

Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

TEST(ColumnReduction, AgreesWithAPlainLoopOverEveryRun) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> level(-1, 1);
    std::vector<Peak> peaks(1000);
    for (Peak& p : peaks) {
        float a = level(random), b = level(random);
        p = {std::min(a, b), std::max(a, b)};
    }
    for (std::size_t start = 0; start <= peaks.size(); start += 3)
        for (std::size_t end = start; end <= peaks.size(); ++end) {
            float lo = 0, hi = 0;
            for (std::size_t i = start; i < end; ++i) {
                lo = std::min(lo, peaks[i].low);
                hi = std::max(hi, peaks[i].high);
            }
            Peak got = reduce_column(peaks, start, end);
            ASSERT_EQ(got.low, lo) << start << " " << end;
            ASSERT_EQ(got.high, hi) << start << " " << end;
        }
}

TEST(ColumnReduction, ColumnRuns) {
    using Run = std::optional<std::pair<std::size_t, std::size_t>>;
    EXPECT_EQ(column_peaks(0, 0.5, 100, 100), (Run{{0, 50}}));
    EXPECT_EQ(column_peaks(0.101, 0.102, 100, 100), (Run{{10, 11}}));  // at least one pair
    EXPECT_EQ(column_peaks(0.9, 5, 100, 100), (Run{{90, 100}}));       // cut at the end
    EXPECT_EQ(column_peaks(1.0, 1.1, 100, 100), std::nullopt);        // past the end
    EXPECT_EQ(column_peaks(-0.01, 0.1, 100, 100), std::nullopt);
    EXPECT_EQ(column_peaks(NAN, 0.1, 100, 100), std::nullopt);
    EXPECT_EQ(column_peaks(0, INFINITY, 100, 100), std::nullopt);
}

// The vocal clip, beats 2 to 4 at 22 px per beat: the box is x 220, 43 px
// wide; the body starts at y 182 and is 43 px high.
struct Previews : ::testing::Test {
    ViewModelFixture fixture;
    ArrangementView view;
    const render::Theme& theme = fixture.base.theme;
    static constexpr float body_top = 182, body_height = 43;

    model::ClipRecord& clip() { return fixture.song.clips.at(take); }
    model::AudioReferenceRecord& audio() {
        return std::get<model::AudioReferenceRecord>(fixture.song.contents.at(take_audio).value);
    }
    std::vector<Quad> draw() {
        TestFrame frame(800, 400);
        view.draw(fixture.model(), frame.painter, {0, 0, 800, 400});
        return quads_of(frame.instances);
    }
    Color crimson() const { return theme.tracks[static_cast<std::size_t>(model::TrackColor::crimson)]; }
    std::vector<Quad> bars() { return solids(draw(), alpha(crimson(), 0.85f)); }
    // Peak i rises with time: (0, min(i × step, 1)), at 100 per second.
    void overview(std::size_t count, float step) {
        studio::AudioOverview o;
        o.peaks_per_second = 100;
        o.sample_rate = 48000;
        std::vector<studio::Peak> peaks;
        for (std::size_t i = 0; i < count; ++i) peaks.push_back({0, std::min(static_cast<float>(i) * step, 1.0f)});
        fixture.lend_overview(recording(), o, std::move(peaks));
    }
    static float amp() { return body_height / 2 * 0.92f; }
};

TEST_F(Previews, WithoutAnOverviewOnlyFadesGainAndHandles) {
    clip().fade_in = beats(1, 2);
    clip().fade_out = beats(1, 4);
    std::vector<Quad> all = draw();
    EXPECT_TRUE(solids(all, alpha(crimson(), 0.85f)).empty());
    // Columns 0 to 10 of the 11 px fade in, 0 to 4 of the 5.5 px fade out (its
    // sixth column has no height left).
    EXPECT_EQ(solids(all, alpha(theme.surface_window, 0.55f)).size(), 2u * (11 + 5));
    std::vector<Quad> gain = solids(all, alpha(theme.text_primary, 0.5f));
    ASSERT_EQ(gain.size(), 1u);
    EXPECT_EQ(gain[0].rect, (Rect{222, 197, 39, 1}));
    std::vector<Quad> handles = solids(all, alpha(theme.text_primary, 0.8f));
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_EQ(handles[0].rect, (Rect{231 - 3.5f, body_top - 3.5f, 7, 7}));
    EXPECT_EQ(handles[1].rect, (Rect{263 - 5.5f - 3.5f, body_top - 3.5f, 7, 7}));
}

TEST_F(Previews, AReversedClipStartsWithTheRecordingsEnd) {
    overview(1000, 0.001f);  // ten seconds, loudest at the end
    std::vector<Quad> forward = bars();
    ASSERT_EQ(forward.size(), 43u);
    EXPECT_EQ(forward.front().rect.height, 1);  // the quiet start: at least a pixel
    audio().reversed = true;
    std::vector<Quad> reversed = bars();
    ASSERT_EQ(reversed.size(), 43u);
    EXPECT_EQ(reversed.front().rect.x, 220);
    EXPECT_NEAR(reversed.front().rect.height, 0.999f * amp(), 1e-3);
    EXPECT_LT(reversed.back().rect.height, reversed.front().rect.height);
}

TEST_F(Previews, FollowingTheSongTempoUsesTheRecordedTempo) {
    fixture.song.tempo_map = tempo_map::from_tempo(60);
    overview(1000, 0.01f);
    audio().tempo = 120;
    // Column 21 ends one beat into the clip: 1 s of the recording at its own
    // speed in a 60 BPM song, half a second when it follows at 120 BPM.
    std::vector<Quad> own = bars();
    ASSERT_EQ(own.size(), 43u);
    EXPECT_NEAR(own[21].rect.height, 0.99f * amp(), 1e-3);
    audio().following = model::AudioFollowing::keeping_pitch;
    std::vector<Quad> following = bars();
    ASSERT_EQ(following.size(), 43u);
    EXPECT_NEAR(following[21].rect.height, 0.49f * amp(), 1e-3);
    // Following without a known tempo plays as recorded.
    audio().tempo.reset();
    EXPECT_NEAR(bars()[21].rect.height, 0.99f * amp(), 1e-3);
}

TEST_F(Previews, AScrolledClipDrawsTheColumnsInView) {
    overview(100'000, 1e-5f);
    ASSERT_TRUE(model::clip_set_length(clip(), beats(100)));  // 2,200 px
    view.scroll_x = 1000;
    std::vector<Quad> shown = bars();
    ASSERT_EQ(shown.size(), 624u);  // the track area's width
    EXPECT_EQ(shown.front().rect.x, 176);
}

TEST_F(Previews, GainLineSpansMinus24ToPlus12) {
    const std::pair<float, float> cases[] = {
        {0, body_top + body_height - 2 - 2.0f / 3 * (body_height - 4)},
        {12, body_top + 2},
        {30, body_top + 2},
        {-24, body_top + body_height - 2},
        {-30, body_top + body_height - 2},
    };
    for (auto [gain, y] : cases) {
        audio().gain = gain;
        std::vector<Quad> line = solids(draw(), alpha(theme.text_primary, 0.5f));
        ASSERT_EQ(line.size(), 1u) << gain;
        EXPECT_FLOAT_EQ(line[0].rect.y, y) << gain;
    }
}

TEST_F(Previews, AFadeLongerThanTheClipCoversOnlyTheClip) {
    clip().fade_in = beats(10);
    std::vector<Quad> shade = solids(draw(), alpha(theme.surface_window, 0.55f));
    ASSERT_EQ(shade.size(), 2u * 43);
    for (const Quad& q : shade) {
        EXPECT_GE(q.rect.x, 220);
        EXPECT_LT(q.rect.x, 263);
    }
    // Nearly the whole body at the clip's start, from both edges.
    EXPECT_NEAR(shade[0].rect.height, body_height / 2, 0.5);
    EXPECT_EQ(shade[0].rect.y, body_top);
    EXPECT_NEAR(shade[1].rect.bottom(), body_top + body_height, 1e-4);
    std::vector<Quad> handles = solids(draw(), alpha(theme.text_primary, 0.8f));
    EXPECT_EQ(handles[0].rect.x, 263 - 3.5f);  // the handle stops at the clip's end
}

struct NotePreview : Previews {
    // The chords clip: beats 0 to 4 on the first row, 87 px wide; its body
    // from y 54, 43 px high.
    std::vector<Quad> notes() {
        std::vector<Quad> out;
        for (const Quad& q : draw())
            if (q.rect.height == 2 && q.rect.y >= 54 && q.rect.y < 97 && q.color.r == blue().r && q.color.g == blue().g)
                out.push_back(q);
        return out;
    }
    Color blue() const { return theme.tracks[static_cast<std::size_t>(model::TrackColor::blue)]; }
    model::NoteMap& content() { return std::get<model::NoteMap>(fixture.song.contents.at(chord_notes).value); }
};

TEST_F(NotePreview, PitchesAreCentredAndScaledToTheBody) {
    content().at(note_e4).pitch = 6000;
    std::vector<Quad> same = notes();
    ASSERT_EQ(same.size(), 2u);
    EXPECT_EQ(same[0].rect.y, 54 + 3 + 0.5f * 36);
    EXPECT_EQ(same[1].rect.y, same[0].rect.y);
    EXPECT_EQ(same[0].rect, (Rect{176, 75, 87.0f / 4 - 1, 2}));
    EXPECT_EQ(same[0].color, alpha(blue(), 100 * 0.55f / 127 + 0.45f));

    content().at(note_e4).pitch = 9600;  // three octaves apart: the body less 3 px above and 4 below
    std::vector<Quad> wide = notes();
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0].rect.y, 54 + 3 + 36);
    EXPECT_EQ(wide[1].rect.y, 54 + 3);
}

TEST_F(NotePreview, NotesOutsideTheClipAreSkippedAndOneAcrossItsStartIsCut) {
    model::ClipRecord& chords_clip = fixture.song.clips.at(chords);
    chords_clip.content_offset = beats(1, 2);
    ASSERT_TRUE(model::clip_set_length(chords_clip, beats(1, 2)));  // shows content beats 1/2 to 1
    std::vector<Quad> shown = notes();
    ASSERT_EQ(shown.size(), 1u);  // E4 at beat 1 starts at the clip's end
    EXPECT_FLOAT_EQ(shown[0].rect.x, 176 - 10);  // half a beat before the clip's 10 px
    EXPECT_FLOAT_EQ(shown[0].rect.width, 19);
}

}  // namespace
}  // namespace morvalet::arrangement
