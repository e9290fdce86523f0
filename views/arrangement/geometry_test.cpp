#include "views/arrangement/geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "devices/catalogue/description.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "views/arrangement/view.hpp"
#include "views/testing/song.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {
namespace geometry_test {

using namespace views::testing;
using H = ArrangementHit;
using units::Rational;

Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

void add_curve(model::ProjectRecord& song, ObjectId owner, const char* parameter, std::uint64_t point) {
    model::AutomationTarget target{owner, model::ParameterName::builtin(parameter)};
    song.automation[target][id(point)] = {id(point), beats(1), 0.5};
}

const Rect view_rect{0, 0, 800, 400};

TEST(Geometry, LayoutShrinksTheHeaderAndRulerWithTheView) {
    ArrangementLayout big = ArrangementLayout::of({10, 20, 800, 400});
    EXPECT_EQ(big.corner, (Rect{10, 20, 176, 36}));
    EXPECT_EQ(big.ruler, (Rect{186, 20, 624, 36}));
    EXPECT_EQ(big.headers, (Rect{10, 56, 176, 364}));
    EXPECT_EQ(big.tracks, (Rect{186, 56, 624, 364}));
    ArrangementLayout small = ArrangementLayout::of({0, 0, 100, 20});
    EXPECT_EQ(small.corner, (Rect{0, 0, 100, 20}));
    EXPECT_EQ(small.tracks.width, 0);
    EXPECT_EQ(small.tracks.height, 0);
}

TEST(Geometry, GridAndBarLabelSteps) {
    using units::NoteValue;
    struct Case {
        std::uint8_t beats_per_bar;
        NoteValue unit;
        float pixels_per_beat;
        double step;
    };
    const Case cases[] = {
        {4, NoteValue::quarter, 22, 1},  // quarters and halves of a beat are under 12 px
        {4, NoteValue::quarter, 6, 4},   // a beat is under 12 px: bars
        {4, NoteValue::quarter, 2, 8},   // a bar is 8 px: two bars
        {6, NoteValue::eighth, 22, 3},   // 2.75, 5.5, 11 px tried, then the 66 px bar
        {4, NoteValue::quarter, 640, 0.25},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid_line_step({c.beats_per_bar, c.unit}, c.pixels_per_beat), c.step)
            << int(c.beats_per_bar) << " at " << c.pixels_per_beat;
    EXPECT_EQ(bar_label_step(4, 2), 8);   // 8 px bars: every 8th is 64 px
    EXPECT_EQ(bar_label_step(4, 22), 1);  // 88 px bars
    EXPECT_EQ(bar_label_step(4, 5), 2);   // 20 px bars: 40 px at two
}

TEST(Geometry, BeatAtX) {
    // Free positions fall on 1/960 beats, never before 0.
    EXPECT_EQ(beat_at_x(22, 0, 176, 176 + 11, std::nullopt), beats(1, 2));
    EXPECT_EQ(beat_at_x(22, 0, 176, 100, std::nullopt), beats(0));
    EXPECT_EQ(beat_at_x(22, 44, 176, 176 + 11, std::nullopt), beats(5, 2));
    EXPECT_EQ(beat_at_x(22, 0, 176, 176 + 30, beats(1)), beats(1));
    EXPECT_EQ(beat_at_x(22, 0, 176, 176 + 34, beats(1)), beats(2));  // 1.545 rounds up
    EXPECT_EQ(beat_at_x(22, 0, 176, 176 + 33, beats(1, 4)), beats(3, 2));
    // Positions that do not fit the exact form give none.
    EXPECT_EQ(beat_at_x(22, 0, 176, 1e30f, std::nullopt), std::nullopt);
    EXPECT_EQ(beat_at_x(2, 0, 0, 1e14f, beats(1, 1000)), std::nullopt);                // k above 10^12
    EXPECT_EQ(beat_at_x(1, 0, 0, 5e19f, beats(100'000'000)), std::nullopt);    // k·n overflows
}

TEST(Geometry, RowsStackTracksWithTheirLanesAndDepth) {
    model::ProjectRecord song = small_song();
    add_curve(song, keys, "volume", 100);
    add_curve(song, keys_synth, "cutoff", 101);
    add_curve(song, bass, "pan", 102);
    TrackHeights heights{{drums, 100.0f}, {id(999), 30.0f}};
    std::vector<TrackRow> rows = track_rows(song, heights);
    ASSERT_EQ(rows.size(), 5u);
    const TrackRow want[] = {
        {keys, 0, 2, 0, 152, 64},   {drums, 0, 0, 152, 100, 100}, {vocal, 0, 0, 252, 64, 64},
        {band, 0, 0, 316, 64, 64}, {bass, 1, 1, 380, 108, 64},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], want[i]) << i;

    std::vector<model::AutomationTarget> lanes = automation_lanes(song, keys);
    ASSERT_EQ(lanes.size(), 2u);
    EXPECT_EQ(lanes[0].parameter.text(), "volume");
    EXPECT_EQ(lanes[1].device, keys_synth);

    // The keys row's own 64 px, then its lanes; the 4 px edge above its lanes
    // and the whole header beside them resize it.
    auto header = [&](float y) { return hit_test(song, rows, view_rect, 22, 0, 0, 100, 36 + y); };
    EXPECT_EQ(header(70), (H{H::TrackHeader{keys, HeaderPart::ResizeEdge}}));
    EXPECT_EQ(header(61), (H{H::TrackHeader{keys, HeaderPart::ResizeEdge}}));
    EXPECT_EQ(header(59), (H{H::TrackHeader{keys, HeaderPart::Background}}));
    EXPECT_EQ(hit_test(song, rows, view_rect, 22, 0, 0, 600, 36 + 100), (H{H::TrackLaneBottom{keys}}));

    // Lanes reaching into the track area only; with the rows scrolled the
    // keys lanes leave it.
    ArrangementLayout layout = ArrangementLayout::of({0, 0, 800, 600});
    std::vector<LaneRect> shown = visible_lanes(song, layout, rows, 0);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].rect, (Rect{176, 36 + 64, 624, 44}));
    EXPECT_EQ(shown[2].rect, (Rect{176, 36 + 380 + 64, 624, 44}));
    EXPECT_EQ(visible_lanes(song, layout, rows, 200).size(), 1u);
    EXPECT_EQ(visible_lanes(song, layout, rows, 500).size(), 0u);  // the bass lane ends 12 px above the area
}

TEST(Geometry, HeaderContentMovesRightWithDepth) {
    model::ProjectRecord song = small_song();
    std::vector<TrackRow> rows = track_rows(song, {});
    const float bass_top = 36 + 4 * 64;
    // Mute starts at x 14 at depth 0 and at 26 under a group.
    EXPECT_EQ(hit_test(song, rows, view_rect, 22, 0, 0, 15, 36 + 27), (H{H::TrackHeader{keys, HeaderPart::Mute}}));
    EXPECT_EQ(hit_test(song, rows, view_rect, 22, 0, 0, 15, bass_top + 27),
              (H{H::TrackHeader{bass, HeaderPart::Background}}));
    EXPECT_EQ(hit_test(song, rows, view_rect, 22, 0, 0, 27, bass_top + 27), (H{H::TrackHeader{bass, HeaderPart::Mute}}));
}

TEST(Geometry, HitTestNamesEveryPartOfAnAudioClip) {
    model::ProjectRecord song = small_song();
    // The vocal clip: beats 2 to 4 → x 220 to 264, a 43 px box from y 166,
    // its body from 182, 43 px high; half-beat fades put the handles 11 px
    // in; 0 dB puts the gain line at y 197.
    model::ClipRecord& clip = song.clips.at(take);
    clip.fade_in = beats(1, 2);
    clip.fade_out = beats(1, 2);
    std::vector<TrackRow> rows = track_rows(song, {});
    const float top = 36 + 128;
    struct Case {
        float x, y;
        H want;
    };
    const Case cases[] = {
        {150, 10, {H::AddTrackButton{}}},
        {300, 10, {H::RulerUpper{}}},
        {300, 20, {H::RulerLower{}}},
        {15, top + 27, {H::TrackHeader{vocal, HeaderPart::Mute}}},
        {35, top + 27, {H::TrackHeader{vocal, HeaderPart::Solo}}},
        {55, top + 27, {H::TrackHeader{vocal, HeaderPart::Arm}}},
        {134, top + 27, {H::TrackHeader{vocal, HeaderPart::Volume}}},
        {20, top + 5, {H::TrackHeader{vocal, HeaderPart::Name}}},
        {100, top + 50, {H::TrackHeader{vocal, HeaderPart::Background}}},
        {231 + 5, 182 - 5, {H::Clip{take, ClipPart::FadeInHandle}}},  // the 11 px square, not the 7 drawn
        {252, 183, {H::Clip{take, ClipPart::FadeOutHandle}}},
        {240, 197 + 3, {H::Clip{take, ClipPart::LevelLine}}},
        {240, 197 - 3, {H::Clip{take, ClipPart::LevelLine}}},
        {240, 197 + 4, {H::Clip{take, ClipPart::Body}}},
        {225, 210, {H::Clip{take, ClipPart::LeftEdge}}},
        {259, 210, {H::Clip{take, ClipPart::RightEdge}}},
        {257, 210, {H::Clip{take, ClipPart::Body}}},
        {240, 170, {H::Clip{take, ClipPart::Body}}},  // the name strip
        {264, 210, {H::TrackLane{vocal}}},            // the box is one pixel narrower than the span
        {300, top + 60, {H::TrackLaneBottom{vocal}}},
        {300, 36 + 5 * 64, {H::Nothing{}}},           // below the last row
        {900, 200, {H::Nothing{}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hit_test(song, rows, view_rect, 22, 0, 0, c.x, c.y), c.want) << c.x << ", " << c.y;

    // Without fades the handles sit on the box's ends, where they win over
    // the edges.
    clip.fade_in = beats(0);
    EXPECT_EQ(hit_test(song, rows, view_rect, 22, 0, 0, 221, 184), (H{H::Clip{take, ClipPart::FadeInHandle}}));
    // A note clip has no handles or level line.
    EXPECT_EQ(hit_test(song, rows, view_rect, 22, 0, 0, 177, 36 + 19), (H{H::Clip{chords, ClipPart::LeftEdge}}));
}

TEST(Geometry, ZoomKeepsThePointersBeatWithinItsLimits) {
    const Rect tracks{176, 36, 624, 364};
    float ppb = 22, scroll = 110;
    // Zooming in by 1000 stops at 640 with beat 10 still under x 176 + 110.
    zoom_around(ppb, scroll, -std::log(1000.0f) / 0.002f, 176 + 110, tracks);
    EXPECT_EQ(ppb, 640);
    EXPECT_FLOAT_EQ((scroll + 110) / ppb, 10);
    // Zooming out far from the left stops at 2, and the scroll at 0.
    zoom_around(ppb, scroll, 1e4f, 176 + 600, tracks);
    EXPECT_EQ(ppb, 2);
    EXPECT_EQ(scroll, 0);
    // A pointer left of the track area counts as its left edge; a factor that
    // is not a number changes nothing.
    ppb = 22;
    scroll = 0;
    zoom_around(ppb, scroll, -100, 0, tracks);
    EXPECT_EQ(scroll, 0);
    const float before = ppb;
    zoom_around(ppb, scroll, NAN, 300, tracks);
    EXPECT_EQ(ppb, before);
}

TEST(Geometry, ScrollLimits) {
    model::ProjectRecord song = small_song();  // ends at beat 8
    std::vector<TrackRow> rows = track_rows(song, {});
    const Rect tracks{176, 36, 624, 200};
    float x = 1e6f, y = 1e6f;
    limit_scroll(x, y, 22, song, rows, tracks);
    EXPECT_EQ(x, (8 + 64) * 22 - 624);  // 16 bars after the last clip
    EXPECT_EQ(y, 5 * 64 + 40 - 200);    // 40 px below the last row
    x = -5;
    y = -5;
    limit_scroll(x, y, 22, song, rows, {176, 36, 4000, 4000});
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(Geometry, PageFollowOnlyOnCrossingTheRightEdge) {
    ArrangementView view;
    const Rect tracks{176, 36, 440, 300};  // 20 beats wide at 22 px
    studio::Playback playback{.position = 19, .playing = true};
    view.follow_playhead(playback, tracks);
    EXPECT_EQ(view.scroll_x, 0);
    playback.position = 20.5;  // crossed since the last frame
    view.follow_playhead(playback, tracks);
    EXPECT_FLOAT_EQ(view.scroll_x, 20.5f * 22 - 44);
    // Stopping forgets the position: a playhead already beyond the edge
    // when playback starts (after a seek) is not followed until it has been
    // on screen again.
    playback.playing = false;
    view.follow_playhead(playback, tracks);
    EXPECT_EQ(view.last_play_position, std::nullopt);
    for (double position : {60.0, 61.0, 30.0}) {
        playback = {.position = position, .playing = true};
        view.follow_playhead(playback, tracks);
        EXPECT_FLOAT_EQ(view.scroll_x, 20.5f * 22 - 44) << position;
    }
    playback.position = 39;  // past the right edge at 38.5 beats
    view.follow_playhead(playback, tracks);
    EXPECT_FLOAT_EQ(view.scroll_x, 39 * 22 - 44);
    // Leaving to the left pages nothing.
    playback.position = 1;
    view.follow_playhead(playback, tracks);
    EXPECT_FLOAT_EQ(view.scroll_x, 39 * 22 - 44);
}

TEST(Geometry, LaneValueAtY) {
    const auto& volume = device::track_volume_description();  // −60 … 12
    EXPECT_DOUBLE_EQ(lane_value_at_y(volume, 100, 44, 144 - 6), -60);
    EXPECT_DOUBLE_EQ(lane_value_at_y(volume, 100, 44, 106), 12);
    EXPECT_DOUBLE_EQ(lane_value_at_y(volume, 100, 44, 122), -24);
    EXPECT_DOUBLE_EQ(lane_value_at_y(volume, 100, 44, 500), -60);  // clamped
    EXPECT_DOUBLE_EQ(lane_value_at_y(volume, 100, 44, 0), 12);
    const auto* cutoff = model::target_parameter_description(small_song(), {keys_synth, model::ParameterName::builtin("cutoff")});
    ASSERT_TRUE(cutoff);
    const auto& range = std::get<devices::catalogue::ContinuousRange>(cutoff->range);
    ASSERT_TRUE(range.logarithmic);
    // Halfway up a logarithmic lane is the geometric mean.
    EXPECT_NEAR(lane_value_at_y(*cutoff, 100, 44, 122), std::sqrt(range.shown_minimum * range.shown_maximum), 1e-6);
    EXPECT_NEAR(lane_fraction_of(*cutoff, std::sqrt(range.shown_minimum * range.shown_maximum)), 0.5, 1e-9);
}

}  // namespace
}  // namespace morvalet::arrangement
