// The cost of the blocks fed on the audio thread, per block of 512 frames,
// and of the offline onset analysis of one minute.
#include <benchmark/benchmark.h>

#include "dsp/analysis/key.hpp"
#include "dsp/analysis/loudness.hpp"
#include "dsp/analysis/onset.hpp"
#include "dsp/analysis/signals_for_tests.hpp"
#include "dsp/analysis/spectrum.hpp"
#include "dsp/analysis/tempo.hpp"
#include "dsp/analysis/true_peak.hpp"

namespace {

using namespace morvalet;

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

}  // namespace
