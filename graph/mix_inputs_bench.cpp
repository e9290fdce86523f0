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

// One step of one input over 256 frames, in the three ways an input is
// read: a plain sum, through delay lines, and a send whose level glides.
enum class InputKind { Plain, Delayed, GlidingSend };

void MixOneInput(benchmark::State& state, InputKind kind) {
    constexpr std::size_t frames = 256;
    std::vector<RoutingTrack> tracks(2);
    tracks[0].id = 1;
    tracks[1].id = 2;
    if (kind == InputKind::GlidingSend) tracks[1].sends = {{1, 0.5f}};
    // A slow partner on the same port gives the quick input its lines.
    if (kind == InputKind::Delayed) {
        tracks.push_back({.parent = 1, .id = 3, .strip_latency = 16});
        tracks[1].parent = 1;
    }
    Routing routing = order_tracks(tracks, 0, 48'000, frames);
    std::size_t step = 0;
    RoutingInput* only = nullptr;
    for (std::size_t s = 0; s < routing.steps.size(); ++s) {
        if (routing.steps[s].identity != NodeRole{NodeRole::Kind::Strip, 1}) continue;
        step = s;
        for (RoutingInput& input : routing.steps[s].inputs) {
            const bool wanted = kind == InputKind::Plain
                                    ? input.producer.kind == NodeRole::Kind::Source
                                : kind == InputKind::Delayed ? input.delay_lines.has_value()
                                                             : input.send;
            if (wanted) only = &input;
        }
    }
    if (only == nullptr) {
        state.SkipWithError("no such input");
        return;
    }
    auto& inputs = routing.steps[step].inputs;
    RoutingInput kept = std::move(*only);
    inputs.clear();
    inputs.push_back(std::move(kept));
    std::vector<float> left(frames), right(frames);
    float level = 0.25f;
    for (auto _ : state) {
        if (kind == InputKind::GlidingSend) {
            level = level == 0.25f ? 0.75f : 0.25f;
            inputs.front().gain.set_target(level);  // 480 frames: glides all block
        }
        mix_inputs(routing, step, left, right);
        benchmark::DoNotOptimize(left.data());
    }
}
BENCHMARK_CAPTURE(MixOneInput, plain, InputKind::Plain);
BENCHMARK_CAPTURE(MixOneInput, delayed, InputKind::Delayed);
BENCHMARK_CAPTURE(MixOneInput, gliding_send, InputKind::GlidingSend);

void OrderTracks(benchmark::State& state) {
    const auto tracks = mixing_desk();
    for (auto _ : state) benchmark::DoNotOptimize(order_tracks(tracks, 0, 48'000, 512));
}
BENCHMARK(OrderTracks);

}  // namespace
}  // namespace morvalet::routing
