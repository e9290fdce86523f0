/*
 * Holds one shared, immutable instrument, and build hands that same pointer to each new
 * SamplerKernel, so kernels share the instrument without copying it. same_type treats two
 * blueprints as the same device when their instruments are one object or compare equal.
 */
#include "devices/sampler_blueprint.hpp"

#include <utility>

#include "base/panic.hpp"
#include "devices/sampler_kernel.hpp"

namespace morvalet::devices {

SamplerBlueprint::SamplerBlueprint(std::shared_ptr<const SampledInstrument> instrument)
    : instrument_(std::move(instrument)) {
    // Null is refused here, so fmt, build and same_type dereference instrument_ unchecked.
    if (!instrument_) base::panic("sampler blueprint without an instrument");
}

PlannedDevice SamplerBlueprint::create(SampledInstrument instrument) {
    auto shared = std::make_shared<const SampledInstrument>(std::move(instrument));
    return {{}, std::make_shared<const SamplerBlueprint>(std::move(shared))};
}

void SamplerBlueprint::fmt(std::string& out) const {
    out += "SamplerBlueprint { instrument: ";
    append_debug_text(out, *instrument_);
    out += " }";
}

std::unique_ptr<Kernel> SamplerBlueprint::build(std::uint32_t sample_rate, std::size_t max_block) const {
    return std::make_unique<SamplerKernel>(instrument_, sample_rate, max_block);
}

bool SamplerBlueprint::same_type(const Blueprint& other) const {
    if (other.as_any() != as_any()) return false;
    const auto& sampler = static_cast<const SamplerBlueprint&>(other);
    // Pointer equality is tested first, which spares the member-by-member comparison.
    return sampler.instrument_ == instrument_ || *sampler.instrument_ == *instrument_;
}

TypeIdentity SamplerBlueprint::as_any() const { return typeid(SamplerBlueprint); }

}  // namespace morvalet::devices
