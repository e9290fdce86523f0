// The synth renders on the audio thread for every track that plays it: a
// block with every voice busy is its heaviest load; a figure of short notes
// overlapping, each with its filter envelope moving, is what a song asks of
// it most. The figure is timed in each form the processor can run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "base/benchmark_measures.hpp"
#include "devices/synth_kernel.hpp"
#include "dsp/lane_form.hpp"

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

// A pluck (saw, filter envelope of 3.4 octaves, no sustain) playing a note
// every 1500 frames, each let go after 6000 frames, in 128-frame blocks:
// about seven voices sound at once, their filters moving all the time. One
// iteration is a second of sound.
void synth_figure(benchmark::State& state) {
    const auto form = static_cast<morvalet::dsp::LaneForm>(state.range(0));
    if (!morvalet::dsp::lane_form_supported(form)) {
        state.SkipWithError("this processor cannot run the form");
        return;
    }
    SynthKernel kernel(48000, form);
    const std::pair<std::uint32_t, double> pluck[] = {{102, 520},  {103, 0.35}, {104, 4080}, {105, 0.002},
                                                      {106, 0.24}, {107, 0},    {108, 0.25}, {109, 9}};
    for (const auto& [number, value] : pluck) (void)kernel.set_parameter(number, KernelValue::of_number(value));
    EventContext context;
    context.sample_rate = 48000;
    constexpr std::size_t block = 128;
    std::vector<float> left(block), right(block);
    std::uint64_t frame = 0, id = 0;
    // Made once, as the engine's event lists are, so that no allocation is timed.
    std::vector<TimedNoteEvent> events;
    events.reserve(8);
    for (auto _ : state) {
        for (std::size_t b = 0; b < 48000 / block; ++b, frame += block) {
            events.clear();
            for (std::uint64_t f = frame; f < frame + block; ++f) {
                if (f % 1500 == 0)
                    events.push_back({std::nullopt, f - frame, ++id, 1e9, 0,
                                      static_cast<std::int32_t>(3600 + 100 * (id * 7 % 24)), 0.8f,
                                      TimedNoteEventKind::note_on});
                if (f % 1500 == 0 && id > 4)
                    events.push_back({std::nullopt, f - frame, id - 4, 1e9, 0, 0, 0.0f, TimedNoteEventKind::note_off});
            }
            std::fill(left.begin(), left.end(), 0.0f);
            std::fill(right.begin(), right.end(), 0.0f);
            ProcessContext process{left, right, events, context, std::nullopt};
            kernel.process(process);
            benchmark::DoNotOptimize(left.data());
        }
    }
    if (!morvalet::bench::audio_in_range(left) || !morvalet::bench::audio_in_range(right))
        state.SkipWithError("the synth's output left the range of audio");
    state.SetLabel(std::string(morvalet::dsp::lane_form_name(form)));
    state.SetItemsProcessed(state.iterations() * 48000);
}
BENCHMARK(synth_figure)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
