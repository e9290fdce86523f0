/*
 * Names the receive errors and builds deadlines that cannot overflow the clock.
 */
#include "platform/ring/channel.hpp"

namespace morvalet::ring {

std::string_view describe(ReceiveError error) {
    switch (error) {
        case ReceiveError::nothing_waiting: return "nothing arrived in time";
        case ReceiveError::closed: return "every sender is gone";
    }
    return "nothing arrived in time";
}

std::optional<Clock::time_point> deadline_after(Clock::time_point now, Clock::duration wait) {
    if (wait <= Clock::duration::zero()) return now;
    // The comparison comes before the addition, because now + wait would overflow the clock's
    // count.
    if (now.time_since_epoch() > Clock::duration::max() - wait) return std::nullopt;
    return now + wait;
}

}  // namespace morvalet::ring
