#include <benchmark/benchmark.h>

#include <vector>

#include "graph/routing.hpp"

namespace morvalet::routing {
namespace {

// A mix of 64 tracks in 8 groups, each track sending to one shared effect
// track, every eighth one slow enough to delay its neighbours: one block of
// every step, as the audio thread walks it.
std::vector<RoutingTrack> mixing_desk() {
    std::vector<RoutingTrack> tracks;
    const std::uint64_t effect = 1000;
    for (std::uint64_t g = 0; g < 8; ++g) {
        RoutingTrack group;
        group.id = 100 + g;
        tracks.push_back(group);
        for (std::uint64_t c = 0; c < 8; ++c) {
            RoutingTrack child;
            child.id = 200 + g * 8 + c;
            child.parent = group.id;
            child.sends = {{effect, 0.3f}};
            child.strip_latency = c == 0 ? 64 : 0;
            tracks.push_back(child);
        }
    }
    RoutingTrack shared;
    shared.id = effect;
    tracks.push_back(shared);
    return tracks;
}

void MixEveryStep(benchmark::State& state) {
    const auto frames = static_cast<std::size_t>(state.range(0));
    Routing routing = order_tracks(mixing_desk(), 0, 48'000, frames);
    std::vector<float> left(frames), right(frames);
    for (auto _ : state) {
        for (std::size_t step = 0; step < routing.steps.size(); ++step) {
            mix_inputs(routing, step, left, right);
            benchmark::DoNotOptimize(left.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(frames));
}
BENCHMARK(MixEveryStep)->Arg(64)->Arg(512);

void OrderTracks(benchmark::State& state) {
    const auto tracks = mixing_desk();
    for (auto _ : state) benchmark::DoNotOptimize(order_tracks(tracks, 0, 48'000, 512));
}
BENCHMARK(OrderTracks);

}  // namespace
}  // namespace morvalet::routing
