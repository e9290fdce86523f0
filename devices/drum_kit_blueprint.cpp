#include "devices/drum_kit_blueprint.hpp"

#include "devices/drum_kit_kernel.hpp"

namespace morvalet::devices {

void DrumKitBlueprint::fmt(std::string& out) const { out += "DrumKitBlueprint"; }

std::unique_ptr<Kernel> DrumKitBlueprint::build(std::uint32_t sample_rate,
                                                std::size_t /*max_block*/) const {
    // The sixteen voices live inside the kernel; no block-sized buffer is needed.
    return std::make_unique<DrumKitKernel>(sample_rate);
}

TypeIdentity DrumKitBlueprint::as_any() const { return typeid(DrumKitBlueprint); }

SharedBlueprint shared_drum_kit_blueprint() {
    static const SharedBlueprint shared = std::make_shared<const DrumKitBlueprint>();
    return shared;
}

}  // namespace morvalet::devices
