// The studio side's audio-thread work on a region: writing one event, and
// exchanging one block whose host output is already there.
#include <benchmark/benchmark.h>

#include <vector>

#include "plugins/protocol/region.hpp"
#include "plugins/protocol/region_words.hpp"

namespace morvalet::bridge {
namespace {

namespace words = region_words;

void push_event(benchmark::State& state) {
    auto region = Region::create(256, 256);
    if (!region) {
        state.SkipWithError("no region");
        return;
    }
    std::uint64_t* w = region->words();
    std::uint64_t pushed = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(region->push_event(3, {words::parameter_value, 0, 0x3FF0000000000000ull, 7}));
        // The host takes them as fast as they come.
        if (++pushed % 1024 == 0) words::store(w, words::events_read, pushed);
    }
}
BENCHMARK(push_event);

void exchange_block(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    auto region = Region::create(n, n);
    if (!region) {
        state.SkipWithError("no region");
        return;
    }
    std::uint64_t* w = region->words();
    words::store(w, words::state, words::serving);
    std::vector<float> left(n, 0.25f), right(n, -0.25f);
    for (auto _ : state) {
        // The host's output of the block before is there.
        words::store(w, words::host_position, words::load(w, words::studio_position));
        auto outcome = region->exchange_block(left, right, std::nullopt, std::chrono::nanoseconds::zero(), false, false);
        benchmark::DoNotOptimize(outcome);
        benchmark::DoNotOptimize(left.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}
BENCHMARK(exchange_block)->Arg(64)->Arg(128)->Arg(256)->Arg(1024);

}  // namespace
}  // namespace morvalet::bridge
