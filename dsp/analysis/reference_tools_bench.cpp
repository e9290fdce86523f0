// The resampler and both stretches on one minute of stereo 48 kHz audio,
// beside the reference tools on the same file in the same run: sox's
// `rate -v` and `tempo`, and rubberband (no build or test dependency: the
// folder's bench-stretch script installs them and runs this). Each row
// reports its processor time; the rows of this process also their peak
// resident memory in MiB (a spawned tool's own figure would include this
// process's). Run pinned to one core:
//   taskset -c 2 dsp_analysis_bench --benchmark_filter=one_minute_stereo
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/benchmark_measures.hpp"
#include "dsp/analysis/stretch.hpp"
#include "dsp/resample.hpp"


namespace {

using namespace morvalet;
namespace fs = std::filesystem;

constexpr std::uint32_t rate = 48000;
constexpr std::size_t frames = 60 * rate;

// A chord over a little noise with a click every half second, on both
// sides, and the same as a 16-bit WAV file in a tmpfs folder.
struct OneMinute {
    std::vector<float> left, right;
    fs::path folder, wav;

    static OneMinute& get() {
        static OneMinute minute;
        return minute;
    }
    ~OneMinute() {
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }

private:
    OneMinute() : left(frames), right(frames) {
        std::uint32_t x = 0x9E3779B9u;
        for (std::size_t i = 0; i < frames; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            const double t = static_cast<double>(i) / rate;
            const double click = 0.4 * std::exp(-static_cast<double>(i % (rate / 2)) / 100.0);
            const double noise = 0.02 * (x * 0x1p-32 - 0.5);
            left[i] = static_cast<float>(0.3 * std::sin(2 * M_PI * 220 * t) + click + noise);
            right[i] = static_cast<float>(0.2 * std::sin(2 * M_PI * 330 * t) + click - noise);
        }
        std::string pattern = "/dev/shm/morvalet-stretch-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;
        folder = pattern;
        wav = folder / "in.wav";
        std::ofstream out(wav, std::ios::binary);
        const auto put = [&out](std::uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(value >> (8 * i)));
        };
        const auto data_bytes = static_cast<std::uint32_t>(frames * 4);
        out.write("RIFF", 4);
        put(36 + data_bytes, 4);
        out.write("WAVEfmt ", 8);
        put(16, 4);
        put(1, 2);
        put(2, 2);
        put(rate, 4);
        put(rate * 4, 4);
        put(4, 2);
        put(16, 2);
        out.write("data", 4);
        put(data_bytes, 4);
        for (std::size_t i = 0; i < frames; ++i)
            for (float v : {left[i], right[i]})
                put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::fmax(-1.0, std::fmin(1.0, v)) * 32767.0))), 2);
        if (!out) wav.clear();
    }
};

using morvalet::bench::take_peak_kb;

template <class Work>
void in_process(benchmark::State& state, Work work) {
    const OneMinute& minute = OneMinute::get();
    long peak_kb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        take_peak_kb();
        state.ResumeTiming();
        work(minute);
        state.PauseTiming();
        peak_kb = std::max(peak_kb, take_peak_kb());
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = static_cast<double>(peak_kb) / 1024;
}

void resample_one_minute_stereo(benchmark::State& state) {
    in_process(state, [](const OneMinute& m) {
        for (const auto* channel : {&m.left, &m.right})
            benchmark::DoNotOptimize(resample::resample_sinc(*channel, 60 * 44100));
    });
}
BENCHMARK(resample_one_minute_stereo)->Unit(benchmark::kSecond)->Iterations(2);

void stretch_one_minute_stereo(benchmark::State& state, stretch::StretchSettings settings) {
    in_process(state, [&settings](const OneMinute& m) {
        const std::span<const float> channels[] = {m.left, m.right};
        benchmark::DoNotOptimize(stretch::stretch(channels, rate, settings, {}));
    });
}
BENCHMARK_CAPTURE(stretch_one_minute_stereo, rhythmic_1_5, stretch::StretchSettings{1.5, 0, false})
    ->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK_CAPTURE(stretch_one_minute_stereo, tonal_1_5, stretch::StretchSettings{1.5, 0, true})
    ->Unit(benchmark::kSecond)->Iterations(2);

// Runs a tool to its end: its processor time is the row's time. `beside`
// names the row of the project's own work it is set against.
void reference_tool(benchmark::State& state, std::string beside, std::vector<std::string> arguments) {
    const OneMinute& minute = OneMinute::get();
    if (minute.wav.empty()) {
        state.SkipWithError("the input file could not be written");
        return;
    }
    for (auto& a : arguments) {
        if (a == "IN") a = minute.wav.native();
        if (a == "OUT") a = (minute.folder / "out.wav").native();
    }
    for (auto _ : state) {
        const auto run = morvalet::bench::run_program(arguments);
        if (!run.succeeded) {
            state.SkipWithError("the tool failed or is not installed");
            break;
        }
        state.SetIterationTime(run.cpu_seconds);
    }
    state.SetLabel(morvalet::bench::outside_label(arguments[0], beside));
}
BENCHMARK_CAPTURE(reference_tool, sox_rate_v_one_minute_stereo, std::string("resample_one_minute_stereo"),
                  std::vector<std::string>{"sox", "-q", "IN", "OUT", "rate", "-v", "44100"})
    ->Unit(benchmark::kSecond)->UseManualTime()->Iterations(2);
// sox's tempo factor is the speed: 1 / 1.5 makes it 1.5 times as long.
BENCHMARK_CAPTURE(reference_tool, sox_tempo_one_minute_stereo, std::string("stretch_one_minute_stereo/rhythmic_1_5"),
                  std::vector<std::string>{"sox", "-q", "IN", "OUT", "tempo", "0.6666667"})
    ->Unit(benchmark::kSecond)->UseManualTime()->Iterations(2);
BENCHMARK_CAPTURE(reference_tool, rubberband_one_minute_stereo, std::string("stretch_one_minute_stereo/tonal_1_5"),
                  std::vector<std::string>{"rubberband", "-q", "-t", "1.5", "IN", "OUT"})
    ->Unit(benchmark::kSecond)->UseManualTime()->Iterations(2);

}  // namespace
