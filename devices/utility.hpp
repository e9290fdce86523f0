#pragma once
// The stereo utility: gain, constant-power pan, stereo width down to mono,
// polarity inversion and mono below a frequency. Gain, pan, width, mono and
// polarity fold into one 2 × 2 matrix whose four coefficients glide; mono
// below subtracts a one-pole low-pass of the side signal from the left and
// adds it to the right, so the bass is mono and the mid is untouched.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "devices/effect_kernel.hpp"
#include "dsp/ramp.hpp"

namespace morvalet::devices::utility {

struct UtilitySettings {
    float gain = 0.0f;   // dB, −80..24
    float pan = 0.0f;    // −1 left .. 1 right
    float width = 1.0f;  // 0 mono .. 2 wider
    bool mono = false;
    bool phase = false;  // inverts both channels
    // Hz in (20, 500]; none is off. The parameter's lowest value, 20,
    // switches it off.
    std::optional<double> mono_below;
};

struct StereoUtility {
    // The matrix: LL, right into left, left into right, RR.
    dsp::Ramp ll, rl, lr, rr;
    // 1 while mono below is on, 0 while off.
    dsp::Ramp amount;
    // The side low-pass coefficient; kept when mono below is switched off,
    // so the glide out still filters at the last frequency.
    double coefficient = 0.0;
    double side = 0.0;  // the side low-pass state
    std::uint32_t rate = 0;
};

class UtilityKernel final : public EffectKernel<UtilityKernel, UtilitySettings, StereoUtility> {
public:
    static constexpr EffectKind effect = EffectKind::utility;

    UtilityKernel(std::uint32_t rate, std::size_t max_block);

    static std::span<const EffectParameter<UtilitySettings>> parameters();
    static bool valid(const UtilitySettings& settings);

    void apply(const UtilitySettings& settings);
    void silence();

    void process(ProcessContext& context) override;
};

}  // namespace morvalet::devices::utility
