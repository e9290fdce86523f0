// The arrangement drawn on software Vulkan, read back and judged against
// committed pictures and against the reference rasteriser's picture of the
// same frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "base/temporary_folder_for_tests.hpp"
#include "model/project.hpp"
#include "render/gpu/renderer.hpp"
#include "render/gpu/testing/offscreen.hpp"
#include "views/arrangement/test_quads.hpp"
#include "views/arrangement/view.hpp"
#include "views/testing/song.hpp"
#include "views/testing/view_model.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {
namespace gpu_test {

using namespace views::testing;
using render::Color;
using render::testing::Rgba;

units::Rational beats(std::int64_t n, std::uint64_t d = 1) { return rational::exact(n, d); }

// Three tracks with eight clips (notes on the keys and drums, a recording
// on the vocal), a volume lane, two markers, two tempo changes, the loop,
// the playhead while playing and the drums' name being edited.
struct Scene : ::testing::Test {
    ViewModelFixture fixture;
    ArrangementView view;
    const render::Theme& theme = fixture.base.theme;

    void SetUp() override {
        model::ProjectRecord& song = fixture.song;
        song.tracks.erase(band);
        song.tracks.erase(bass);
        auto add = [&](std::uint64_t n, ObjectId track, ObjectId content, std::int64_t start, std::int64_t length) {
            song.clips.emplace(id(n), *model::clip_new(fmt_name(n), id(n), track, content, beats(start), beats(length)));
        };
        add(33, keys, chord_notes, 8, 4);
        add(34, keys, chord_notes, 16, 8);
        add(35, drums, drum_notes, 12, 8);
        add(36, vocal, take_audio, 8, 6);
        add(37, vocal, take_audio, 18, 12);
        song.clips.at(id(36)).fade_in = beats(1);
        song.clips.at(id(37)).fade_out = beats(2);
        std::get<model::AudioReferenceRecord>(song.contents.at(take_audio).value).tempo = 120;

        studio::AudioOverview overview;
        overview.name = "Voice";
        overview.peaks_per_second = 100;
        overview.sample_rate = 48000;
        std::vector<studio::Peak> peaks;
        for (int i = 0; i < 1500; ++i) {
            const float level = 0.8f * std::fabs(std::sin(static_cast<float>(i) * 0.03f));
            peaks.push_back({-level, level * 0.9f});
        }
        fixture.lend_overview(recording(), overview, std::move(peaks));

        model::AutomationTarget volume{keys, model::ParameterName::builtin("volume")};
        song.automation[volume] = {{id(100), {id(100), beats(0), -12}},
                                   {id(101), {id(101), beats(8), 6}},
                                   {id(102), {id(102), beats(20), -30}}};
        song.markers.emplace(id(60), model::Marker{id(60), beats(8), "Verse"});
        song.markers.emplace(id(61), model::Marker{id(61), beats(24), "Chorus"});
        ASSERT_TRUE(tempo_map::add_change(song.tempo_map, {id(62), beats(16), 96}));
        ASSERT_TRUE(tempo_map::add_change(song.tempo_map, {id(63), beats(32), 97.5}));
        tempo_map::rebuild(song.tempo_map);
        song.loop_range = {beats(4), beats(12)};
        fixture.base.playback = {.position = 10, .playing = true, .recording = false, .armed_track = vocal};
        fixture.base.selection.clips = {id(36)};
        fixture.base.track_levels[keys] = {0.4f, 0.3f};

        widgets::TextField field;
        field.text = "Drum kit";
        field.caret = field.anchor = field.text.size();
        field.focused = true;
        view.rename_track = drums;
        view.rename_field = field;
    }
    static std::string fmt_name(std::uint64_t n) { return "Part " + std::to_string(n - 30); }
};

bool near(Rgba pixel, Color color, int tolerance = 6) {
    const float c[] = {color.r, color.g, color.b};
    for (int i = 0; i < 3; ++i)
        if (std::abs(pixel[i] - static_cast<int>(std::lround(c[i] * 255))) > tolerance) return false;
    return true;
}

TEST_F(Scene, OnSoftwareVulkanAsOnTheReference) {
    base::testing::TemporaryFolder scratch;
    for (float scale : {1.0f, 2.0f}) {
        const float width = 1280 / scale, height = 720 / scale;
        auto frame = render::testing::render_offscreen(render::testing::Backend::Vulkan, 1280, 720, scale,
                                                       [&](render::Painter& painter) {
                                                           view.draw(fixture.model(), painter, {0, 0, width, height});
                                                       });
        if (!frame) GTEST_SKIP() << frame.error();
        // Within 2/255 of the reference everywhere but where a quad's edge
        // falls exactly on a pixel centre: the GPU leaves that pixel out and
        // the reference covers it by half (two waveform bars at scale 1).
        int beyond = 0;
        for (std::uint32_t y = 0; y < frame->gpu.height; ++y)
            for (std::uint32_t x = 0; x < frame->gpu.width; ++x) {
                const Rgba a = frame->gpu.at(x, y), b = frame->reference.at(x, y);
                for (int i = 0; i < 4; ++i)
                    if (std::abs(a[i] - b[i]) > 2) {
                        ++beyond;
                        break;
                    }
            }
        EXPECT_LE(beyond, 4) << scale;

        // The playhead's line in the track area, a clip strip's colour and
        // the rename field's caret, as a person sees them.
        const float playhead = (176 + 10 * 22) * scale;
        const auto at = [&](float x, float y) {
            return frame->gpu.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
        };
        EXPECT_TRUE(near(at(playhead + 0.5f * scale, 300 * scale), theme.accent)) << scale;
        const Color crimson = theme.tracks[static_cast<std::size_t>(model::TrackColor::crimson)];
        EXPECT_TRUE(near(at((176 + 20 * 22) * scale, (36 + 108 + 64 + 8) * scale), crimson)) << scale;
        bool caret = false;
        for (const testing::Quad& q : testing::quads_of(frame->instances, scale))
            if (q.color == theme.text_primary && q.rect.width <= 1.01f && q.rect.x > 20 && q.rect.x < 176 &&
                q.rect.y > 36 + 108 && q.rect.y < 36 + 108 + 26) {
                caret = near(at(q.rect.x * scale, (q.rect.y + q.rect.height / 2) * scale), theme.text_primary, 40);
            }
        EXPECT_TRUE(caret) << scale;

        const std::string name = scale == 1 ? "arrangement-gpu-1.png" : "arrangement-gpu-2.png";
        auto differing = render::testing::check_reference(frame->gpu, MORVALET_TESTDATA, name, scratch.path(), 2);
        ASSERT_TRUE(differing) << differing.error();
        EXPECT_EQ(*differing, 0) << name;
    }
}

// Playing on, a hovered header and a scroll, each drawn over the frame
// before in parts as a window's kept images are, give the pixels of the
// same frames drawn whole.
TEST_F(Scene, FramesDrawnInPartsAsWhole) {
    using render::testing::Backend;
    auto kept = render::testing::KeptTarget::make(Backend::Vulkan, 1280, 720);
    if (!kept) GTEST_SKIP() << kept.error();
    auto renderer = render::testing::offscreen_renderer(Backend::Vulkan);
    ASSERT_TRUE(renderer);
    const std::function<void()> steps[] = {
        [] {},
        [&] { fixture.base.playback.position += 1.0 / 30; },
        [&] { fixture.base.playback.position += 1.0 / 30; },
        [&] { view.hover_point = {{60, 36 + 108 + 20}}; },
        [&] { view.hover_point = {{60, 36 + 20}}; },
        [&] { view.scroll_y = 10; },
    };
    int step = 0;
    for (const auto& change : steps) {
        change();
        auto draw = [&](render::Painter& painter) { view.draw(fixture.model(), painter, {0, 0, 1280, 720}); };
        auto partial = kept->draw(1, draw);
        ASSERT_TRUE(partial) << partial.error();
        const auto drawn = (*renderer)->last_frame;
        auto whole = render::testing::render_offscreen(Backend::Vulkan, 1280, 720, 1, draw);
        ASSERT_TRUE(whole) << whole.error();
        int differing = 0;
        for (std::uint32_t y = 0; y < 720; ++y)
            for (std::uint32_t x = 0; x < 1280; ++x) differing += partial->at(x, y) != whole->gpu.at(x, y);
        EXPECT_EQ(differing, 0) << "step " << step;
        if (step == 1 || step == 2) {
            // The playhead's old and new columns and the position's text.
            EXPECT_GT(drawn.regions, 0u) << step;
            EXPECT_LT(drawn.pixels, 1280u * 720u / 10) << step;
        }
        ++step;
    }
}

}  // namespace
}  // namespace morvalet::arrangement
