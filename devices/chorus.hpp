#pragma once
// The chorus: each channel is read from its own delay line at a time that a
// sine oscillator sweeps around a 12 ms centre, the right channel's
// oscillator a quarter cycle ahead of the left's, so a mono input comes out
// wide. A little of the swept signal can be fed back. Reads between samples
// use four-point Catmull-Rom interpolation.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "devices/effect_kernel.hpp"
#include "dsp/ramp.hpp"

namespace morvalet::devices::chorus {

struct ChorusSettings {
    double rate = 0.6;      // Hz, 0.01..10
    double delay = 0.012;   // s, the sweep's centre; no parameter sets it
    float depth = 0.4f;     // 0..1
    float feedback = 0.0f;  // 0..1
    float spread = 1.0f;    // the right oscillator's lead in quarter cycles; fixed
    float mix = 0.5f;       // 0 dry .. 1 only the swept signal
};

struct Chorus {
    // One line per channel, long enough for the longest sweep (57 ms) with
    // room for the interpolator's four points.
    std::vector<float> left;
    std::vector<float> right;
    std::size_t write = 0;
    double phase = 0.0;  // 0 ≤ phase < 1
    double increment = 0.0;
    dsp::Ramp centre;  // samples
    dsp::Ramp depth;
    dsp::Ramp feedback;
    dsp::Ramp spread;
    dsp::Ramp mix;
    std::uint32_t rate = 0;
};

class ChorusKernel final : public EffectKernel<ChorusKernel, ChorusSettings, Chorus> {
public:
    static constexpr EffectKind effect = EffectKind::chorus;

    ChorusKernel(std::uint32_t rate, std::size_t max_block);

    static std::span<const EffectParameter<ChorusSettings>> parameters();
    static bool valid(const ChorusSettings& settings);

    void apply(const ChorusSettings& settings);
    void silence();

    void process(ProcessContext& context) override;
};

}  // namespace morvalet::devices::chorus
