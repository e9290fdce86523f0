/*
 * Runs a stereo trapezoidal state-variable filter whose low, band and high outputs are mixed by
 * per-shape weights. Parameters 901 to 903 write shape, frequency and resonance into
 * FilterSettings, and valid bounds them. apply only retargets ramps and raises recompute. process
 * then advances the frequency and resonance ramps and rebuilds k, a1, a2 and a3 each sample while
 * either still moves, and glides the weights every sample.
 */
#include "devices/filter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/sample.hpp"

namespace morvalet::devices::filter {

namespace {

// Output mix for one shape; notch is low plus high, which cancel at the cut-off.
struct Weights {
    float low, band, high;
};

Weights weights_of(Shape shape) {
    switch (shape) {
        case Shape::low_pass:
            return {1.0f, 0.0f, 0.0f};
        case Shape::high_pass:
            return {0.0f, 0.0f, 1.0f};
        case Shape::band_pass:
            return {0.0f, 1.0f, 0.0f};
        case Shape::notch:
            return {1.0f, 0.0f, 1.0f};
    }
    // Reached only for a value outside the four enumerators, which then falls back to low-pass.
    return {1.0f, 0.0f, 0.0f};
}

FilterSettings defaults_for(std::uint32_t rate) {
    FilterSettings settings;
    // At 44100 Hz this is 19845 Hz; at 48000 it is 21600, above valid's 20000 Hz cap, so that cap
    // binds instead.
    settings.highest_frequency = 0.45 * rate;
    return settings;
}

dsp::Ramp ramp_at(float value, double seconds, std::uint32_t rate) {
    return dsp::Ramp(value, dsp::ramp_length(seconds, rate));
}

}  // namespace

// Integrators and coefficients start at zero, and the ramps start at the default settings: log2 of
// 18000 Hz and resonance 0.2 with 5 ms glides, and low-pass weights with 20 ms glides.
FilterKernel::FilterKernel(std::uint32_t rate, std::size_t /*max_block*/)
    : EffectKernel(
          defaults_for(rate),
          StateVariableFilter{
              {},
              {},
              2.0,
              0.0,
              0.0,
              0.0,
              ramp_at(static_cast<float>(std::log2(FilterSettings{}.frequency)), 0.005, rate),
              ramp_at(FilterSettings{}.resonance, 0.005, rate),
              ramp_at(1.0f, 0.02, rate),
              ramp_at(0.0f, 0.02, rate),
              ramp_at(0.0f, 0.02, rate),
              true,
              rate}) {
    start();
}

std::span<const EffectParameter<FilterSettings>> FilterKernel::parameters() {
    static constexpr EffectParameter<FilterSettings> table[] = {
        {901, KernelValueKind::choice,
         [](FilterSettings& s, const KernelValue& v) { s.shape = static_cast<Shape>(v.choice); }},
        {902, KernelValueKind::number,
         [](FilterSettings& s, const KernelValue& v) { s.frequency = v.number; }},
        {903, KernelValueKind::number,
         [](FilterSettings& s, const KernelValue& v) {
             s.resonance = static_cast<float>(v.number);
         }},
    };
    return table;
}

// Frequency must meet both the fixed 20..20000 Hz range and the rate-dependent highest_frequency;
// shape indices above notch's 3 fail.
bool FilterKernel::valid(const FilterSettings& s) {
    return within(s.frequency, 20.0, 20000.0) && s.frequency <= s.highest_frequency &&
           within(s.resonance, 0.0, 1.0) && static_cast<std::uint32_t>(s.shape) <= 3;
}

void FilterKernel::apply(const FilterSettings& s) {
    StateVariableFilter& f = state_;
    // The target is in log2, so a glide spends equal time per octave: 100 Hz to 10000 Hz passes
    // 1000 Hz half way.
    f.log2_frequency.set_target(static_cast<float>(std::log2(s.frequency)));
    f.resonance.set_target(s.resonance);
    const Weights w = weights_of(s.shape);
    f.low.set_target(w.low);
    f.band.set_target(w.band);
    f.high.set_target(w.high);
    // Coefficients stay as they are until process rebuilds them from the moving ramps.
    f.recompute = true;
}

void FilterKernel::silence() {
    StateVariableFilter& f = state_;
    f.ic1 = {};
    f.ic2 = {};
    for (dsp::Ramp* ramp : {&f.log2_frequency, &f.resonance, &f.low, &f.band, &f.high})
        ramp->settle();
    compute_coefficients();
}

void FilterKernel::compute_coefficients() {
    StateVariableFilter& f = state_;
    const double frequency = std::exp2(static_cast<double>(f.log2_frequency.current()));
    // A non-finite frequency keeps the previous coefficients.
    if (std::isfinite(frequency)) {
        const double rate = f.rate;
        const double fc = std::min(std::max(frequency, 16.0), 0.45 * rate);
        const float resonance = f.resonance.current();
        const double r =
            std::isnan(resonance) ? 0.0 : std::clamp(static_cast<double>(resonance), 0.0, 1.0);
        // k is the damping: resonance 0 gives k = 2 and gain 0.5 at the cut-off; resonance 1 gives
        // k = 0.06 and gain about 16.7.
        f.k = 2.0 - 1.94 * r;
        // Prewarped integrator gain. For example, fc = 12000 at 48000 Hz gives g = tan(π/4) = 1,
        // and with k = 2 that gives a1 = a2 = a3 = 1/4.
        const double g = std::tan(std::numbers::pi * fc / rate);
        f.a1 = 1.0 / (1.0 + g * (g + f.k));
        f.a2 = g * f.a1;
        f.a3 = g * f.a2;
    }
    // Per-sample rebuilding goes on only while frequency or resonance still glide.
    f.recompute = !f.log2_frequency.is_idle() || !f.resonance.is_idle();
}

void FilterKernel::process(ProcessContext& context) {
    StateVariableFilter& f = state_;
    const std::size_t n = context.frames();
    float* channels[] = {context.left.data(), context.right.data()};
    for (std::size_t i = 0; i < n; ++i) {
        // Ramps advance before the rebuild, so the first sample after apply already uses a moved
        // value.
        if (f.recompute) {
            f.log2_frequency.next();
            f.resonance.next();
            compute_coefficients();
        }
        const double wl = f.low.next();
        const double wb = f.band.next();
        const double wh = f.high.next();
        for (std::size_t c = 0; c < 2; ++c) {
            const double x = dsp::read_sample(channels[c][i]);
            // One trapezoidal step: band and low are solved from the input minus the low memory,
            // and each memory is then reflected through its new output.
            const double e = x - f.ic2[c];
            const double band = f.a1 * f.ic1[c] + f.a2 * e;
            const double low = f.ic2[c] + f.a2 * f.ic1[c] + f.a3 * e;
            f.ic1[c] = dsp::flush_tiny(2.0 * band - f.ic1[c]);
            f.ic2[c] = dsp::flush_tiny(2.0 * low - f.ic2[c]);
            const double high = x - f.k * band - low;
            channels[c][i] = dsp::write_sample(wl * low + wb * band + wh * high);
        }
    }
}

}  // namespace morvalet::devices::filter
