// The effects run on the audio thread in every chain that holds them; one
// 256-frame block of noise through each, with a glide running at the start.
// The block is refilled before every pass (a copy of 2 KiB): processing it
// again and again in place would fade it to silence, or to denormals, or
// feed it back until it overflows, and the figure would measure that.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/benchmark_measures.hpp"
#include "devices/built_effects_for_tests.hpp"

namespace {

using namespace morvalet::devices;

constexpr std::size_t block = 256;

struct NoiseBlock {
    std::vector<float> source_left = std::vector<float>(block), source_right = std::vector<float>(block);
    std::vector<float> left = std::vector<float>(block), right = std::vector<float>(block);
    NoiseBlock() {
        morvalet::bench::fill_noise(source_left);
        std::transform(source_left.begin(), source_left.end(), source_right.begin(), [](float s) { return -s; });
    }
    void refill() {
        std::copy(source_left.begin(), source_left.end(), left.begin());
        std::copy(source_right.begin(), source_right.end(), right.begin());
    }
    bool in_range() const { return morvalet::bench::audio_in_range(left) && morvalet::bench::audio_in_range(right); }
};

void effect_block(benchmark::State& state) {
    const testing::BuiltEffect effect =
        testing::built_effects().at(static_cast<std::size_t>(state.range(0)));
    std::unique_ptr<Kernel> kernel = effect.blueprint->build(48000, block);
    for (const ParameterSetting& s : effect.changes) (void)kernel->set_parameter(s.number, s.value);
    NoiseBlock audio;
    EventContext context;
    for (auto _ : state) {
        audio.refill();
        ProcessContext process{audio.left, audio.right, {}, context, std::nullopt};
        kernel->process(process);
        benchmark::DoNotOptimize(audio.left.data());
    }
    if (!audio.in_range()) state.SkipWithError("the effect's output left the range of audio");
    state.SetLabel(debug_text(*effect.blueprint));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(block));
}
// Utility, drive, filter, chorus, delay.
BENCHMARK(effect_block)->DenseRange(0, 4);

// The drive while it crossfades between shapes, its heaviest load: a shape
// change before every block keeps the crossfade running.
void drive_crossfading_block(benchmark::State& state) {
    const testing::BuiltEffect effect = testing::built_effects().at(1);
    std::unique_ptr<Kernel> kernel = effect.blueprint->build(48000, block);
    for (const ParameterSetting& s : effect.changes) (void)kernel->set_parameter(s.number, s.value);
    NoiseBlock audio;
    EventContext context;
    std::uint32_t shape = 0;
    for (auto _ : state) {
        shape = (shape + 1) % 4;
        (void)kernel->set_parameter(1002, KernelValue::of_choice(shape));
        audio.refill();
        ProcessContext process{audio.left, audio.right, {}, context, std::nullopt};
        kernel->process(process);
        benchmark::DoNotOptimize(audio.left.data());
    }
    if (!audio.in_range()) state.SkipWithError("the effect's output left the range of audio");
    state.SetLabel(debug_text(*effect.blueprint));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(block));
}
BENCHMARK(drive_crossfading_block);

}  // namespace
