#pragma once
// The compressor: downward compression with a soft knee, makeup gain and a
// dry/wet mix. Its detector listens to the sidechain when the engine gives
// one, else to the input, optionally through a low cut so that bass does not
// pump the whole mix.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "devices/effect_kernel.hpp"
#include "dsp/dry_wet_mix.hpp"
#include "dsp/ramp.hpp"

namespace morvalet::devices::compressor {

struct CompressorSettings {
    // The detector's high-pass in Hz, or none when off. The parameter's
    // lowest value, 20, switches it off.
    std::optional<double> low_cut;
    double attack = 0.01;      // s, 2e-5..0.5
    double release = 0.12;     // s, 0.005..5
    float threshold = -18.0f;  // dB, −80..0
    float ratio = 3.0f;        // 1..100
    float knee = 6.0f;         // dB; no parameter sets it
    float makeup = 0.0f;       // dB, −24..24
    float mix = 1.0f;          // 0 dry .. 1 wet
};

// The gain reduction in dB (≤ 0) for a detector level `over` dB above the
// threshold, with a soft knee `knee` dB wide.
double gain_reduction_db(double over, double ratio, double knee);

// One trapezoidal state-variable high-pass section per detector channel.
struct DetectorHighPass {
    bool on = false;
    double a1 = 0.0, a2 = 0.0, a3 = 0.0;
    std::array<double, 2> ic1{};
    std::array<double, 2> ic2{};

    void configure(std::optional<double> frequency, double rate);
    double run(std::size_t channel, double x);
    void clear() {
        ic1 = {};
        ic2 = {};
    }
    bool silent() const { return ic1[0] == 0.0 && ic1[1] == 0.0 && ic2[0] == 0.0 && ic2[1] == 0.0; }
};

struct CompressorState {
    DetectorHighPass high_pass;
    double envelope = 0.0;  // dB, ≤ 0
    double meter = 0.0;     // dB, the deepest envelope of the last block
    double attack_coefficient = 0.0;
    double release_coefficient = 0.0;
    dsp::Ramp makeup;  // dB
    std::uint32_t rate = 0;
    dsp::DryWetMix mix;
};

class CompressorKernel final
    : public EffectKernel<CompressorKernel, CompressorSettings, CompressorState> {
public:
    static constexpr EffectKind effect = EffectKind::compressor;

    CompressorKernel(std::uint32_t rate, std::size_t max_block);

    static std::span<const EffectParameter<CompressorSettings>> parameters();
    static bool valid(const CompressorSettings& settings);

    void apply(const CompressorSettings& settings);
    void silence();

    std::optional<float> meter() const override { return meter_reading(state_.meter); }
    void process(ProcessContext& context) override;
};

}  // namespace morvalet::devices::compressor
