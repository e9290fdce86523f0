#pragma once
// Hybrid logical clock stamps: they identify transactions and order them in
// one total order on every computer.
#include <compare>
#include <cstdint>
#include <string>

#include "base/result.hpp"

namespace morvalet::commands {

struct Timestamp {
    std::uint64_t physical = 0;  // wall-clock milliseconds as the caller passes them
    std::uint32_t logical = 0;   // counter within one millisecond
    std::uint64_t replica = 0;   // the computer that made the stamp
    friend bool operator==(const Timestamp&, const Timestamp&) = default;
    // Physical, then logical, then replica (the member order).
    friend auto operator<=>(const Timestamp&, const Timestamp&) = default;
};

enum class ClockError : std::uint8_t { TooFarAhead, CounterExhausted };

std::string describe(ClockError error);

// The stamp after `last` at wall-clock time `now` for `replica`: `now` when
// the clock moved on, else the last physical time with the counter raised, so
// a session's stamps strictly increase even when the wall clock goes back.
base::Result<Timestamp, ClockError> next_stamp(Timestamp last, std::uint64_t now, std::uint64_t replica);

}  // namespace morvalet::commands
