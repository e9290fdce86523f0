// The synth renders on the audio thread for every track that plays it: a
// block with every voice busy is its heaviest load.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "base/benchmark_measures.hpp"
#include "devices/synth_kernel.hpp"

namespace {

using namespace morvalet::devices;

void synth_sixteen_voices(benchmark::State& state) {
    const auto block = static_cast<std::size_t>(state.range(0));
    SynthKernel kernel(48000);
    (void)kernel.set_parameter(104, KernelValue::of_number(2400));
    EventContext context;
    context.sample_rate = 48000;
    for (std::int32_t i = 0; i < 16; ++i)
        kernel.note_event(NoteEvent::note_on(4800 + 100 * i, 0.8f), context);
    if (state.range(1) != 0) kernel.note_event(NoteEvent::pitch_bend(2.0f), context);
    std::vector<float> left(block), right(block);
    for (auto _ : state) {
        ProcessContext process{left, right, {}, context, std::nullopt};
        kernel.process(process);
        benchmark::DoNotOptimize(left.data());
    }
    if (!morvalet::bench::audio_in_range(left) || !morvalet::bench::audio_in_range(right))
        state.SkipWithError("the synth's output left the range of audio");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(block));
}
// Without and with a pitch bend gliding (the bend settles within the first
// blocks, after which only the factor's multiply remains).
BENCHMARK(synth_sixteen_voices)->Args({256, 0})->Args({256, 1})->Args({32, 0});

}  // namespace
