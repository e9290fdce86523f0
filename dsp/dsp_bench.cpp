// The blocks that run for every track on every block of audio: the latency
// compensation delay and the dry/wet blend; and the offline resampling of
// one second of a recording.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/benchmark_measures.hpp"
#include "dsp/delay_line.hpp"
#include "dsp/dry_wet_mix.hpp"
#include "dsp/resample.hpp"

namespace {

void delay_line_push_block(benchmark::State& state) {
    const auto block = static_cast<std::size_t>(state.range(0));
    // range(1) is the delay, so the line's capacity is that plus one.
    morvalet::delay::DelayLine line(static_cast<std::size_t>(state.range(1)));
    std::vector<float> in(block, 0.25f), out(block);
    for (auto _ : state) {
        line.push_block(in, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(block));
}
// Arguments are block size, then delay: a delay shorter than the block, one longer than the block,
// and delay 0, the copy-through case.
BENCHMARK(delay_line_push_block)->Args({256, 32})->Args({2048, 4800})->Args({2048, 0});

void dry_wet_mix_half_wet(benchmark::State& state) {
    const auto block = static_cast<std::size_t>(state.range(0));
    // A latency of 32 makes apply run both delay lines as well as the blend.
    morvalet::dsp::DryWetMix mix(48000, block, 32);
    mix.set_mix(0.5f);
    // clear settles the mix at 0.5, so the timed loop measures the steady blend rather than the 20
    // ms glide.
    mix.clear();
    const std::vector<float> source_left(block, 0.5f), source_right(block, -0.5f);
    std::vector<float> left = source_left, right = source_right;
    for (auto _ : state) {
        // apply works in place, so the inputs are restored each time to make every iteration blend
        // the same block.
        std::copy(source_left.begin(), source_left.end(), left.begin());
        std::copy(source_right.begin(), source_right.end(), right.begin());
        mix.capture(left, right);
        mix.apply(left, right);
        benchmark::DoNotOptimize(left.data());
    }
    // The range check runs after the timed loop, so its cost is not measured.
    if (!morvalet::bench::audio_in_range(left) || !morvalet::bench::audio_in_range(right))
        state.SkipWithError("the blend left the range of audio");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(block));
}
BENCHMARK(dry_wet_mix_half_wet)->Arg(256)->Arg(2048);

// One second at 44100 Hz to the given count: 48000 lengthens, 22050 halves.
void resample_sinc_one_second(benchmark::State& state) {
    std::vector<float> input(44100);
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<float>((i % 100) / 50.0 - 1.0);
    const auto target = static_cast<std::uint64_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(morvalet::resample::resample_sinc(input, target));
    // Items are output samples, so throughput compares across targets.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(target));
}
BENCHMARK(resample_sinc_one_second)->Arg(48000)->Arg(22050)->Unit(benchmark::kMillisecond);

}  // namespace
