// What the clocked run's block loop adds to the engine's own work: the same
// song, blocks of 128 frames, once through the bare engine and once through
// the loop (never sleeping, processor times not read).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/block.hpp"
#include "engine/messages.hpp"
#include "playback/benchmark/runs.hpp"
#include "playback/benchmark/test_songs.hpp"

namespace morvalet::benchmark {
namespace {

constexpr std::uint64_t block = 128;
constexpr std::uint64_t blocks_per_pass = 1000;

PreparedEngine playing_engine() {
    auto built = build_test_song({8, 8, false, std::nullopt});
    if (!built) std::abort();
    auto prepared = prepare_engine(playable(built->song.history, std::nullopt), block, true);
    if (!prepared) std::abort();
    (void)engine::apply_message(*prepared->engine, engine::message::Play{units::Rational{}.parts()});
    return std::move(*prepared);
}

void EngineAlone(::benchmark::State& state) {
    PreparedEngine prepared = playing_engine();
    std::vector<float> left(block), right(block);
    for (auto _ : state)
        for (std::uint64_t i = 0; i < blocks_per_pass; ++i)
            if (!engine::process_block(*prepared.engine, left, right)) state.SkipWithError("refused");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * blocks_per_pass));
}
BENCHMARK(EngineAlone)->Unit(::benchmark::kMillisecond);

void ThroughTheBlockLoop(::benchmark::State& state) {
    PreparedEngine prepared = playing_engine();
    RunOptions options;
    options.proc = "/nonexistent";
    for (auto _ : state)
        if (!run_blocks(*prepared.engine, block, blocks_per_pass, Duration::zero(), options))
            state.SkipWithError("refused");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * blocks_per_pass));
}
BENCHMARK(ThroughTheBlockLoop)->Unit(::benchmark::kMillisecond);

}  // namespace
}  // namespace morvalet::benchmark
