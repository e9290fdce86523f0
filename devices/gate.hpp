#pragma once
// The gate: downward expansion that holds open for a while after the level
// drops below the threshold, then closes towards a floor. It listens to the
// sidechain when the engine gives one, else to its own input.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "devices/effect_kernel.hpp"

namespace morvalet::devices::gate {

struct GateSettings {
    double attack = 0.001;     // s, 2e-5..0.5: how fast it opens
    double hold = 0.05;        // s, 0..2
    double release = 0.15;     // s, 0.005..5: how fast it closes
    float threshold = -40.0f;  // dB, −80..0
    float floor = -80.0f;      // dB, −80..0: the negated range
    float ratio = 100.0f;      // no parameter sets it
};

struct GateState {
    double envelope = 0.0;  // dB
    std::uint64_t hold_counter = 0;
    std::uint64_t hold_length = 0;  // samples
    double attack_coefficient = 0.0;
    double release_coefficient = 0.0;
    double meter = 0.0;  // dB, the deepest envelope of the last block
    std::uint32_t rate = 0;
};

class GateKernel final : public EffectKernel<GateKernel, GateSettings, GateState> {
public:
    static constexpr EffectKind effect = EffectKind::gate;

    GateKernel(std::uint32_t rate, std::size_t max_block);

    static std::span<const EffectParameter<GateSettings>> parameters();
    static bool valid(const GateSettings& settings);

    void apply(const GateSettings& settings);
    void silence();

    std::optional<float> meter() const override { return meter_reading(state_.meter); }
    void process(ProcessContext& context) override;

private:
    // The gain for one pair of detector samples; moves the envelope.
    double gain(double detect_left, double detect_right);
};

}  // namespace morvalet::devices::gate
