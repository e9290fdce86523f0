#pragma once
// Swing as both playback and MIDI export place notes.
#include <cstdint>
#include <optional>

#include "units/rational.hpp"

namespace morvalet::plan {

// `position` (in beats), moved later by swing/1200 beats when it falls on the
// second or fourth sixteenth of a beat; nothing when that overflows.
std::optional<units::Rational> swung(units::Rational position, std::uint8_t swing);

}  // namespace morvalet::plan
