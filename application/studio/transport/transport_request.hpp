#pragma once
// What the transport commands ask of the studio, and the direction in which
// the recording input choice steps.
#include <cstdint>
#include <variant>

#include "units/rational.hpp"

namespace morvalet::studio {

struct TransportRequest {
    struct Toggle {};
    struct Play {};
    struct Stop {};
    struct Home {};
    struct Seek {
        units::Rational position;  // beats
    };
    // The alternative's index is the request's number, 0 to 4.
    std::variant<Toggle, Play, Stop, Home, Seek> value;
};

enum class InputStep : std::uint8_t { none, forward, back };

}  // namespace morvalet::studio
