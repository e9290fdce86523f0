#include "engine/duration.hpp"

#include <limits>

namespace morvalet::engine {

void add_duration(TimeAccumulator& total, std::chrono::nanoseconds elapsed) {
    if (elapsed.count() <= 0) return;
    const auto ticks = static_cast<std::uint64_t>(elapsed.count());
    std::uint64_t seconds = 0;
    const std::uint64_t nanoseconds = total.nanoseconds + ticks % 1'000'000'000u;
    if (__builtin_add_overflow(total.seconds, ticks / 1'000'000'000u + nanoseconds / 1'000'000'000u,
                               &seconds)) {
        // A plug-in reports its own time, so any value reaches this on the
        // audio thread: the total stops at the largest one it can hold.
        total.seconds = std::numeric_limits<std::uint64_t>::max();
        total.nanoseconds = 999'999'999;
        return;
    }
    total.seconds = seconds;
    total.nanoseconds = static_cast<std::uint32_t>(nanoseconds % 1'000'000'000u);
}

}  // namespace morvalet::engine
