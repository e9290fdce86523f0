#include "devices/synth_blueprint.hpp"

#include "devices/synth_kernel.hpp"

namespace morvalet::devices {

void SynthBlueprint::fmt(std::string& out) const { out += "SynthBlueprint"; }

std::unique_ptr<Kernel> SynthBlueprint::build(std::uint32_t sample_rate,
                                              std::size_t /*max_block*/) const {
    // Sixteen voices live inside the kernel; no block-sized buffer is needed.
    return std::make_unique<SynthKernel>(sample_rate);
}

TypeIdentity SynthBlueprint::as_any() const { return typeid(SynthBlueprint); }

PlannedDevice new_synth_device(const SynthSettings& settings) {
    // The blueprint holds nothing, so every synth of every plan shares one.
    static const SharedBlueprint shared = std::make_shared<const SynthBlueprint>();
    return {synth_device_settings(settings), shared};
}

}  // namespace morvalet::devices
