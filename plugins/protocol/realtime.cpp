#include "plugins/protocol/realtime.hpp"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cmath>

#include "platform/process/process.hpp"

namespace morvalet::bridge {

std::optional<std::string> request_realtime(std::uint64_t block, double rate) {
    if (block == 0 || !std::isfinite(rate) || rate < 1.0)
        return std::string("the block or the rate is not a number a thread can be scheduled by");
    // A fixed priority: above ordinary threads, below the system's own
    // interrupt threads, whatever the block and the rate.
    sched_param parameters{};
    parameters.sched_priority = std::min(sched_get_priority_max(SCHED_FIFO), 70);
    const int code = ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &parameters);
    if (code != 0) return process::os_error_text(code);
    return std::nullopt;
}

}  // namespace morvalet::bridge
