#pragma once
// The filter: a resonant 12 dB-per-octave trapezoidal state-variable filter
// whose low, band and high outputs are mixed by shape weights. Frequency
// (in log2), resonance and the weights glide, and the coefficients follow
// every sample while frequency or resonance move, so sweeps do not zip.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "devices/effect_kernel.hpp"
#include "dsp/ramp.hpp"

namespace morvalet::devices::filter {

// In the order of the parameter's choice list.
enum class Shape : std::uint32_t { low_pass = 0, high_pass = 1, band_pass = 2, notch = 3 };

struct FilterSettings {
    double frequency = 18000.0;  // Hz
    float resonance = 0.2f;      // 0..1
    Shape shape = Shape::low_pass;
    // The highest frequency the kernel's rate allows, 0.45 of it; fixed when
    // the kernel is built.
    double highest_frequency = 0.0;
};

struct StateVariableFilter {
    // Per channel, the two integrator memories.
    std::array<double, 2> ic1{};
    std::array<double, 2> ic2{};
    double k = 2.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double a3 = 0.0;
    dsp::Ramp log2_frequency;
    dsp::Ramp resonance;
    dsp::Ramp low;
    dsp::Ramp band;
    dsp::Ramp high;
    bool recompute = false;
    std::uint32_t rate = 0;
};

class FilterKernel final : public EffectKernel<FilterKernel, FilterSettings, StateVariableFilter> {
public:
    static constexpr EffectKind effect = EffectKind::filter;

    FilterKernel(std::uint32_t rate, std::size_t max_block);

    static std::span<const EffectParameter<FilterSettings>> parameters();
    static bool valid(const FilterSettings& settings);

    void apply(const FilterSettings& settings);
    void silence();

    void process(ProcessContext& context) override;

private:
    void compute_coefficients();
};

}  // namespace morvalet::devices::filter
