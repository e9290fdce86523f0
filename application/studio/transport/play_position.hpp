#pragma once
// The song position the studio works with while playing: the output's
// estimate of what is heard now, put on a grid of 1/960 beat.
#include <optional>

#include "units/rational.hpp"

namespace morvalet::studio {

// The largest position an estimate may give, in beats.
inline constexpr double furthest_position = 10'000'000.0;

// The estimate (beats) on the 1/960 grid, halves away from zero: a finite
// negative estimate gives 0; one above `furthest_position`, infinite or
// not a number gives none.
std::optional<units::Rational> grid_position(double estimate);

}  // namespace morvalet::studio
