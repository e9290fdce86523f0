#pragma once
// For tests: how long a test waits for something that must happen before it
// calls the wait a hang. It is not a measure of speed: a loaded machine, the
// sanitisers and software drawing may make a step take many times as long as
// at rest, and only a failure ever waits the deadline out. Every wait of the
// tests for an event (a child's answer, a server's readiness, a window's
// picture, a file's arrival) ends at this one deadline.
//
// MORVALET_HANG_DEADLINE_SCALE multiplies it (a positive number, "3" or
// "0.5"), for a machine slower still or a developer who wants a hang found
// sooner.
#include <chrono>
#include <cstdlib>
#include <thread>

namespace morvalet::base::testing {

inline constexpr std::chrono::milliseconds hang_deadline_at_scale_one{60'000};

inline double hang_deadline_scale() {
    const char* text = std::getenv("MORVALET_HANG_DEADLINE_SCALE");
    if (text == nullptr || *text == '\0') return 1.0;
    char* end = nullptr;
    const double scale = std::strtod(text, &end);
    // Anything but a positive number leaves the deadline as it is.
    if (end == text || *end != '\0' || !(scale > 0.0) || scale > 1000.0) return 1.0;
    return scale;
}

// The deadline for one wait.
inline std::chrono::milliseconds hang_deadline() {
    static const std::chrono::milliseconds deadline{
        static_cast<long long>(static_cast<double>(hang_deadline_at_scale_one.count()) * hang_deadline_scale())};
    return deadline;
}

// The instant a wait that starts now gives up.
inline std::chrono::steady_clock::time_point hang_deadline_from_now() {
    return std::chrono::steady_clock::now() + hang_deadline();
}

// Looks at `done` every `look_again` until it holds: true then, false when
// the hang deadline passed first.
template <class Condition>
bool eventually(Condition&& done, std::chrono::milliseconds look_again = std::chrono::milliseconds(5)) {
    const auto give_up = hang_deadline_from_now();
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(look_again);
    }
}

}  // namespace morvalet::base::testing
