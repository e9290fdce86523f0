#include "devices/reverb_blueprint.hpp"

#include "devices/reverb_kernel.hpp"

namespace morvalet::devices {

void ReverbBlueprint::fmt(std::string& out) const { out += "ReverbBlueprint"; }

std::unique_ptr<Kernel> ReverbBlueprint::build(std::uint32_t sample_rate,
                                               std::size_t /*max_block*/) const {
    // The delay buffers depend on the rate alone; every frame is computed in
    // place, so no block-sized buffer is needed.
    return std::make_unique<ReverbKernel>(sample_rate);
}

TypeIdentity ReverbBlueprint::as_any() const { return typeid(ReverbBlueprint); }

PlannedDevice new_reverb_device(const ReverbSettings& settings) {
    // The blueprint holds nothing, so every reverb of every plan shares one.
    static const SharedBlueprint shared = std::make_shared<const ReverbBlueprint>();
    return {reverb_device_settings(settings), shared};
}

}  // namespace morvalet::devices
