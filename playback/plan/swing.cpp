/*
 * Applies swing in exact rationals, returning nullopt when a product or sum overflows.
 */
#include "playback/plan/swing.hpp"

namespace morvalet::plan {

std::optional<units::Rational> swung(units::Rational position, std::uint8_t swing) {
    if (swing == 0 || position == units::Rational()) return position;
    const auto quarters = rational::checked_mul(position, units::Rational::whole(4));
    if (!quarters) return std::nullopt;
    // Only odd whole sixteenths move: 3/4 beat gives 3 and shifts, 1/2 gives 2 and stays.
    if (quarters->denominator() != 1 || quarters->numerator() % 2 == 0) return position;
    return rational::checked_add(position, rational::exact(swing, 1200));
}

}  // namespace morvalet::plan
