#pragma once
// Processing time summed per device for the load meters.
#include <chrono>
#include <cstdint>

namespace morvalet::engine {

struct TimeAccumulator {
    std::uint64_t seconds = 0;
    std::uint32_t nanoseconds = 0;  // below 10^9
};

// Reads a monotonic clock, as time since some fixed point. The engine reads
// it before and after every device call for the load meters; tests hand the
// engine a clock of their own so that elapsed times are exact.
using DeviceClock = std::chrono::nanoseconds (*)() noexcept;

// The system's steady clock.
inline std::chrono::nanoseconds monotonic_now() noexcept {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// Adds `elapsed` (a negative duration counts as 0), carrying at 10^9
// nanoseconds. A sum past the largest total saturates there.
void add_duration(TimeAccumulator& total, std::chrono::nanoseconds elapsed);

}  // namespace morvalet::engine
