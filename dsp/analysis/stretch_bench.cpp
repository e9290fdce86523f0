// The cost of stretching ten seconds of a stereo recording, per mode; items
// are input frames.
#include <benchmark/benchmark.h>

#include "dsp/analysis/signals_for_tests.hpp"
#include "dsp/analysis/stretch.hpp"

namespace {

using namespace morvalet;

// This one rate builds the test signal and is also passed to stretch.
constexpr std::uint32_t rate = 48000;

// A chord with a click every half second, so both modes have work to do.
const std::vector<float>& recording() {
    // The static is built once, on the first call, which stretch_stereo makes before its timed
    // loop.
    static const auto samples = [] {
        // A 220 Hz tone at 0.3 plus 330 Hz at 0.2: a fifth above.
        auto out = analysis::testing::sine(220.0, 0.3, 10.0, rate);
        const auto fifth = analysis::testing::sine(330.0, 0.2, 10.0, rate);
        for (std::size_t i = 0; i < out.size(); ++i) out[i] += fifth[i];
        // There is a click every rate / 2 = 24000 samples, lasting 480 samples and decaying with a
        // time constant of 100 samples. The bound keeps the last click inside the buffer.
        for (std::size_t start = 0; start < out.size(); start += rate / 2)
            for (std::size_t j = 0; j < 480 && start + j < out.size(); ++j)
                out[start + j] +=
                    static_cast<float>(0.5 * std::exp(-static_cast<double>(j) / 100.0));
        return out;
    }();
    return samples;
}

void stretch_stereo(benchmark::State& state, stretch::StretchSettings settings) {
    // Both channels view the same samples.
    const std::vector<std::span<const float>> channels{recording(), recording()};
    // DoNotOptimize keeps the result alive so the call cannot be dropped. The empty progress means
    // no cancellation.
    for (auto _ : state) benchmark::DoNotOptimize(stretch::stretch(channels, rate, settings, {}));
    // The count is 480000 input frames per iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(recording().size()));
}
// Each mode is timed lengthening by 1.25 and transposing by +300 cents at the same length.
BENCHMARK_CAPTURE(stretch_stereo, tonal_longer, stretch::StretchSettings{1.25, 0, true})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stretch_stereo, tonal_transposed, stretch::StretchSettings{1.0, 300, true})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stretch_stereo, rhythmic_longer, stretch::StretchSettings{1.25, 0, false})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(stretch_stereo, rhythmic_transposed, stretch::StretchSettings{1.0, 300, false})
    ->Unit(benchmark::kMillisecond);

}  // namespace
