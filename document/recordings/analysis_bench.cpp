// The analysis of a recording runs on a background job before its clip can
// show a tempo: two minutes (the most it looks at) of stereo 48 kHz should
// take well under two seconds on one core. Reading a kept record instead
// should cost next to nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <vector>

#include "base/temporary_folder_for_tests.hpp"
#include "document/recordings/analyse_recording.hpp"
#include "dsp/analysis/key.hpp"
#include "dsp/analysis/onset.hpp"
#include "dsp/analysis/tempo.hpp"

namespace {

using namespace morvalet;

constexpr std::uint32_t rate = 48000;

// Two minutes of a held chord under clicks on the eighth notes and some noise.
std::vector<std::vector<float>> two_minutes() {
    const std::size_t frames = std::size_t{120} * rate;
    std::vector<std::vector<float>> channels(2, std::vector<float>(frames));
    std::mt19937 random(3);
    std::normal_distribution<float> noise(0.0f, 0.01f);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        double chord = 0.0;
        for (const double f : {220.0, 277.18, 329.63}) chord += 0.15 * std::sin(2.0 * std::numbers::pi * f * t);
        const double since_click = std::fmod(t, 0.25);
        const double click = since_click < 0.005 ? 0.6 * std::exp(-since_click * 800.0) : 0.0;
        channels[0][i] = static_cast<float>(chord + click) + noise(random);
        channels[1][i] = static_cast<float>(chord - click) + noise(random);
    }
    return channels;
}

void analyse_two_minutes_of_stereo(benchmark::State& state) {
    const auto channels = two_minutes();
    for (auto _ : state) benchmark::DoNotOptimize(analysis::analyse_recording(channels, rate));
}
BENCHMARK(analyse_two_minutes_of_stereo)->Unit(benchmark::kMillisecond);

// The stages on their own, to see where the time goes.
const std::vector<float>& mono() {
    static const std::vector<float> mix = [] {
        const auto channels = two_minutes();
        return analysis::mono_mix(channels, channels[0].size());
    }();
    return mix;
}
void estimate_tempo_of_two_minutes(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(analysis::estimate_tempo(mono(), rate));
}
BENCHMARK(estimate_tempo_of_two_minutes)->Unit(benchmark::kMillisecond);
void estimate_key_of_two_minutes(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(analysis::estimate_key(mono(), rate));
}
BENCHMARK(estimate_key_of_two_minutes)->Unit(benchmark::kMillisecond);
void onset_strength_of_two_minutes(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(analysis::spectral_flux(mono(), rate, 4, 0.023));
}
BENCHMARK(onset_strength_of_two_minutes)->Unit(benchmark::kMillisecond);

void read_kept_record(benchmark::State& state) {
    base::testing::TemporaryFolder store;
    units::ContentHash hash{};
    hash.bytes[0] = 0x5a;
    const analysis::Record record{.version = 1,
                                  .seconds = 187.25,
                                  .tempo = analysis::TempoRecord{123.75, 0.85f, 0.0625, false},
                                  .key = analysis::KeyRecord{9, true, 0.4f},
                                  .rhythmic = true};
    if (!analysis::write_record(store.path(), hash, record)) std::abort();
    for (auto _ : state) {
        auto read = analysis::read_record(store.path(), hash);
        if (!read) state.SkipWithError("the record did not read back");
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(read_kept_record)->Unit(benchmark::kMicrosecond);

}  // namespace
