#pragma once
// Which device's output the engine analyses: the watch moves round the
// devices of the shown track that show a spectrum, one at a time, and each
// device keeps the spectrum last measured for it.
#include <optional>
#include <vector>

#include "engine/meters.hpp"
#include "model/object_id.hpp"
#include "model/records.hpp"
#include "playback/plan/source.hpp"

namespace morvalet::studio {

struct SpectrumCandidate {
    model::ObjectId device;
    engine::MeterSelection target;  // where the engine finds it
};

// The enabled devices of `track`, in chain order, whose kind shows a
// spectrum and which the engine runs with `source`.
std::vector<SpectrumCandidate> spectrum_candidates(const model::ProjectRecord& song, model::ObjectId track,
                                                   const plan::PlanSource& source);

bool same_target(const engine::MeterSelection& a, const engine::MeterSelection& b);

// The frequencies of the first and the last of the engine's bands.
inline constexpr double spectrum_lowest_hz = 20.0;
inline constexpr double spectrum_highest_hz = 20000.0;

// What the engine analyses while no device is watched.
inline constexpr engine::MeterSelection no_spectrum_target{-1, 0, 0};

}  // namespace morvalet::studio
