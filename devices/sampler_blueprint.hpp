#pragma once
// The sampler's device type: it holds the sampled instrument its kernels
// play, and the playback plan wraps a loaded instrument in one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "devices/blueprint.hpp"
#include "devices/sampled_instrument.hpp"

namespace morvalet::devices {

class SamplerBlueprint final : public Blueprint {
public:
    explicit SamplerBlueprint(std::shared_ptr<const SampledInstrument> instrument);

    // A planned device without settings around a new shared blueprint that
    // owns `instrument`.
    static PlannedDevice create(SampledInstrument instrument);

    // "SamplerBlueprint { instrument: SampledInstrument { … } }".
    void fmt(std::string& out) const override;
    std::unique_ptr<Kernel> build(std::uint32_t sample_rate, std::size_t max_block) const override;
    // Another sampler blueprint with the same instrument or an equal one.
    bool same_type(const Blueprint& other) const override;
    TypeIdentity as_any() const override;

    const std::shared_ptr<const SampledInstrument>& instrument() const { return instrument_; }

private:
    std::shared_ptr<const SampledInstrument> instrument_;
};

}  // namespace morvalet::devices
