#pragma once
// The clocks the studio reads, injected so that tests can set "now", and
// the wall-clock milliseconds every edit and job is stamped with.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "playback/feeder_state.hpp"

namespace morvalet::studio {

using Instant = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

// Seconds since 1970 × 1000 + nanoseconds / 1 000 000; the largest value on
// overflow and 0 before 1970. `nanoseconds` is below one second.
std::uint64_t wall_clock_milliseconds(std::int64_t seconds, std::uint32_t nanoseconds);
std::uint64_t wall_clock_milliseconds(WallTime time);

struct StudioClocks {
    std::function<Instant()> monotonic = [] { return std::chrono::steady_clock::now(); };
    std::function<WallTime()> wall = [] { return std::chrono::system_clock::now(); };
    // Starts a named detached thread; false when none could be started, and
    // then `thread_failure` gives the system's reason.
    feeder::ThreadStarter start_thread = feeder::start_named_thread;
    std::function<std::string()> thread_failure = feeder::thread_failure_reason;
    // Waits on the main thread; only scene preparations that settle the
    // studio by running its passes wait.
    std::function<void(std::chrono::milliseconds)> sleep = [](std::chrono::milliseconds time) {
        std::this_thread::sleep_for(time);
    };

    std::uint64_t wall_milliseconds() const { return wall_clock_milliseconds(wall()); }
};

}  // namespace morvalet::studio
