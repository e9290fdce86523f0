/*
 * Returns a device's equaliser curve, reusing the one drawn last frame when its settings and rate
 * have not changed. Either way the curve is stored in the map for this frame.
 */
#include "application/studio/record/equalizer_curve_cache.hpp"

#include <utility>

#include "playback/plan/equalizer_curve.hpp"

namespace morvalet::studio {

const std::optional<std::vector<float>>& equalizer_curve_drawn(EqualizerCurveCache& last, EqualizerCurveCache& now,
                                                               const model::DeviceRecord& device,
                                                               std::uint32_t rate) {
    EqualizerCurveDrawn drawn;
    const auto kept = last.find(device.id);
    // Reuse needs both the same rate and equal parameters; any setting change forces a fresh
    // curve.
    if (kept != last.end() && kept->second.rate == rate && kept->second.parameters == device.parameters) {
        drawn = std::move(kept->second);
        // Moving the entry out of `last` leaves there only the devices that were not drawn this
        // frame.
        last.erase(kept);
    } else {
        drawn = {device.parameters, rate, plan::equalizer_curve(device, rate)};
    }
    // The returned reference points into `now` and stays valid only as long as that entry does.
    return now.insert_or_assign(device.id, std::move(drawn)).first->second.curve;
}

}  // namespace morvalet::studio
