#pragma once
// Processing time summed per device for the load meters.
#include <chrono>
#include <cstdint>

namespace morvalet::engine {

struct TimeAccumulator {
    std::uint64_t seconds = 0;
    std::uint32_t nanoseconds = 0;  // below 10^9
};

// Adds `elapsed` (a negative duration counts as 0), carrying at 10^9
// nanoseconds. A sum past the largest total saturates there.
void add_duration(TimeAccumulator& total, std::chrono::nanoseconds elapsed);

}  // namespace morvalet::engine
