// The round trip of one block through a real host serving the test gain:
// from the studio raising word 4 to the host's word 5 reaching it.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "base/benchmark_measures.hpp"
#include "platform/process/process.hpp"
#include "plugins/protocol/protocol.hpp"
#include "plugins/protocol/region.hpp"
#include "plugins/protocol/region_words.hpp"

namespace morvalet::plugin_host {
namespace {

namespace words = bridge::region_words;
using Clock = std::chrono::steady_clock;

bool read_line(int fd) {
    char c = 0;
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, 20'000) <= 0 || ::read(fd, &c, 1) != 1) return false;
        if (c == '\n') return true;
    }
}

void round_trip(benchmark::State& state) {
    const auto n = static_cast<std::uint32_t>(state.range(0));
    auto region = bridge::Region::create(n, n);
    auto child = process::Child::start({MORVALET_PLUGIN_HOST_PROGRAM, {"run"}, process::Input::piped, true, false});
    if (!region || !child) {
        state.SkipWithError("no region or no host");
        return;
    }
    base::UniqueFd input = child->take_input();
    base::UniqueFd output = child->take_output();
    const protocol::Request load{protocol::Request::Load{
        protocol::PluginFormat::clap, std::string(MORVALET_TEST_CLAP_FOLDER) + "/test-plugins.clap",
        "org.morvalet.test.gain", 48000.0, n, region->path()}};
    (void)process::write_all(input.get(), protocol::write_request(load).value());
    std::uint64_t* w = region->words();
    if (!read_line(output.get())) {
        state.SkipWithError("the host did not load the gain");
        return;
    }
    while (words::load(w, words::state) != words::serving) std::this_thread::sleep_for(std::chrono::microseconds(100));

    std::vector<float> left(n, 0.25f), right(n, -0.25f);
    std::vector<double> trips;
    std::uint64_t chunks = 0;
    const std::uint64_t host_time_before = words::load(w, words::host_time);
    for (auto _ : state) {
        const auto start = Clock::now();
        auto outcome = region->exchange_block(left, right, std::nullopt, std::chrono::seconds(1), false, false);
        benchmark::DoNotOptimize(outcome);
        const std::uint64_t sent = words::load(w, words::studio_position);
        while (words::load(w, words::host_position) < sent) {
        }
        trips.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        ++chunks;
    }
    std::sort(trips.begin(), trips.end());
    if (!trips.empty()) {
        state.counters["median_us"] = trips[trips.size() / 2];
        state.counters["p99_us"] = trips[std::min(trips.size() - 1, trips.size() * 99 / 100)];
        state.counters["plugin_us"] =
            static_cast<double>(words::load(w, words::host_time) - host_time_before) / 1000.0 / static_cast<double>(chunks);
        // What the bridge costs a block on both sides together, beyond the
        // plug-in's own work: its goal is 5 us studio side plus 10 us host side.
        state.counters["bridge_us"] = state.counters["median_us"] - state.counters["plugin_us"];
        state.SetLabel(bench::goal_label("bridge_us", "<=", "15"));
    }
    state.counters["late"] = static_cast<double>(words::load(w, words::late_blocks));
    (void)process::write_all(input.get(), "\"quit\"\n");
    input = base::UniqueFd();
    (void)child->wait();
}
BENCHMARK(round_trip)->Arg(64)->Arg(128)->Arg(256)->Iterations(20000);

}  // namespace
}  // namespace morvalet::plugin_host
