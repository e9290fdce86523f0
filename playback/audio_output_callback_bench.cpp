// The output callback around an engine with no tracks, 100 000 calls per
// block size, with the per-call times' 99th percentile and worst case as
// counters. The same engine work done bare (`engine::process_block` on an
// engine of its own) is timed beside it, so `rest_p99_us` shows what the
// callback adds: rings, monitor, guard, copy-out, meters and load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/block.hpp"
#include "hardware/channel_chunks.hpp"
#include "playback/audio_output_callback.hpp"

namespace {

using namespace morvalet;
using Clock = std::chrono::steady_clock;

// Each timed run makes this many callback calls at one block size.
constexpr std::size_t calls = 100000;

// Sorts in place and takes the element at floor(share × (size − 1)): for 100000 values and 0.99,
// index 98999.
double percentile(std::vector<double>& values, double share) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[at];
}

// range(0) is the frames passed to each call; the bench keeps the far end of every ring but drains
// only the meters.
void output_callback(benchmark::State& state) {
    const auto frames = static_cast<std::size_t>(state.range(0));
    audio::CallbackEnds ends;
    auto [feeder, feeder_end] = ring::make_ring<engine::EngineMessage>(256);
    auto [studio, studio_end] = ring::make_ring<engine::EngineMessage>(256);
    auto [disposal_end, disposals] = ring::make_ring<engine::Disposal>(512);
    auto [meter_end, meters] = ring::make_ring<audio::MeterSnapshot>(16);
    auto [arrivals, arrival_end] = ring::make_ring<audio::MonitorReader>(4);
    auto [return_end, returns] = ring::make_ring<audio::MonitorReader>(4);
    ends.feeder_messages = std::move(feeder_end);
    ends.studio_messages = std::move(studio_end);
    ends.disposals = std::move(disposal_end);
    ends.meter_snapshots = std::move(meter_end);
    ends.monitor_arrivals = std::move(arrival_end);
    ends.monitor_returns = std::move(return_end);
    auto figures = std::make_shared<audio::SharedFigures>();
    auto callback = std::make_unique<audio::OutputCallback>(48000, std::move(ends), figures);
    hardware::ChannelChunks chunks(2);
    // A bare engine with the same rate and largest block, with no pool attached, rendering into
    // the bench's own buffers.
    engine::Engine bare(48000, 2048);
    std::vector<float> left(frames), right(frames);

    std::vector<double> whole, block;
    whole.reserve(calls);
    block.reserve(calls);
    for (auto _ : state) {
        whole.clear();
        block.clear();
        for (std::size_t i = 0; i < calls; ++i) {
            auto channels = chunks.writable(frames);
            // t0 to t1 times the whole callback, and t1 to t2 the bare engine on the same frame
            // count.
            const auto t0 = Clock::now();
            (*callback)(channels, frames);
            const auto t1 = Clock::now();
            benchmark::DoNotOptimize(engine::process_block(bare, left, right));
            const auto t2 = Clock::now();
            whole.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            block.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
            // Emptying the meter ring each call keeps the snapshot push from finding it full.
            meters.skip(meters.waiting());
        }
    }
    const double whole_p99 = percentile(whole, 0.99);
    const double block_p99 = percentile(block, 0.99);
    state.counters["p99_us"] = whole_p99;
    // percentile sorted whole just before this, so its last element is the slowest call.
    state.counters["worst_us"] = whole.back();
    state.counters["block_p99_us"] = block_p99;
    // A difference of two percentiles, not a percentile of the per-call differences.
    state.counters["rest_p99_us"] = whole_p99 - block_p99;
}

// One iteration suffices because each run already gathers 100000 samples.
BENCHMARK(output_callback)->Arg(64)->Arg(256)->Arg(2048)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
