#pragma once
// The ducker: lowers the track while the sidechain (another track) plays,
// from nothing at −50 dBFS on the sidechain to the full amount at −24 dBFS.
// Without a sidechain it does nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "devices/effect_kernel.hpp"

namespace morvalet::devices::ducker {

struct DuckerSettings {
    double release = 0.15;  // s, 0.005..5
    float amount = 9.0f;    // dB, 0..60
};

struct DuckerState {
    double attack_coefficient = 0.0;  // for a fixed 3 ms
    double release_coefficient = 0.0;
    double envelope = 0.0;  // dB
    double meter = 0.0;     // dB, the deepest envelope of the last block
    std::uint32_t rate = 0;
    bool had_sidechain = false;  // in the last block
};

class DuckerKernel final : public EffectKernel<DuckerKernel, DuckerSettings, DuckerState> {
public:
    static constexpr EffectKind effect = EffectKind::ducker;

    DuckerKernel(std::uint32_t rate, std::size_t max_block);

    static std::span<const EffectParameter<DuckerSettings>> parameters();
    static bool valid(const DuckerSettings& settings);

    void apply(const DuckerSettings& settings);
    void silence();

    std::optional<float> meter() const override {
        return state_.had_sidechain ? meter_reading(state_.meter) : 0.0f;
    }
    void process(ProcessContext& context) override;
};

}  // namespace morvalet::devices::ducker
