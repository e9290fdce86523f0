#pragma once
// Sample hygiene and the small formulas every kernel shares: samples cross
// the engine as 32-bit floats, all arithmetic inside runs in 64 bits.
#include <cmath>

namespace morvalet::dsp {

// An input sample as the kernels read it: a sample that is not finite is 0.
inline double read_sample(float sample) {
    return std::isfinite(sample) ? static_cast<double>(sample) : 0.0;
}

// A result as the kernels write it: narrowed to 32 bits, and 0 when that is
// not finite (including a finite double too large for a float).
inline float write_sample(double value) {
    const float narrowed = static_cast<float>(value);
    return std::isfinite(narrowed) ? narrowed : 0.0f;
}

// Recursive states that decay below 1e-25 become exactly 0, so tails end in
// true zeros and never in slow denormal arithmetic.
inline double flush_tiny(double state) {
    return std::fabs(state) < 1e-25 ? 0.0 : state;
}

// The one-pole coefficient of a time constant of `seconds` at `rate`:
// exp(−1 / (t · r)). A product that is zero or infinite gives 0 (the
// envelope follows at once), and so does a negative or undefined one, which
// would otherwise give a coefficient above 1 and an envelope that diverges.
inline double time_coefficient(double seconds, double rate) {
    const double product = seconds * rate;
    if (!(product > 0.0) || std::isinf(product)) return 0.0;
    return std::exp(-1.0 / product);
}

// One step of an envelope towards `target` with a coefficient from
// time_coefficient.
inline double follow(double envelope, double target, double coefficient) {
    return (envelope - target) * coefficient + target;
}

// A level in decibels: 20 · log10(max(level, 1e-10)).
inline double level_db(double level) {
    return 20.0 * std::log10(std::fmax(level, 1e-10));
}

}  // namespace morvalet::dsp
