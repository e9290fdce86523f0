// The spectrum watch runs on every window pass and rebuilds its candidates
// from the song each time: with 16 devices on the shown track, 4 of them
// equalisers, one call should take at most 10 µs on one core and touch no
// file.
#include <benchmark/benchmark.h>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "playback/audio_output.hpp"

namespace {

using namespace morvalet;

void BM_WatchSpectrum(benchmark::State& state) {
    studio::testing::StudioFixture fixture;
    fixture.with_output = true;
    fixture.devices->devices = {{{"default", "Default Audio Device"}, 2, true}};
    auto studio = fixture.open();
    if (!audio::open_output(*studio->output)) {
        state.SkipWithError("no output");
        return;
    }
    model::ObjectId voice{};
    for (const auto& [id, record] : studio->song()->tracks)
        if (record.name == "Voice") voice = id;
    const model::DeviceKind others[] = {model::DeviceKind::compressor, model::DeviceKind::delay,
                                        model::DeviceKind::filter};
    for (int i = 0; i < 16; ++i) {
        const model::DeviceKind kind = i % 4 == 0 ? model::DeviceKind::equalizer : others[i % 3];
        studio->apply_edit(
            command::edit::AddDevice{voice, command::Placement::last(), static_cast<std::uint8_t>(kind), {}});
    }
    studio->shown_track = voice;
    for (auto _ : state) studio->watch_spectrum(true);
    state.counters["spectra"] = static_cast<double>(studio->spectra.size());
}

}  // namespace

BENCHMARK(BM_WatchSpectrum)->Unit(benchmark::kMicrosecond);
