// The cost of the blocks fed on the audio thread, per block of 512 frames,
// and of the offline onset analysis of one minute. The loudness meter also
// measures ten minutes of stereo noise beside ffmpeg's ebur128 filter (with
// its true peak) on the same samples in the same run; run it pinned to one
// core: taskset -c 2 dsp_analysis_bench --benchmark_filter=ten_minutes
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/benchmark_measures.hpp"
#include "dsp/analysis/key.hpp"
#include "dsp/analysis/loudness.hpp"
#include "dsp/analysis/onset.hpp"
#include "dsp/analysis/signals_for_tests.hpp"
#include "dsp/analysis/spectrum.hpp"
#include "dsp/analysis/tempo.hpp"
#include "dsp/analysis/true_peak.hpp"


namespace {

using namespace morvalet;
namespace fs = std::filesystem;

const std::vector<float>& block() {
    static const auto samples = analysis::testing::sine(997, 0.5, 512.0 / 48000, 48000);
    return samples;
}

void loudness_meter_process(benchmark::State& state) {
    loudness::Meter meter(48000);
    for (auto _ : state) meter.process(block(), block());
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(loudness_meter_process);

constexpr std::size_t ten_minutes = 600 * 48000;

// Ten minutes of uniform stereo noise at a quarter of full scale, and the
// same as a 32-bit float WAV file in a tmpfs folder.
struct TenMinutesOfNoise {
    std::vector<float> left, right;
    fs::path folder, wav;

    static TenMinutesOfNoise& get() {
        static TenMinutesOfNoise noise;
        return noise;
    }
    ~TenMinutesOfNoise() {
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }

private:
    TenMinutesOfNoise() : left(ten_minutes), right(ten_minutes) {
        std::uint32_t x = 0x2545F491u;
        const auto next = [&x] {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            return static_cast<float>(x * 0x1p-32 - 0.5) * 0.5f;
        };
        for (std::size_t i = 0; i < ten_minutes; ++i) {
            left[i] = next();
            right[i] = next();
        }
        std::string pattern = "/dev/shm/morvalet-loudness-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;
        folder = pattern;
        wav = folder / "noise.wav";
        std::ofstream out(wav, std::ios::binary);
        const auto put = [&out](std::uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(value >> (8 * i)));
        };
        const std::uint32_t data_bytes = static_cast<std::uint32_t>(ten_minutes * 8);
        out.write("RIFF", 4);
        put(36 + data_bytes, 4);
        out.write("WAVEfmt ", 8);
        put(16, 4);
        put(3, 2);  // IEEE float
        put(2, 2);
        put(48000, 4);
        put(48000 * 8, 4);
        put(8, 2);
        put(32, 2);
        out.write("data", 4);
        put(data_bytes, 4);
        std::vector<float> frames(2 * 48000);
        for (std::size_t at = 0; at < ten_minutes; at += 48000) {
            for (std::size_t i = 0; i < 48000; ++i) {
                frames[2 * i] = left[at + i];
                frames[2 * i + 1] = right[at + i];
            }
            out.write(reinterpret_cast<const char*>(frames.data()), static_cast<std::streamsize>(frames.size() * 4));
        }
        if (!out) wav.clear();
    }
};

void loudness_meter_ten_minutes(benchmark::State& state) {
    const TenMinutesOfNoise& noise = TenMinutesOfNoise::get();
    for (auto _ : state) {
        loudness::Meter meter(48000);
        for (std::size_t at = 0; at < ten_minutes; at += 512) {
            const std::size_t n = std::min<std::size_t>(512, ten_minutes - at);
            meter.process(std::span(noise.left).subspan(at, n), std::span(noise.right).subspan(at, n));
        }
        benchmark::DoNotOptimize(meter);
    }
}
BENCHMARK(loudness_meter_ten_minutes)->Unit(benchmark::kSecond)->Iterations(3);

// The child's processor time in seconds, or -1 when it failed.
double run_tool(const std::vector<std::string>& arguments) {
    const auto run = morvalet::bench::run_program(arguments);
    return run.succeeded ? run.cpu_seconds : -1;
}

// ffmpeg's processor time, reading the file included.
void ffmpeg_ebur128_ten_minutes(benchmark::State& state) {
    const TenMinutesOfNoise& noise = TenMinutesOfNoise::get();
    if (noise.wav.empty()) {
        state.SkipWithError("the noise file could not be written");
        return;
    }
    for (auto _ : state) {
        const double used = run_tool({"ffmpeg", "-nostdin", "-loglevel", "error", "-threads", "1", "-i",
                                      noise.wav.native(), "-af", "ebur128=peak=true", "-f", "null", "-"});
        if (used < 0) {
            state.SkipWithError("ffmpeg failed");
            break;
        }
        state.SetIterationTime(used);
    }
    state.SetLabel(morvalet::bench::outside_label("ffmpeg ebur128", "loudness_meter_ten_minutes"));
}
BENCHMARK(ffmpeg_ebur128_ten_minutes)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

void spectrum_magnitude_db(benchmark::State& state) {
    auto analyser = spectrum::Analyser::create(48000, 4096);
    for (auto _ : state) spectrum::magnitude_db(*analyser, block(), block());
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(spectrum_magnitude_db);

void true_peak_push(benchmark::State& state) {
    dsp::TruePeakDetector detector;
    double peak = 0.0;
    for (auto _ : state)
        for (float x : block()) peak = std::max(peak, detector.push(x));
    benchmark::DoNotOptimize(peak);
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(true_peak_push);

void spectral_flux_one_minute(benchmark::State& state) {
    const auto minute = analysis::testing::sine(440, 0.5, 60.0, 48000);
    for (auto _ : state) benchmark::DoNotOptimize(analysis::spectral_flux(minute, 48000, 4, 0.023));
}
BENCHMARK(spectral_flux_one_minute)->Unit(benchmark::kMillisecond);

// A click every half second over a low tone: both estimators have work to do.
const std::vector<float>& clicks_over_a_tone() {
    static const auto samples = [] {
        auto out = analysis::testing::sine(220, 0.2, 60.0, 48000);
        for (std::size_t at = 12000; at < out.size(); at += 24000) out[at] += 0.8f;
        return out;
    }();
    return samples;
}

void estimate_tempo_one_minute(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(analysis::estimate_tempo(clicks_over_a_tone(), 48000));
}
BENCHMARK(estimate_tempo_one_minute)->Unit(benchmark::kMillisecond);

void estimate_key_one_minute(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(analysis::estimate_key(clicks_over_a_tone(), 48000));
}
BENCHMARK(estimate_key_one_minute)->Unit(benchmark::kMillisecond);

// What the recording analysis cache asks of a recording at its cap: tempo
// and key of two minutes of mono 48 kHz audio, one after the other.
void tempo_and_key_two_minutes(benchmark::State& state) {
    static const auto samples = [] {
        auto out = analysis::testing::sine(220, 0.2, 120.0, 48000);
        for (std::size_t at = 12000; at < out.size(); at += 24000) out[at] += 0.8f;
        return out;
    }();
    for (auto _ : state) {
        benchmark::DoNotOptimize(analysis::estimate_tempo(samples, 48000));
        benchmark::DoNotOptimize(analysis::estimate_key(samples, 48000));
    }
}
BENCHMARK(tempo_and_key_two_minutes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
