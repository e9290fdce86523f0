#pragma once
// The reverb's device type, and the planned device the playback plan makes
// of its settings.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "devices/blueprint.hpp"
#include "devices/instrument_settings.hpp"

namespace morvalet::devices {

class ReverbBlueprint final : public Blueprint {
public:
    void fmt(std::string& out) const override;
    std::unique_ptr<Kernel> build(std::uint32_t sample_rate, std::size_t max_block) const override;
    TypeIdentity as_any() const override;
};

// The one shared reverb blueprint with the four settings of `settings` (see
// reverb_device_settings).
PlannedDevice new_reverb_device(const ReverbSettings& settings);

}  // namespace morvalet::devices
