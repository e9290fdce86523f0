/*
 * Reads the system real-time clock into seconds and nanoseconds since the Unix epoch.
 */
#include "storage/clock.hpp"

#include <ctime>

namespace morvalet::store {

WallTime SystemClock::now() const {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return WallTime{static_cast<std::int64_t>(ts.tv_sec), static_cast<std::uint32_t>(ts.tv_nsec)};
}

}  // namespace morvalet::store
