#include "presence/update_limiter.hpp"

#include <algorithm>

namespace morvalet::presence {

std::chrono::nanoseconds UpdateLimiter::wait(std::chrono::nanoseconds now) const {
    using std::chrono::nanoseconds;
    nanoseconds spacing{0};
    if (!request_times.empty()) spacing = std::max(nanoseconds{0}, request_times.back() + update_spacing - now);
    std::size_t recent = 0;
    for (const auto t : request_times)
        if (t + update_window > now) ++recent;
    if (recent < updates_per_window || updates_per_window == 0) return spacing;
    // The request that is the window's count back from the newest sets when
    // the window makes room again.
    const auto counted_back = request_times[request_times.size() - updates_per_window];
    return std::max(spacing, std::max(nanoseconds{0}, counted_back + update_window - now));
}

void UpdateLimiter::record(std::chrono::nanoseconds now) {
    request_times.push_back(now);
    while (request_times.size() > 2 * updates_per_window && !request_times.empty()) request_times.pop_front();
}

}  // namespace morvalet::presence
