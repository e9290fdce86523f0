#pragma once
// The equaliser curves the devices panel last drew. Working a curve out
// designs every band at 96 frequencies, and the panel asks for each shown
// equaliser's curve on every frame, while its settings rarely change.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "model/object_id.hpp"
#include "model/records.hpp"

namespace morvalet::studio {

struct EqualizerCurveDrawn {
    model::ParameterMap parameters;  // the device's, when the curve was worked out
    std::uint32_t rate = 0;
    std::optional<std::vector<float>> curve;
};

using EqualizerCurveCache = std::map<model::ObjectId, EqualizerCurveDrawn>;

// The device's curve at `rate` (none for a device that is no whole
// equaliser), taken from `last` when its settings and the rate are those it
// was worked out for, else worked out again; either way kept in `now`, so
// that a cache rebuilt each frame holds only the devices shown.
const std::optional<std::vector<float>>& equalizer_curve_drawn(EqualizerCurveCache& last, EqualizerCurveCache& now,
                                                               const model::DeviceRecord& device,
                                                               std::uint32_t rate);

}  // namespace morvalet::studio
