/*
 * A stereo utility effect: gain, pan, width, mono, phase inversion and a low-frequency mono
 * crossover are checked by valid and turned by apply into the targets of a 2×2 mixing matrix of
 * ramps. Process sends every frame through that matrix and then, while the crossover is on, takes
 * the low-passed side signal out of both channels. Each ramp's length comes from ramp_length for
 * 10 ms, so changes made by apply glide rather than jump. Silence settles the ramps and zeroes the
 * crossover's filter memory.
 */
#include "devices/utility.hpp"

#include <cmath>
#include <numbers>

#include "dsp/sample.hpp"

namespace morvalet::devices::utility {

namespace {

constexpr double ramp_seconds = 0.01;

dsp::Ramp ramp_at(float value, std::uint32_t rate) {
    return dsp::Ramp(value, dsp::ramp_length(ramp_seconds, rate));
}

}  // namespace

UtilityKernel::UtilityKernel(std::uint32_t rate, std::size_t /*max_block*/)
    : EffectKernel({}, StereoUtility{ramp_at(1.0f, rate), ramp_at(0.0f, rate), ramp_at(0.0f, rate),
                                     ramp_at(1.0f, rate), ramp_at(0.0f, rate), 0.0, 0.0, rate}) {
    start();
}

std::span<const EffectParameter<UtilitySettings>> UtilityKernel::parameters() {
    static constexpr EffectParameter<UtilitySettings> table[] = {
        {1301, KernelValueKind::number,
         [](UtilitySettings& s, const KernelValue& v) { s.gain = static_cast<float>(v.number); }},
        {1302, KernelValueKind::number,
         [](UtilitySettings& s, const KernelValue& v) { s.pan = static_cast<float>(v.number); }},
        {1303, KernelValueKind::number,
         [](UtilitySettings& s, const KernelValue& v) { s.width = static_cast<float>(v.number); }},
        {1304, KernelValueKind::toggle,
         [](UtilitySettings& s, const KernelValue& v) { s.mono = v.toggle; }},
        {1305, KernelValueKind::toggle,
         [](UtilitySettings& s, const KernelValue& v) { s.phase = v.toggle; }},
        {1306, KernelValueKind::number,
         [](UtilitySettings& s, const KernelValue& v) {
             // 20 Hz is this parameter's off position and clears the crossover, which matches
             // valid accepting only values above 20 up to 500.
             if (v.number == 20.0) {
                 s.mono_below.reset();
             } else {
                 s.mono_below = v.number;
             }
         }},
    };
    return table;
}

bool UtilityKernel::valid(const UtilitySettings& s) {
    // The fields are 32-bit already, so these compare the narrowed values.
    if (!within(s.gain, -80.0, 24.0) || !within(s.pan, -1.0, 1.0) || !within(s.width, 0.0, 2.0))
        return false;
    return !s.mono_below || (*s.mono_below > 20.0 && *s.mono_below <= 500.0);
}

void UtilityKernel::apply(const UtilitySettings& s) {
    const float width = s.mono ? 0.0f : s.width;
    const float sign = s.phase ? -1.0f : 1.0f;
    // Decibels to a linear factor: -6 dB gives about 0.501, +24 dB about 15.85.
    const float g = static_cast<float>(std::pow(10.0, s.gain / 20.0));
    float pl = 1.0f;
    float pr = 1.0f;
    // Equal-power pan: the angle runs from 0 to π/2, so pan -1 gives pl = √2 and pr = 0, and the
    // centre gives 1 and 1, which is why pan 0 can skip the trigonometry.
    if (s.pan != 0.0f) {
        const double angle = (static_cast<double>(s.pan) + 1.0) * std::numbers::pi / 4.0;
        pl = static_cast<float>(std::numbers::sqrt2 * std::cos(angle));
        pr = static_cast<float>(std::numbers::sqrt2 * std::sin(angle));
    }
    // Width 1 gives a = 1 and b = 0, leaving the channels unchanged; width 0 gives 0.5 and 0.5, so
    // each side carries the mono sum; width 2 gives 1.5 and -0.5, widening the image.
    const float a = (1.0f + width) / 2.0f;
    const float b = (1.0f - width) / 2.0f;
    state_.ll.set_target(sign * a * pl * g);
    state_.rl.set_target(sign * b * pl * g);
    state_.lr.set_target(sign * b * pr * g);
    state_.rr.set_target(sign * a * pr * g);
    if (s.mono_below) {
        // One-pole low-pass coefficient for the side signal; at 100 Hz and a rate of 48000 it is
        // about 0.0130.
        state_.coefficient = 1.0 - std::exp(-2.0 * std::numbers::pi * *s.mono_below / state_.rate);
        state_.amount.set_target(1.0f);
    } else {
        state_.amount.set_target(0.0f);
    }
}

void UtilityKernel::silence() {
    for (dsp::Ramp* ramp : {&state_.ll, &state_.rl, &state_.lr, &state_.rr, &state_.amount})
        ramp->settle();
    // Clears the crossover's filter memory so earlier signal does not carry into later output.
    state_.side = 0.0;
}

void UtilityKernel::process(ProcessContext& context) {
    StereoUtility& u = state_;
    // With the matrix at identity, no ramp moving and the crossover fully off, the buffers are
    // left as they are.
    const bool identity = u.ll.is_idle() && u.rl.is_idle() && u.lr.is_idle() && u.rr.is_idle() &&
                          u.ll.current() == 1.0f && u.rl.current() == 0.0f &&
                          u.lr.current() == 0.0f && u.rr.current() == 1.0f && u.amount.is_idle() &&
                          u.amount.current() <= 0.0f;
    if (identity) return;

    const std::size_t n = context.frames();
    for (std::size_t i = 0; i < n; ++i) {
        const double ll = u.ll.next();
        const double rl = u.rl.next();
        const double lr = u.lr.next();
        const double rr = u.rr.next();
        const double l = dsp::read_sample(context.left[i]);
        const double r = dsp::read_sample(context.right[i]);
        double out_left = ll * l + rl * r;
        double out_right = lr * l + rr * r;
        const double m = u.amount.next();
        // The side filter keeps running while its memory is non-zero, even once amount has ramped
        // to 0. Subtracting the low-passed side from left and adding it to right removes the side
        // content below the crossover, so those frequencies become mono.
        if (m > 0.0 || u.side != 0.0) {
            u.side =
                dsp::flush_tiny(u.side + ((out_left - out_right) / 2.0 - u.side) * u.coefficient);
            out_left -= u.side * m;
            out_right += u.side * m;
        }
        context.left[i] = dsp::write_sample(out_left);
        context.right[i] = dsp::write_sample(out_right);
    }
}

}  // namespace morvalet::devices::utility
