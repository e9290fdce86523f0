#pragma once
// Keeps the activity requests within the chat service's update limits: so
// many within a sliding window, and a least spacing between two.
#include <chrono>
#include <cstddef>
#include <deque>

namespace morvalet::presence {

struct UpdateLimiter {
    // Answered requests, oldest first, times since the client started.
    std::deque<std::chrono::nanoseconds> request_times;
    std::size_t updates_per_window = 4;
    std::chrono::nanoseconds update_window = std::chrono::seconds(20);
    std::chrono::nanoseconds update_spacing = std::chrono::seconds(1);

    // How long from `now` until the next request is allowed; 0 when it is.
    std::chrono::nanoseconds wait(std::chrono::nanoseconds now) const;
    // Keeps twice a window's worth of requests; older ones no longer count.
    void record(std::chrono::nanoseconds now);
};

}  // namespace morvalet::presence
