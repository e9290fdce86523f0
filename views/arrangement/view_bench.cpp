// One frame of a large arrangement on one core: 100 tracks, 2,000 clips of
// which half play recordings with overviews, 20 automation lanes, at
// 1920 × 1080, with a warm glyph cache at scale 1 and 2, and with the atlas
// emptied before every frame; then the same frame built, uploaded and drawn
// on the Vulkan device (software by default; LP_NUM_THREADS sets its
// threads).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "localization/localizer.hpp"
#include "model/project.hpp"
#include "render/gpu/renderer.hpp"
#include "render/painter.hpp"
#include "render/text_system.hpp"
#include "views/arrangement/view.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {
namespace {

units::Rational beats(std::int64_t n) { return units::Rational::whole(n); }

struct LargeSong {
    model::ProjectRecord song;
    localization::Localizer localizer = localization::bundles_for_language("en");
    studio::ViewModel model;
    std::vector<studio::Peak> peaks;
    studio::AudioOverviews overviews;

    LargeSong() {
        model::IdAllocator ids{1, 1};
        song = *model::new_project(ids);
        std::uint64_t next = 1000;
        auto fresh = [&] { return model::ObjectId{1, next++}; };
        model::ContentHash hash;
        hash.bytes[0] = 7;
        const model::ObjectId audio = fresh(), notes = fresh();
        model::AudioReferenceRecord reference;
        reference.recording = hash;
        reference.tempo = 120;
        song.contents.emplace(audio, model::ContentRecord{reference});
        model::NoteMap map;
        for (int n = 0; n < 8; ++n) {
            const model::ObjectId note = fresh();
            map.emplace(note, model::NoteRecord{note, 6000 + n * 100, rational::exact(n, 2), rational::exact(1, 2), 100});
        }
        song.contents.emplace(notes, model::ContentRecord{map});

        std::optional<model::OrderKey> last;
        for (int t = 0; t < 100; ++t) {
            const model::ObjectId track = fresh();
            model::OrderKey order = order_key::between(last, std::nullopt);
            last = order;
            song.tracks.emplace(track, model::TrackRecord{track, song.master, order, "Track " + std::to_string(t),
                                                          static_cast<model::TrackColor>(t % 12), {}});
            for (int c = 0; c < 20; ++c) {
                const model::ObjectId clip = fresh();
                song.clips.emplace(clip, *model::clip_new("Clip " + std::to_string(c), clip, track,
                                                          c % 2 ? audio : notes, beats(c * 4), beats(4)));
            }
            if (t < 20) {
                model::AutomationTarget volume{track, model::ParameterName::builtin("volume")};
                for (int p = 0; p < 8; ++p) {
                    const model::ObjectId point = fresh();
                    song.automation[volume][point] = {point, beats(p * 10), -30.0 + p * 5};
                }
            }
        }
        studio::AudioOverview overview;
        overview.name = "Recording";
        overview.peaks_per_second = 100;
        overview.sample_rate = 48000;
        for (int i = 0; i < 1000; ++i) {
            const float level = std::fabs(std::sin(static_cast<float>(i) * 0.02f));
            peaks.push_back({-level, level});
        }
        overview.peaks = peaks;
        model.project = &song;
        model.localizer = &localizer;
        model.theme = render::theme::builtin(render::ThemeSide::Dark);
        overviews[hash] = std::move(overview);
        model.audio_overviews = &overviews;
        model.playback.position = 12;
    }
};

render::TextSystem& text_system() {
    static render::TextSystem system;
    return system;
}

void frame(benchmark::State& state, float scale, bool cold) {
    LargeSong large;
    ArrangementView view;
    std::vector<render::Instance> instances;
    instances.reserve(1 << 16);
    // 1920 × 1080 logical px: the same view, twice as many physical pixels
    // at scale 2.
    const render::Rect rect{0, 0, 1920, 1080};
    auto draw = [&] {
        instances.clear();
        render::Painter painter{{0, 0, 1920 * scale, 1080 * scale}, instances, text_system(), scale, std::nullopt};
        view.draw(large.model, painter, rect);
    };
    draw();  // warms the glyph cache
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            text_system().reset_atlas();
            state.ResumeTiming();
        }
        draw();
        benchmark::DoNotOptimize(instances.data());
    }
    state.counters["instances"] = static_cast<double>(instances.size());
}

void BM_FrameOnTheGpu(benchmark::State& state) {
    auto device = graphics::open_device();
    if (!device) {
        state.SkipWithError(graphics::describe(device.error()).c_str());
        return;
    }
    auto renderer = render::Renderer::create(*device, graphics::TextureFormat::Rgba8Unorm);
    auto texture = (*device)->create_texture({"frame", 1920, 1080, 1, 1, 1, graphics::TextureFormat::Rgba8Unorm,
                                              graphics::usage::render_attachment | graphics::usage::copy_source});
    if (!renderer || !texture) {
        state.SkipWithError("no renderer");
        return;
    }
    auto target = (*device)->create_view(*texture);
    LargeSong large;
    ArrangementView view;
    auto draw = [&](render::Painter& painter) { view.draw(large.model, painter, {0, 0, 1920, 1080}); };
    if (!(*renderer)->draw_frame(**target, 1920, 1080, 1, draw)) state.SkipWithError("the frame failed");
    for (auto _ : state)
        if (!(*renderer)->draw_frame(**target, 1920, 1080, 1, draw) || !(*device)->wait_idle())
            state.SkipWithError("the frame failed");
    state.counters["instances"] = static_cast<double>((*renderer)->instances.size());
}

void BM_FrameScale1(benchmark::State& state) { frame(state, 1, false); }
void BM_FrameScale2(benchmark::State& state) { frame(state, 2, false); }
void BM_FrameScale1ColdAtlas(benchmark::State& state) { frame(state, 1, true); }
BENCHMARK(BM_FrameScale1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameScale2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameScale1ColdAtlas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameOnTheGpu)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace morvalet::arrangement
