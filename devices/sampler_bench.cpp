// The sampler renders on the audio thread for every track that plays a
// sampled instrument: all 96 voices sounding while a pitch bend glides is its
// heaviest load. Measured beside fluidsynth rendering 96 held notes of the
// General MIDI sound font into a file (reverb and chorus off, polyphony 96)
// in the same run; this folder's bench-sampler script installs both and
// runs them. Each row's counter "cpu_per_second" is the processor time
// one second of output costs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/benchmark_measures.hpp"
#include "devices/sampler_kernel.hpp"
#include "devices/samples_for_tests.hpp"


namespace {

using namespace morvalet::devices;
namespace fs = std::filesystem;

constexpr std::uint32_t rate = 48000;
constexpr std::size_t block = 256;
constexpr std::int32_t lowest_key = 30;  // 96 keys from here

// A 16-bit recording of 20 s with one or two channels: two detuned
// partials over a little noise, as an instrument sample file arrives.
std::shared_ptr<const SampleData> instrument_recording(std::size_t channels) {
    std::uint32_t noise = 0x12345678u;
    const auto floats = testing::float_recording(20 * rate, channels, [&](std::size_t c, std::size_t i) {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        const double t = static_cast<double>(i) / rate;
        return 0.4 * std::sin(2.0 * 3.141592653589793 * (261.63 + 0.7 * c) * t) +
               0.1 * std::sin(2.0 * 3.141592653589793 * 523.25 * t) + 0.02 * (noise * 0x1p-32 - 0.5);
    });
    return testing::as_int16(*floats);
}

// One zone per octave, rooted in its middle, all playing the one recording.
SampledInstrument sustained_instrument() {
    SampledInstrument instrument;
    for (std::int32_t octave = 0; octave < 9; ++octave) {
        const std::int32_t low = (lowest_key + 12 * octave) * 100;
        instrument.zones.push_back({1, low + 600, low, low + 1199, 0.0f, 1.0f, 0.5f});
    }
    instrument.articulation = {Articulation::Sustained{0.4}};
    return instrument;
}

void sampler_ninety_six_voices_gliding(benchmark::State& state) {
    testing::TestSamples samples;
    samples.put(1, instrument_recording(static_cast<std::size_t>(state.range(0))));
    SamplerKernel kernel(std::make_shared<const SampledInstrument>(sustained_instrument()), rate, block);
    EventContext context;
    context.samples = &samples;
    context.sample_rate = rate;
    std::vector<float> left(block), right(block);
    constexpr std::size_t blocks = (rate + block - 1) / block;  // a second
    for (auto _ : state) {
        state.PauseTiming();
        kernel.reset();
        for (std::int32_t i = 0; i < 96; ++i) kernel.note_event(NoteEvent::note_on((lowest_key + i) * 100, 0.8f), context);
        state.ResumeTiming();
        for (std::size_t b = 0; b < blocks; ++b) {
            // A new bend target every block keeps the glide running.
            kernel.note_event(NoteEvent::pitch_bend(b % 2 == 0 ? 1.0f : -1.0f), context);
            std::fill(left.begin(), left.end(), 0.0f);
            std::fill(right.begin(), right.end(), 0.0f);
            ProcessContext process{left, right, {}, context, std::nullopt};
            kernel.process(process);
            benchmark::DoNotOptimize(left.data());
        }
    }
    std::size_t sounding = 0;
    for (const SamplerVoice& voice : kernel.voices()) sounding += voice.is_idle() ? 0 : 1;
    if (sounding != 96) state.SkipWithError("not every voice sounded to the end");
    if (!morvalet::bench::audio_in_range(left) || !morvalet::bench::audio_in_range(right))
        state.SkipWithError("the sampler's output left the range of audio");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(blocks * block));
    state.counters["cpu_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate |
                                                                        benchmark::Counter::kInvert);
}
// Mono recordings, as the sound font's organ has, and stereo ones.
BENCHMARK(sampler_ninety_six_voices_gliding)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void put_be(std::string& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// A Standard MIDI File of one track: 96 organ notes held for `seconds`,
// the pitch bend moving every 250 frames, like the sampler's run.
std::string held_notes_file(int seconds) {
    std::string track;
    const auto event = [&track](std::uint32_t delta, std::initializer_list<int> bytes) {
        // A variable-length delta.
        std::uint32_t buffer = delta & 0x7f;
        while ((delta >>= 7) != 0) buffer = (buffer << 8) | 0x80 | (delta & 0x7f);
        for (;;) {
            track.push_back(static_cast<char>(buffer & 0xff));
            if (!(buffer & 0x80)) break;
            buffer >>= 8;
        }
        for (int b : bytes) track.push_back(static_cast<char>(b));
    };
    // The church organ: one looping recording per note, so 96 notes are 96
    // voices that hold.
    event(0, {0xc0, 19});
    for (int i = 0; i < 96; ++i) event(0, {0x90, lowest_key + i, 101});
    // 120 beats a minute at 480 ticks a beat: 960 ticks a second; a bend
    // every 5 ticks is every 250 frames.
    const int bends = seconds * 960 / 5;
    for (int i = 0; i < bends; ++i) event(5, {0xe0, 0, i % 2 == 0 ? 0x50 : 0x30});
    for (int i = 0; i < 96; ++i) event(0, {0x80, lowest_key + i, 0});
    event(0, {0xff, 0x2f, 0x00});
    std::string file = "MThd";
    put_be(file, 6, 4);
    put_be(file, 0, 2);
    put_be(file, 1, 2);
    put_be(file, 480, 2);
    file += "MTrk";
    put_be(file, static_cast<std::uint32_t>(track.size()), 4);
    return file + track;
}

// The child's processor time in seconds, or -1 when it failed.
double run_tool(const std::vector<std::string>& arguments) {
    const auto run = morvalet::bench::run_program(arguments);
    return run.succeeded ? run.cpu_seconds : -1;
}

// fluidsynth's cost of one more second: a long and a short render of the
// same notes, so that loading the 140 MB sound font drops out.
void fluidsynth_ninety_six_notes(benchmark::State& state) {
    const fs::path font = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
    std::string pattern = "/dev/shm/morvalet-sampler-bench-XXXXXX";
    if (!fs::exists(font) || ::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("fluidsynth's sound font is missing: run devices/bench-sampler");
        return;
    }
    const fs::path folder = pattern;
    constexpr int short_seconds = 2, long_seconds = 32;
    for (int seconds : {short_seconds, long_seconds})
        std::ofstream(folder / (std::to_string(seconds) + ".mid"), std::ios::binary) << held_notes_file(seconds);
    const auto render = [&](int seconds) {
        return run_tool({"fluidsynth", "-n", "-i", "-q", "-R", "0", "-C", "0", "-r", "48000", "-o",
                         "synth.polyphony=96", "-o", "synth.cpu-cores=1", "-F", (folder / "out.wav").native(),
                         font.native(), (folder / (std::to_string(seconds) + ".mid")).native()});
    };
    double total = 0.0;
    for (auto _ : state) {
        const double brief = render(short_seconds);
        const double lengthy = render(long_seconds);
        if (brief < 0 || lengthy < 0) {
            state.SkipWithError("fluidsynth failed");
            break;
        }
        const double per_second = (lengthy - brief) / (long_seconds - short_seconds);
        total += per_second;
        state.SetIterationTime(per_second);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    state.counters["cpu_per_second"] = total / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.SetLabel(morvalet::bench::outside_label("fluidsynth", "sampler_ninety_six_voices_gliding/1"));
}
BENCHMARK(fluidsynth_ninety_six_notes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
