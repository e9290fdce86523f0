// The waveform of a one-hour recording at 100 peaks per second drawn across
// 2,000 columns, and the same clip with only 100 px of it in view, on one
// core.
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/project.hpp"
#include "render/painter.hpp"
#include "render/text_system.hpp"
#include "views/arrangement/previews.hpp"
#include "views/arrangement/view.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {
namespace {

// Builds a one-hour audio clip with a synthetic overview, ready for the preview code to draw.
struct Hour {
    model::ProjectRecord song;
    model::ClipRecord clip;
    model::AudioReferenceRecord audio;
    studio::ViewModel model;
    std::vector<studio::Peak> peaks;
    studio::AudioOverviews overviews;
    ArrangementView view;

    Hour() {
        model::IdAllocator ids{1, 1};
        song = *model::new_project(ids);  // 120 BPM: an hour is 7,200 beats
        clip = *model::clip_new("Hour", {1, 100}, song.master, {1, 101}, {}, units::Rational::whole(7200));
        studio::AudioOverview overview;
        overview.peaks_per_second = 100;
        overview.sample_rate = 48000;
        // 360,000 peaks is 3,600 s at 100 peaks per second. Each pair is symmetric around 0 and
        // follows a slow sine.
        peaks.reserve(360'000);
        for (int i = 0; i < 360'000; ++i) {
            float level = std::fabs(std::sin(static_cast<float>(i) * 0.001f));
            peaks.push_back({-level, level});
        }
        overview.peaks = peaks;
        model.project = &song;
        model.theme = render::theme::builtin(render::ThemeSide::Dark);
        overviews[audio.recording] = std::move(overview);
        model.audio_overviews = &overviews;
        // 2000 px spread over 7,200 beats.
        view.pixels_per_beat = 2000.0f / 7200;  // the hour across 2,000 columns
    }
};

// One text system shared by every benchmark run, created on first use.
render::TextSystem& text_system() {
    static render::TextSystem system;
    return system;
}

void run(benchmark::State& state, float visible_width) {
    Hour hour;
    std::vector<render::Instance> instances;
    instances.reserve(8192);
    // The box spans 2000 px, matching the zoom, so the whole hour fills it.
    ClipGeometry geometry{ClipBox{0, 2000, 0, 60, 16, 16, 44}, 1, {0.8f, 0.3f, 0.4f, 1}};
    for (auto _ : state) {
        instances.clear();
        // The painter's clip width sets how many columns `draw_columns` visits: 2000 or 100.
        render::Painter painter{{0, 0, visible_width, 100}, instances, text_system(), 1, std::nullopt};
        draw_audio_preview(painter, hour.view, hour.model, hour.clip, hour.audio, geometry);
        benchmark::DoNotOptimize(instances.data());
    }
    // Records the instance count from the last iteration, a check that both variants drew what was
    // expected.
    state.counters["instances"] = static_cast<double>(instances.size());
}

void BM_HourAcross2000Columns(benchmark::State& state) { run(state, 2000); }
void BM_HourWith100PixelsInView(benchmark::State& state) { run(state, 100); }
BENCHMARK(BM_HourAcross2000Columns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HourWith100PixelsInView)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvalet::arrangement
