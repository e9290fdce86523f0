/*
 * Implements the drive's four saturation curves and their antiderivatives, and builds the shared
 * oversampling taps once from a Kaiser-windowed sinc. apply turns validated settings into ramp
 * targets, a shape crossfade and the tone coefficient; silence clears the memories. process cuts
 * each call into pieces no longer than max_block. process_block then captures the dry signal, and
 * for each frame it moves the gain ramps and runs both channels through saturate. saturate
 * interpolates to four times the rate, shapes each value by its curve's mean over the step,
 * decimates and removes DC. After the block come the one-pole tone low-pass and the dry/wet mix.
 */
#include "devices/drive.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/sample.hpp"

namespace morvalet::devices::drive {

namespace {

constexpr double ramp_seconds = 0.02;
constexpr double dc_blocker_hz = 10.0;
constexpr double tube_bias = 0.35;
constexpr double tube_offset = 0.3363755443363322;  // tanh(0.35)
// Subtracting tanh(0.35) and dividing by its slope gives the tube curve value 0 and slope 1 at x =
// 0, like the other shapes, while keeping its asymmetry.
constexpr double tube_slope = 0.8868514931724362;   // 1 − tanh²(0.35)
// With 4/27, u − 4u³/27 reaches exactly 1 with zero slope at u = 1.5, where the clamp takes over,
// so the fuzz curve has no kink.
constexpr double fuzz_cube = 0.14814814814814814;   // 4/27

// ln(cosh(x)) without overflow for large x.
double log_cosh(double x) {
    const double a = std::fabs(x);
    // ln cosh x = |x| + ln(1 + e^(−2|x|)) − ln 2. exp only ever sees a non-positive argument,
    // whereas cosh itself overflows past about 710.
    return a + std::log1p(std::exp(-2.0 * a)) - std::numbers::ln2;
}

// I0 from its power series Σ ((x/2)^k / k!)². It stops once a term adds less than 1e-16 of the
// sum, or after 41 terms.
double bessel_i0(double x) {
    double sum = 0.0;
    double power = 1.0;  // (x/2)^k / k!
    for (int k = 0; k <= 40; ++k) {
        if (k > 0) power *= (x / 2.0) / k;
        const double term = power * power;
        sum += term;
        if (term < 1e-16 * sum) break;
    }
    return sum;
}

double sinc(double x) {
    if (std::fabs(x) < 1e-12) return 1.0;
    return std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
}

OversamplerTaps make_taps() {
    std::array<double, decimation_taps> prototype{};
    double sum = 0.0;
    for (std::size_t i = 0; i < decimation_taps; ++i) {
        const double d = static_cast<double>(i) - 64.0;
        const double ratio = d / 65.0;
        // sinc(d/4) is zero at every nonzero multiple of 4, and the window is exactly 1 at d = 0.
        // So phase 0 (taps 0, 4, …, 128) is 1 only at k = 16, and that phase passes the input
        // delayed by 16 samples.
        prototype[i] =
            sinc(d / 4.0) * bessel_i0(7.86 * std::sqrt(1.0 - ratio * ratio)) / bessel_i0(7.86);
        sum += prototype[i];
    }
    OversamplerTaps taps{};
    for (std::size_t q = 0; q < 4; ++q) {
        for (std::size_t k = 0; k < interpolation_taps; ++k) {
            const std::size_t index = q + 4 * k;
            // Phases 1 to 3 would reach indices 129 to 131, past the prototype, so their last tap
            // is 0.
            taps.interpolation[q][k] = index < decimation_taps ? prototype[index] : 0.0;
        }
    }
    // Each interpolation phase samples the sinc at whole steps, so its taps already sum to about
    // 1. The decimator uses all 129, summing to about 4, and is scaled to unit gain. Its 64-tap
    // centre is 16 input samples, which with the interpolator's 16 makes the 32 of
    // oversampling_latency.
    for (std::size_t i = 0; i < decimation_taps; ++i) taps.decimation[i] = prototype[i] / sum;
    return taps;
}

dsp::Ramp ramp_at(float value, std::uint32_t rate) {
    return dsp::Ramp(value, dsp::ramp_length(ramp_seconds, rate));
}

// Pushes `value` as the newest of a history kept twice over.
template <std::size_t N>
void push(std::array<double, N>& history, std::size_t& at, double value) {
    constexpr std::size_t length = N / 2;
    // at moves down one, wrapping from 0 to length − 1; with length 33 and at 0, the push writes
    // indices 32 and 65.
    at = at == 0 ? length - 1 : at - 1;
    history[at] = value;
    history[at + length] = value;
}

// Σ taps[i] · history[i] in four interleaved sums: one running sum would
// wait on each addition in turn, which makes the filters the slowest part.
template <std::size_t N>
double dot(const std::array<double, N>& taps, const double* history) {
    double sums[4] = {0.0, 0.0, 0.0, 0.0};
    std::size_t i = 0;
    for (; i + 4 <= N; i += 4) {
        sums[0] += taps[i] * history[i];
        sums[1] += taps[i + 1] * history[i + 1];
        sums[2] += taps[i + 2] * history[i + 2];
        sums[3] += taps[i + 3] * history[i + 3];
    }
    // Both sizes, 33 and 129, leave exactly one tap for this tail.
    for (; i < N; ++i) sums[0] += taps[i] * history[i];
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

// The mean of the curve between `previous` and `v` from the antiderivative
// `stored` at `previous`; `stored` becomes the antiderivative at `v`.
double mean_of_curve(Shape shape, double v, double previous, double& stored) {
    const double at_v = antiderivative(shape, v);
    double y;
    if (std::fabs(v - previous) < 1e-6) {
        // The quotient would lose every digit; the midpoint value is the limit.
        y = curve(shape, (v + previous) / 2.0);
    } else {
        // For tape from 0 to 1 this is (√2 − 1)/1 ≈ 0.414, between curve(0) = 0 and curve(1) ≈
        // 0.707.
        y = (at_v - stored) / (v - previous);
    }
    // Updated in both branches, so the next call's difference starts from v.
    stored = at_v;
    return y;
}

}  // namespace

double curve(Shape shape, double x) {
    switch (shape) {
        case Shape::soft:
            return std::tanh(x);
        case Shape::tape:
            return x / std::sqrt(x * x + 1.0);
        case Shape::tube:
            return (std::tanh(x + tube_bias) - tube_offset) / tube_slope;
        case Shape::fuzz: {
            // Past ±1.5 the clamp holds the output at ±1.
            const double u = std::clamp(x, -1.5, 1.5);
            return u - u * u * u * fuzz_cube;
        }
    }
    // Reached only by a Shape outside the four values; valid rejects such settings.
    return x;
}

double antiderivative(Shape shape, double x) {
    switch (shape) {
        case Shape::soft:
            return log_cosh(x);
        case Shape::tape:
            return std::sqrt(x * x + 1.0);
        case Shape::tube:
            return (log_cosh(x + tube_bias) - tube_offset * x) / tube_slope;
        case Shape::fuzz: {
            const double a = std::fabs(x);
            if (a <= 1.5) return x * x / 2.0 - x * x * x * x / 27.0;
            // Beyond 1.5 the curve is ±1, so the antiderivative grows as |x|. The 0.5625 makes
            // both pieces equal 0.9375 at |x| = 1.5.
            return a - 0.5625;
        }
    }
    return 0.0;
}

const OversamplerTaps& oversampler_taps() {
    // A function-local static is built on the first call and shared by every kernel afterwards.
    static const OversamplerTaps taps = make_taps();
    return taps;
}

DriveKernel::DriveKernel(std::uint32_t rate, std::size_t max_block)
    : EffectKernel({}, Saturator{{},
                                 ramp_at(DriveSettings{}.amount, rate),
                                 ramp_at(DriveSettings{}.level, rate),
                                 1.0,
                                 1.0,
                                 DriveSettings{}.shape,
                                 DriveSettings{}.shape,
                                 ramp_at(1.0f, rate),
                                 1.0 - 2.0 * std::numbers::pi * dc_blocker_hz / rate,
                                 1.0,
                                 {},
                                 dsp::DryWetMix(rate, std::max<std::size_t>(max_block, 1),
                                                oversampling_latency),
                                 &oversampler_taps(),
                                 std::max<std::size_t>(max_block, 1),
                                 rate}) {
    start();
}

std::span<const EffectParameter<DriveSettings>> DriveKernel::parameters() {
    // Each entry maps one parameter number and value kind onto one settings field. 1002's choice
    // index is cast to Shape unchecked here and is checked by valid.
    static constexpr EffectParameter<DriveSettings> table[] = {
        {1001, KernelValueKind::number,
         [](DriveSettings& s, const KernelValue& v) { s.amount = static_cast<float>(v.number); }},
        {1002, KernelValueKind::choice,
         [](DriveSettings& s, const KernelValue& v) { s.shape = static_cast<Shape>(v.choice); }},
        {1003, KernelValueKind::number,
         [](DriveSettings& s, const KernelValue& v) { s.tone = static_cast<float>(v.number); }},
        {1004, KernelValueKind::number,
         [](DriveSettings& s, const KernelValue& v) { s.mix = static_cast<float>(v.number); }},
        {1005, KernelValueKind::number,
         [](DriveSettings& s, const KernelValue& v) { s.level = static_cast<float>(v.number); }},
    };
    return table;
}

bool DriveKernel::valid(const DriveSettings& s) {
    return within(s.amount, 0.0, 48.0) && within(s.level, -24.0, 24.0) &&
           within(s.tone, 0.0, 1.0) && within(s.mix, 0.0, 1.0) &&
           static_cast<std::uint32_t>(s.shape) <= 3;
}

void DriveKernel::apply(const DriveSettings& s) {
    Saturator& d = state_;
    // Only targets are set here; process_block moves the gains along the ramps sample by sample.
    d.amount.set_target(s.amount);
    d.level.set_target(s.level);
    if (s.shape != d.shape) {
        // Fade from the shape heard until now, even when that one was still
        // fading in itself.
        d.previous_shape = d.shape;
        d.shape = s.shape;
        d.crossfade = dsp::Ramp(0.0f, d.crossfade.length());
        d.crossfade.set_target(1.0f);
        // stored held the old shape's antiderivative, and mean_of_curve subtracts it from the new
        // shape's, so both must be recomputed at x_prev. Otherwise a switch from soft to tape at
        // x_prev 0 would give (√(v²+1) − 0)/v, near 1/v for small v.
        for (Oversampler& channel : d.channels) {
            channel.stored = antiderivative(d.shape, channel.x_prev);
            channel.stored_previous = antiderivative(d.previous_shape, channel.x_prev);
        }
    }
    // The cutoff is 800·25^tone Hz: tone 0 gives 800 Hz, and the default 0.8 gives about 10.5 kHz,
    // a coefficient near 0.747 at 48 kHz. From 0.999 up the filter is off.
    d.tone_coefficient =
        s.tone >= 0.999f
            ? 1.0
            : 1.0 - std::exp(-2.0 * std::numbers::pi * 800.0 * std::pow(25.0, s.tone) / d.rate);
    d.mixer.set_mix(s.mix);
}

void DriveKernel::silence() {
    Saturator& d = state_;
    // Oversampler{} sets x_prev to 0, so stored must be the antiderivative at 0, which is not zero
    // for every shape: for tape it is 1.
    const double at_rest = antiderivative(d.shape, 0.0);
    for (Oversampler& channel : d.channels) {
        channel = Oversampler{};
        channel.stored = at_rest;
        channel.stored_previous = at_rest;
    }
    // With the crossfade settled and both shapes equal, nothing of an earlier shape change
    // survives.
    d.previous_shape = d.shape;
    d.amount.settle();
    d.level.settle();
    d.crossfade.settle();
    update_gains();
    d.tone = {};
    d.mixer.clear();
}

// With amount 6 dB and level 0, the input gain is about 1.995 and the output gain 10^(−3/20) ≈
// 0.708. Half of the drive is taken back, so raising the amount raises the loudness by half as
// many dB.
void DriveKernel::update_gains() {
    const double amount = state_.amount.current();
    const double level = state_.level.current();
    state_.input_gain = std::pow(10.0, amount / 20.0);
    state_.output_gain = std::pow(10.0, (level - amount / 2.0) / 20.0);
}

double DriveKernel::saturate(Oversampler& channel, double x, double crossfade) {
    const OversamplerTaps& taps = *state_.taps;
    push(channel.input, channel.input_at, x);
    // All four phases read the same 33 newest inputs, giving four oversampled values per input
    // sample.
    const double* history = channel.input.data() + channel.input_at;
    double decimated = 0.0;
    for (std::size_t q = 0; q < 4; ++q) {
        const double v = dot(taps.interpolation[q], history) * state_.input_gain;

        double y = mean_of_curve(state_.shape, v, channel.x_prev, channel.stored);
        // The old shape is shaped only while crossfading. Afterwards stored_previous stops
        // following x_prev until apply recomputes it at the next shape change.
        if (crossfade < 1.0) {
            const double old =
                mean_of_curve(state_.previous_shape, v, channel.x_prev, channel.stored_previous);
            y = old + (y - old) * crossfade;
        }
        // Set only after both means have used the previous value.
        channel.x_prev = v;
        push(channel.shaped, channel.shaped_at, y);
        if (q == 0) {
            // Only one oversampled value in four is kept; the others only
            // fill the history the decimator reads.
            decimated = dot(taps.decimation, channel.shaped.data() + channel.shaped_at);
        }
    }
    // DC blocker: y = x − x₋₁ + R·y₋₁, with R from the constructor.
    const double blocked = dsp::flush_tiny(decimated - channel.decimated_prev +
                                           state_.dc_coefficient * channel.blocked_prev);
    channel.decimated_prev = decimated;
    channel.blocked_prev = blocked;
    return blocked;
}

void DriveKernel::process(ProcessContext& context) {
    const std::size_t n = context.frames();
    // The mixer holds one block of dry samples; longer calls go in pieces.
    for (std::size_t at = 0; at < n; at += state_.max_block) {
        const std::size_t count = std::min(state_.max_block, n - at);
        process_block(context.left.subspan(at, count), context.right.subspan(at, count));
    }
}

void DriveKernel::process_block(std::span<float> left, std::span<float> right) {
    Saturator& d = state_;
    // Captured before any sample changes, since these are the dry samples.
    d.mixer.capture(left, right);
    const std::size_t n = left.size();
    for (std::size_t i = 0; i < n; ++i) {
        // While either ramp moves, both gains are recomputed every frame; once both are idle the
        // gains stay as they are.
        if (!d.amount.is_idle() || !d.level.is_idle()) {
            d.amount.next();
            d.level.next();
            update_gains();
        }
        // One crossfade step per frame, shared by both channels so they stay in step.
        const double h = d.crossfade.next();
        left[i] = dsp::write_sample(saturate(d.channels[0], dsp::read_sample(left[i]), h) *
                                    d.output_gain);
        right[i] = dsp::write_sample(saturate(d.channels[1], dsp::read_sample(right[i]), h) *
                                     d.output_gain);
    }
    // The tone runs as a second pass over the finished block: y += (x − y)·a in double, with y
    // carried across blocks in d.tone.
    if (d.tone_coefficient < 1.0) {
        const double a = d.tone_coefficient;
        std::span<float> channels[] = {left, right};
        for (std::size_t c = 0; c < 2; ++c) {
            double y = d.tone[c];
            for (float& sample : channels[c]) {
                y += (static_cast<double>(sample) - y) * a;
                sample = dsp::write_sample(y);
            }
            d.tone[c] = dsp::flush_tiny(y);
        }
    } else if (n > 0) {
        // Bypassed, the filter's state follows the signal, so that filtering
        // resumes from it and not from where the filter last stopped.
        d.tone[0] = dsp::flush_tiny(left[n - 1]);
        d.tone[1] = dsp::flush_tiny(right[n - 1]);
    }
    // Blends the captured dry samples with the processed block at the current mix.
    d.mixer.apply(left, right);
}

}  // namespace morvalet::devices::drive
