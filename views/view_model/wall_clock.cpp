/*
 * Turns a wall-clock reading into whole milliseconds since 1970, clamping at both ends instead of
 * wrapping; the time-point overload splits a system clock reading into seconds and nanoseconds and
 * passes them to the integer one.
 */
#include "views/view_model/wall_clock.hpp"

#include <limits>

namespace morvalet::studio {

std::uint64_t wall_clock_milliseconds(std::int64_t seconds, std::uint32_t nanoseconds) {
    if (seconds < 0) return 0;
    constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
    const auto whole = static_cast<std::uint64_t>(seconds);
    const std::uint64_t extra = nanoseconds / 1'000'000u;
    // Dividing before multiplying keeps the check from overflowing: at seconds = max / 1000, an
    // extra 615 ms still fits and 616 does not.
    if (whole > (largest - extra) / 1000u) return largest;
    return whole * 1000u + extra;
}

std::uint64_t wall_clock_milliseconds(WallTime time) {
    const auto since = time.time_since_epoch();
    // Floor, not truncation, so a time before 1970 gives negative seconds and a remainder in 0 …
    // 999 999 999 ns, which fits the uint32.
    auto seconds = std::chrono::floor<std::chrono::seconds>(since);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds);
    return wall_clock_milliseconds(seconds.count(), static_cast<std::uint32_t>(nanoseconds.count()));
}

}  // namespace morvalet::studio
