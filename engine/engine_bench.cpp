#include <benchmark/benchmark.h>

#include <vector>

#include "devices/effect_kernel.hpp"
#include "devices/kernels_for_tests.hpp"
#include "engine/block.hpp"
#include "engine/engine_for_tests.hpp"

namespace morvalet::engine {
namespace {

// A song of 64 tracks, each a clip through one effect, with a note lane on
// every track: one 256-frame block as the audio callback renders it, plain
// and with automation (cut into 32-frame sub-blocks).
void fill(Engine& engine, bool automated) {
    std::vector<EngineTrack> tracks;
    for (std::uint64_t j = 0; j < 64; ++j) {
        std::vector<KernelPointer> chain;
        chain.push_back(
            devices::make_effect_blueprint<devices::testing::GainKernel>()->build(48000, 256));
        EngineTrack track = testing::make_track(
            j + 1, std::make_unique<testing::RecordingInstrument>(), std::move(chain), 0.5f, 0.1f);
        AudioClip clip;
        clip.end = 1e6;
        clip.audio_id = 1;
        track.clips.push_back(clip);
        for (int i = 0; i < 1000; ++i) track.notes.push_back({i * 0.5, i * 0.5 + 0.25, 6000, 0.5f});
        tracks.push_back(std::move(track));
    }
    testing::install_tracks(engine, std::move(tracks));
    auto audio = std::make_shared<devices::SampleData>();
    audio->float_channels = {std::vector<float>(48000 * 60, 0.1f)};
    audio->frames = 48000 * 60;
    audio->rate = 48000;
    engine.shared_audio.put(1, audio);
    if (automated) {
        engine.automation.push_back(
            {std::nullopt, AutomationKind::track_volume, 3, 0, {{0.0, -6.0}, {400.0, 0.0}}, 0});
    }
    testing::start_playing(engine, 0.0);
}

void render_blocks(benchmark::State& state) {
    Engine engine(48000, 256);
    fill(engine, state.range(0) != 0);
    std::vector<float> left(256), right(256);
    for (auto _ : state) {
        // The instruments' logs fill up; keep them from growing the work.
        for (EngineTrack& track : engine.tracks) {
            auto& instrument = static_cast<testing::RecordingInstrument&>(*track.instrument);
            instrument.events.clear();
            instrument.calls.clear();
            instrument.parameters.clear();
        }
        benchmark::DoNotOptimize(process_block(engine, left, right));
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(render_blocks)->Arg(0)->Arg(1);

}  // namespace
}  // namespace morvalet::engine
