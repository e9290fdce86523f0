// The dynamics effects and the equaliser on the audio thread: one 256-frame
// block of noise through each, with a sidechain, after settings that start a
// glide. The block is refilled each time (a copy of 2 KiB), since filtering
// it again and again in place would fade it to the silence that the
// equaliser skips.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/benchmark_measures.hpp"
#include "devices/dynamics_effects_for_tests.hpp"

namespace {

using namespace morvalet::devices;

void dynamics_block(benchmark::State& state) {
    const testing::DynamicsEffect effect =
        testing::dynamics_effects().at(static_cast<std::size_t>(state.range(0)));
    constexpr std::size_t block = 256;
    std::unique_ptr<Kernel> kernel = effect.blueprint->build(48000, block);
    for (const ParameterSetting& s : effect.changes) (void)kernel->set_parameter(s.number, s.value);
    std::vector<float> left(block), right(block), side(block);
    std::uint32_t x = 1;
    for (std::size_t i = 0; i < block; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        left[i] = static_cast<float>(x) / 4294967296.0f - 0.5f;
        right[i] = -left[i];
        side[i] = left[(i * 7) % (i + 1)];
    }
    const std::vector<float> source_left = left, source_right = right;
    EventContext context;
    for (auto _ : state) {
        std::copy(source_left.begin(), source_left.end(), left.begin());
        std::copy(source_right.begin(), source_right.end(), right.begin());
        ProcessContext process{left, right, {}, context, Sidechain{side, side}};
        kernel->process(process);
        benchmark::DoNotOptimize(left.data());
    }
    if (!morvalet::bench::audio_in_range(left) || !morvalet::bench::audio_in_range(right))
        state.SkipWithError("the effect's output left the range of audio");
    state.SetLabel(debug_text(*effect.blueprint));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(block));
}
// Compressor, gate, ducker, limiter, equaliser.
BENCHMARK(dynamics_block)->DenseRange(0, 4);

}  // namespace
