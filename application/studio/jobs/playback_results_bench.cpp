// One of the playback side's shared lists under a producer that appends as
// fast as it can, while the main thread empties it every 16 ms with about
// 1000 entries waiting and then does its work on them (here: keeping them as
// status texts) with the lock let go. The producer's longest wait for one
// append shows whether a drain ever holds the lock for more than a swap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <string>
#include <thread>

#include "playback/feeder_mailbox.hpp"

namespace {

using Clock = std::chrono::steady_clock;

void BM_QueueDrainContended(benchmark::State& state) {
    constexpr int drains = 20;
    double longest_wait_us = 0.0;
    double longest_take_us = 0.0;  // the drain's whole time under the lock
    for (auto _ : state) {
        morvalet::feeder::SharedList<std::string> list;
        std::atomic<bool> stop{false};
        std::atomic<std::size_t> appended{0};
        double longest = 0.0;
        std::thread producer([&] {
            while (!stop.load(std::memory_order_relaxed)) {
                const auto before = Clock::now();
                list.append("a recording could not be played: NoChannels");
                const double waited = std::chrono::duration<double, std::micro>(Clock::now() - before).count();
                longest = std::max(longest, waited);
                // About 1000 entries per 16 ms, as a busy playback side.
                if (appended.fetch_add(1, std::memory_order_relaxed) % 64 == 63)
                    std::this_thread::sleep_for(std::chrono::microseconds(900));
            }
        });
        std::deque<std::string> status;
        std::size_t taken = 0;
        for (int i = 0; i < drains; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            const auto before_take = Clock::now();
            auto items = list.take();
            longest_take_us = std::max(
                longest_take_us, std::chrono::duration<double, std::micro>(Clock::now() - before_take).count());
            taken += items.size();
            for (auto& item : items) {
                status.push_back("[studio] " + item);
                while (status.size() > 50) status.pop_front();
            }
        }
        stop = true;
        producer.join();
        longest_wait_us = std::max(longest_wait_us, longest);
        benchmark::DoNotOptimize(status);
        state.counters["taken_per_drain"] = static_cast<double>(taken) / drains;
    }
    state.counters["producer_longest_wait_us"] = longest_wait_us;
    state.counters["longest_take_us"] = longest_take_us;
}

}  // namespace

BENCHMARK(BM_QueueDrainContended)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
