#pragma once
// The live readings the device panels and the mixer draw, keyed by the
// song's own object ids so that the views never meet engine addresses.
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/meters.hpp"
#include "model/object_id.hpp"
#include "views/view_model/studio_fields.hpp"

namespace morvalet::studio {

struct DevicesViewData {
    Spectrum spectrum;  // of the mix
    // LUFS, each present only when the snapshot's figure is finite.
    std::optional<float> momentary;
    std::optional<float> short_term;
    std::optional<float> integrated;
    std::optional<float> true_peak;  // dB
    std::map<model::ObjectId, std::pair<float, float>> track_levels;
    std::pair<float, float> master_levels{0.0f, 0.0f};
    std::uint64_t overs = 0;
    std::map<model::ObjectId, float> device_meters;
    std::map<model::ObjectId, float> device_loads;  // share of a block's time budget
    std::map<model::ObjectId, std::vector<float>> equalizer_curves;
    std::map<model::ObjectId, Spectrum> device_spectra;
};

// 96 levels from 20 Hz to 20000 Hz.
Spectrum spectrum_of(const engine::SpectrumLevels& levels);

}  // namespace morvalet::studio
