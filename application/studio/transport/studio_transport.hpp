#pragma once
// The count-in's length, and the tempo a run of taps gives.
#include <optional>
#include <vector>

#include "model/records.hpp"
#include "units/rational.hpp"
#include "views/view_model/wall_clock.hpp"

namespace morvalet::studio {

struct CountIn {
    units::Rational beats;  // quarter notes, reduced
    double seconds = 0.0;   // at the song's own tempo
};

// `bars` bars of the time signature; seconds at `tempo` beats per minute
// (0 for a tempo that is not positive). None when the length does not fit.
std::optional<CountIn> count_in_length(std::uint8_t bars, const model::TimeSignatureRecord& signature,
                                       double tempo);

}  // namespace morvalet::studio

namespace morvalet::application {

// A tap's run ends after a pause of 2 seconds; a run keeps its newest 8.
inline constexpr auto tap_pause = std::chrono::seconds(2);
inline constexpr std::size_t most_taps = 8;

// Adds `now` to `taps` (emptied first after a pause, its oldest dropped when
// full) and gives intervals × 60 ÷ the seconds from the first tap to the
// last, rounded half away from zero; none for a run's first tap or when no
// time has passed since it.
std::optional<double> tempo_from_taps(std::vector<studio::Instant>& taps, studio::Instant now);

}  // namespace morvalet::application
