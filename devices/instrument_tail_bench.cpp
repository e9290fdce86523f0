// The drum kit and the reverb render on the audio thread: a kit with every
// voice ringing, and a reverb both working through sound and resting on
// silence once its tail has died.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "devices/drum_kit_kernel.hpp"
#include "devices/reverb_kernel.hpp"

namespace {

using namespace morvalet::devices;

void drum_kit_sixteen_voices(benchmark::State& state) {
    const auto block = static_cast<std::size_t>(state.range(0));
    DrumKitKernel kernel(48000);
    (void)kernel.set_parameter(201, KernelValue::of_number(1.0));
    EventContext context;
    context.sample_rate = 48000;
    std::vector<float> left(block), right(block);
    const std::int32_t keys[] = {36, 38, 39, 46};
    std::uint64_t hits = 0;
    for (auto _ : state) {
        // Keep all sixteen voices busy: a new hit replaces the oldest.
        for (int i = 0; i < 4; ++i)
            kernel.note_event(NoteEvent::note_on(keys[hits++ % 4] * 100, 0.8f), context);
        ProcessContext process{left, right, {}, context, std::nullopt};
        kernel.process(process);
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(block));
}
BENCHMARK(drum_kit_sixteen_voices)->Arg(256)->Arg(32);

void reverb_block(benchmark::State& state) {
    const auto block = static_cast<std::size_t>(state.range(0));
    const bool sounding = state.range(1) != 0;
    ReverbKernel kernel(48000);
    (void)kernel.set_parameter(301, KernelValue::of_number(0.4));
    (void)kernel.set_parameter(302, KernelValue::of_number(0.5));
    EventContext context;
    std::vector<float> left(block), right(block);
    // Let the mix glide in and, when resting, the tail die.
    for (int i = 0; i < 2000; ++i) {
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
        ProcessContext process{left, right, {}, context, std::nullopt};
        kernel.process(process);
    }
    std::uint32_t noise = 0x12345678u;
    for (auto _ : state) {
        for (std::size_t i = 0; i < block; ++i) {
            if (sounding) {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                left[i] = right[i] = static_cast<float>(noise) * 0x1p-33f - 0.25f;
            } else {
                left[i] = right[i] = 0.0f;
            }
        }
        ProcessContext process{left, right, {}, context, std::nullopt};
        kernel.process(process);
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(block));
}
// Through sound, and resting on silence.
BENCHMARK(reverb_block)->Args({256, 1})->Args({32, 1})->Args({256, 0});

}  // namespace
