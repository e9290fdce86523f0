/*
 * Produces the next hybrid-clock stamp and describes clock errors. next_stamp takes the wall-clock
 * time when it has moved past the last stamp, else keeps it and raises the counter.
 */
#include "commands/timestamp.hpp"

#include <limits>

namespace morvalet::commands {

std::string describe(ClockError error) {
    switch (error) {
        case ClockError::TooFarAhead: return "the clock stamp lies too far ahead";
        case ClockError::CounterExhausted: return "the clock's counter for this millisecond is exhausted";
    }
    // Reached only for values outside the named enumerators.
    return "the clock failed";
}

base::Result<Timestamp, ClockError> next_stamp(Timestamp last, std::uint64_t now, std::uint64_t replica) {
    if (now > last.physical) return Timestamp{now, 0, replica};
    // The counter cannot be raised past its maximum without wrapping.
    if (last.logical == std::numeric_limits<std::uint32_t>::max()) return base::fail(ClockError::CounterExhausted);
    return Timestamp{last.physical, last.logical + 1, replica};
}

}  // namespace morvalet::commands
