#pragma once
// Where the store takes "now" from: the modification times it gives files
// and the ages garbage collection compares.
#include <cstdint>

namespace morvalet::store {

struct WallTime {
    std::int64_t seconds = 0;       // since the Unix epoch
    std::uint32_t nanoseconds = 0;  // below 1000000000
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual WallTime now() const = 0;
};

// The system's real-time clock.
class SystemClock final : public Clock {
public:
    WallTime now() const override;
};

}  // namespace morvalet::store
