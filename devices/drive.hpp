#pragma once
// The drive: saturation with four curves, run at four times the rate with
// first-order antiderivative anti-aliasing (each oversampled output is the
// mean of the curve between two successive inputs, from the curve's
// antiderivative). A 10 Hz DC blocker follows, since the tube curve is
// asymmetric; then a one-pole tone low-pass and a dry/wet mix whose dry path
// is delayed by the oversampling filters' 32 samples.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "devices/effect_kernel.hpp"
#include "dsp/dry_wet_mix.hpp"
#include "dsp/ramp.hpp"

namespace morvalet::devices::drive {

// In the order of the parameter's choice list.
enum class Shape : std::uint32_t { soft = 0, tape = 1, tube = 2, fuzz = 3 };

// The curve of a shape and its antiderivative, in the oversampled domain.
double curve(Shape shape, double x);
double antiderivative(Shape shape, double x);

struct DriveSettings {
    float tone = 0.8f;    // 0 (800 Hz) .. 1 (no filtering)
    float mix = 1.0f;     // 0 dry .. 1 wet
    float amount = 6.0f;  // dB, 0..48
    float level = 0.0f;   // dB, −24..24
    Shape shape = Shape::soft;
};

inline constexpr std::size_t interpolation_taps = 33;
inline constexpr std::size_t decimation_taps = 129;

// Both oversampling filters come from one 129-tap Kaiser-windowed sinc:
// phase q of the interpolator takes taps q, q + 4, …; the decimator takes
// all of them normalised to unit gain.
struct OversamplerTaps {
    std::array<std::array<double, interpolation_taps>, 4> interpolation;
    std::array<double, decimation_taps> decimation;
};

// Built on first use, which is a kernel's construction.
const OversamplerTaps& oversampler_taps();

// One channel's memories. Both histories are kept twice over, so the newest
// samples always lie at [at, at + length) without wrapping.
struct Oversampler {
    std::array<double, 2 * interpolation_taps> input{};
    std::size_t input_at = 0;
    std::array<double, 2 * decimation_taps> shaped{};
    std::size_t shaped_at = 0;
    double x_prev = 0.0;  // the previous oversampled input
    // The antiderivatives of the current and the previous shape at x_prev.
    double stored = 0.0;
    double stored_previous = 0.0;
    // DC blocker: the previous decimated value and the previous output.
    double decimated_prev = 0.0;
    double blocked_prev = 0.0;
};

struct Saturator {
    std::array<Oversampler, 2> channels;
    dsp::Ramp amount;
    dsp::Ramp level;
    double input_gain = 1.0;
    double output_gain = 1.0;
    Shape shape = Shape::soft;
    Shape previous_shape = Shape::soft;
    dsp::Ramp crossfade;  // 0 → 1 from the previous shape to the current one
    double dc_coefficient = 0.0;
    double tone_coefficient = 1.0;  // 1 is no filtering
    std::array<double, 2> tone{};
    dsp::DryWetMix mixer;
    const OversamplerTaps* taps = nullptr;
    std::size_t max_block = 0;
    std::uint32_t rate = 0;
};

class DriveKernel final : public EffectKernel<DriveKernel, DriveSettings, Saturator> {
public:
    static constexpr EffectKind effect = EffectKind::drive;
    static constexpr std::int64_t oversampling_latency = 32;

    DriveKernel(std::uint32_t rate, std::size_t max_block);

    static std::span<const EffectParameter<DriveSettings>> parameters();
    static bool valid(const DriveSettings& settings);

    void apply(const DriveSettings& settings);
    void silence();

    std::int64_t latency() const override { return oversampling_latency; }
    void process(ProcessContext& context) override;

private:
    void process_block(std::span<float> left, std::span<float> right);
    double saturate(Oversampler& channel, double x, double crossfade);
    void update_gains();
};

}  // namespace morvalet::devices::drive
