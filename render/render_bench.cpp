// Painting speed on one core with warm caches: the interface's typical
// frame of many rectangles and short labels, measuring a label, and the
// same frame with a cold atlas.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "render/measure.hpp"
#include "render/painter.hpp"
#include "render/text_system.hpp"

namespace morvalet::render {
namespace {

// Built on first call and shared by all three benchmarks, so the fonts load once. Outside
// BM_FrameColdAtlas, the atlas keeps the glyphs of earlier iterations.
TextSystem& text_system() {
    static TextSystem system;
    return system;
}

void paint_frame(Painter& p, const std::vector<std::string>& labels) {
    // A grid of 200 columns by 100 rows at a 9.5 by 10.5 px pitch. The last cell starts at
    // (1890.5, 1039.5) and so stays inside 1920 by 1080. Every fourth rectangle gets a 3 px corner
    // radius.
    for (int i = 0; i < 20'000; ++i) {
        float x = static_cast<float>(i % 200) * 9.5f, y = static_cast<float>(i / 200) * 10.5f;
        p.fill_rect({x, y, 8, 9}, {0.2f, 0.3f, 0.4f, 1}, i % 4 == 0 ? 3.0f : 0.0f);
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Ten labels per row, 190 px apart, each in a 180 by 18 box; 500 labels make 50 rows, the
        // last at y = 980.
        float x = static_cast<float>(i % 10) * 190, y = static_cast<float>(i / 10) * 20;
        p.draw_text(labels[i], {x, y, 180, 18}, TextStyle::Ui, {0.9f, 0.9f, 0.9f, 1}, 12);
    }
}

std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (int i = 0; i < 500; ++i) out.push_back(fmt::format("Track {:04}", i));  // 10 glyphs each
    return out;
}

void BM_Frame(benchmark::State& state) {
    TextSystem& system = text_system();
    std::vector<Instance> instances;
    // Reserved once and cleared in each iteration, so the vector's growth stays out of the timing.
    instances.reserve(65'536);
    auto texts = labels();
    for (auto _ : state) {
        instances.clear();
        Painter p{{0, 0, 1920, 1080}, instances, system, 1, std::nullopt};
        paint_frame(p, texts);
        benchmark::DoNotOptimize(instances.data());
    }
    // Reports the instance count of the last iteration's frame.
    state.counters["instances"] = static_cast<double>(instances.size());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

void BM_FrameColdAtlas(benchmark::State& state) {
    TextSystem& system = text_system();
    std::vector<Instance> instances;
    instances.reserve(65'536);
    auto texts = labels();
    for (auto _ : state) {
        // Emptying the atlas before every frame makes each frame start with no glyphs placed,
        // which is what separates this benchmark from BM_Frame.
        system.reset_atlas();
        instances.clear();
        Painter p{{0, 0, 1920, 1080}, instances, system, 1, std::nullopt};
        paint_frame(p, texts);
        benchmark::DoNotOptimize(instances.data());
    }
}
BENCHMARK(BM_FrameColdAtlas)->Unit(benchmark::kMillisecond);

void BM_MeasureLabel(benchmark::State& state) {
    TextSystem& system = text_system();
    std::vector<Instance> instances;
    Painter p{{0, 0, 1920, 1080}, instances, system, 1, std::nullopt};
    // The painter is made once, so only the measurement of the 12 px label is timed.
    for (auto _ : state) benchmark::DoNotOptimize(text::measure(p, "Master level", TextStyle::Ui, 12));
}
BENCHMARK(BM_MeasureLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvalet::render
