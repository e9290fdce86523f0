// The effects run on the audio thread in every chain that holds them; one
// 256-frame block of noise through each, with a glide running at the start.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "devices/built_effects_for_tests.hpp"

namespace {

using namespace morvalet::devices;

void effect_block(benchmark::State& state) {
    const testing::BuiltEffect effect =
        testing::built_effects().at(static_cast<std::size_t>(state.range(0)));
    constexpr std::size_t block = 256;
    std::unique_ptr<Kernel> kernel = effect.blueprint->build(48000, block);
    for (const ParameterSetting& s : effect.changes) (void)kernel->set_parameter(s.number, s.value);
    std::vector<float> left(block), right(block);
    std::uint32_t x = 1;
    for (std::size_t i = 0; i < block; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        left[i] = static_cast<float>(x) / 4294967296.0f - 0.5f;
        right[i] = -left[i];
    }
    EventContext context;
    for (auto _ : state) {
        ProcessContext process{left, right, {}, context, std::nullopt};
        kernel->process(process);
        benchmark::DoNotOptimize(left.data());
    }
    state.SetLabel(debug_text(*effect.blueprint));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(block));
}
// Utility, drive, filter, chorus, delay.
BENCHMARK(effect_block)->DenseRange(0, 4);

// The drive while it crossfades between shapes, its heaviest load: a shape
// change before every block keeps the crossfade running.
void drive_crossfading_block(benchmark::State& state) {
    const testing::BuiltEffect effect = testing::built_effects().at(1);
    constexpr std::size_t block = 256;
    std::unique_ptr<Kernel> kernel = effect.blueprint->build(48000, block);
    for (const ParameterSetting& s : effect.changes) (void)kernel->set_parameter(s.number, s.value);
    std::vector<float> left(block), right(block);
    std::uint32_t x = 1;
    for (std::size_t i = 0; i < block; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        left[i] = static_cast<float>(x) / 4294967296.0f - 0.5f;
        right[i] = -left[i];
    }
    EventContext context;
    std::uint32_t shape = 0;
    for (auto _ : state) {
        shape = (shape + 1) % 4;
        (void)kernel->set_parameter(1002, KernelValue::of_choice(shape));
        ProcessContext process{left, right, {}, context, std::nullopt};
        kernel->process(process);
        benchmark::DoNotOptimize(left.data());
    }
    state.SetLabel(debug_text(*effect.blueprint));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(block));
}
BENCHMARK(drive_crossfading_block);

}  // namespace
