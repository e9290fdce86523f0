/*
 * Defines equality of ParameterValue: values of different kinds are unequal, numbers compare by
 * their 64-bit pattern, and the other kinds compare by their held value; equals only forwards to
 * ==.
 */
#include "model/parameter_value.hpp"

#include <bit>

namespace morvalet::model {

bool operator==(const ParameterValue& a, const ParameterValue& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case ParameterValueKind::number:
            // Comparing bit patterns makes 0 and -0 differ and makes a NaN equal to a NaN with the
            // same bits.
            return std::bit_cast<std::uint64_t>(*a.as_number()) == std::bit_cast<std::uint64_t>(*b.as_number());
        case ParameterValueKind::choice: return *a.as_choice() == *b.as_choice();
        case ParameterValueKind::toggle: return *a.as_toggle() == *b.as_toggle();
        case ParameterValueKind::track: return *a.as_track() == *b.as_track();
    }
    // Every kind returns inside the switch; this covers a kind value outside the enum.
    return false;
}

}  // namespace morvalet::model

namespace morvalet::parameter_value {

bool equals(const model::ParameterValue& a, const model::ParameterValue& b) { return a == b; }

}  // namespace morvalet::parameter_value
