/*
 * Gates a stereo signal by turning level below a threshold into gain reduction in dB. apply turns
 * attack and release times into per-sample coefficients and the hold time into a sample count.
 * process calls gain once per frame, with the sidechain pair when one is given and else with the
 * input pair. gain moves the hold counter and the dB envelope and lowers the block's meter.
 */
#include "devices/gate.hpp"

#include <algorithm>
#include <cmath>

#include "devices/dynamics_level.hpp"
#include "dsp/sample.hpp"

namespace morvalet::devices::gate {

namespace {

// hold · rate rounded half away from zero, held to 0..1e12 samples.
std::uint64_t hold_samples(double hold, double rate) {
    const double samples = std::round(hold * rate);
    // A NaN product also returns 0, since every comparison with NaN is false. For example, 0.05 s
    // at 48000 Hz gives 2400 samples.
    if (!(samples > 0.0)) return 0;
    return static_cast<std::uint64_t>(std::min(samples, 1e12));
}

}  // namespace

GateKernel::GateKernel(std::uint32_t rate, std::size_t /*max_block*/)
    : EffectKernel({}, GateState{.rate = rate}) {
    start();
}

std::span<const EffectParameter<GateSettings>> GateKernel::parameters() {
    using S = GateSettings;
    // 1105 takes the range as a positive dB value and stores its negative, so valid's −80..0 floor
    // accepts inputs of 0..80.
    static constexpr EffectParameter<S> table[] = {
        {1101, KernelValueKind::number,
         [](S& s, const KernelValue& v) { s.threshold = static_cast<float>(v.number); }},
        {1102, KernelValueKind::number, [](S& s, const KernelValue& v) { s.attack = v.number; }},
        {1103, KernelValueKind::number, [](S& s, const KernelValue& v) { s.hold = v.number; }},
        {1104, KernelValueKind::number, [](S& s, const KernelValue& v) { s.release = v.number; }},
        {1105, KernelValueKind::number,
         [](S& s, const KernelValue& v) { s.floor = -static_cast<float>(v.number); }},
    };
    return table;
}

bool GateKernel::valid(const GateSettings& s) {
    return within(s.attack, 2e-5, 0.5) && within(s.hold, 0.0, 2.0) &&
           within(s.release, 0.005, 5.0) && within(s.threshold, -80.0, 0.0) &&
           within(s.floor, -80.0, 0.0);
}

void GateKernel::apply(const GateSettings& s) {
    state_.attack_coefficient = dsp::time_coefficient(s.attack, state_.rate);
    state_.release_coefficient = dsp::time_coefficient(s.release, state_.rate);
    state_.hold_length = hold_samples(s.hold, state_.rate);
}

void GateKernel::silence() {
    state_.envelope = 0.0;
    state_.hold_counter = 0;
    state_.meter = 0.0;
}

double GateKernel::gain(double detect_left, double detect_right) {
    GateState& g = state_;
    const double over = detector_level_db(detect_left, detect_right) - settings_.threshold;
    double target = 0.0;
    // At or above the threshold the hold reloads and the target stays 0 dB, fully open. Below it,
    // the counter drops once per call before closing begins.
    if (over >= 0.0) {
        g.hold_counter = g.hold_length;
    } else if (g.hold_counter > 0) {
        --g.hold_counter;
    } else {
        // With ratio 100, being 2 dB under gives −198 dB, which is then clamped up to the floor,
        // for example −80 dB.
        target = std::max(over * (static_cast<double>(settings_.ratio) - 1.0),
                          static_cast<double>(settings_.floor));
    }
    // Falling targets use the release coefficient and rising ones the attack coefficient.
    const double coefficient = target < g.envelope ? g.release_coefficient : g.attack_coefficient;
    g.envelope = dsp::flush_tiny(dsp::follow(g.envelope, target, coefficient));
    // Keeps the lowest envelope since process set the meter to 0 dB.
    g.meter = std::min(g.meter, g.envelope);
    // dB to linear: 0 dB gives 1, and −80 dB gives 0.0001.
    return std::pow(10.0, g.envelope / 20.0);
}

void GateKernel::process(ProcessContext& context) {
    state_.meter = 0.0;
    if (context.sidechain) {
        const Sidechain& side = *context.sidechain;
        // Frames past the shorter sidechain channel are left unchanged and do not advance the
        // envelope.
        const std::size_t n = std::min({context.frames(), side.left.size(), side.right.size()});
        for (std::size_t i = 0; i < n; ++i) {
            const double g = gain(dsp::read_sample(side.left[i]), dsp::read_sample(side.right[i]));
            context.left[i] = dsp::write_sample(dsp::read_sample(context.left[i]) * g);
            context.right[i] = dsp::write_sample(dsp::read_sample(context.right[i]) * g);
        }
        return;
    }
    const std::size_t n = context.frames();
    for (std::size_t i = 0; i < n; ++i) {
        const float in_left = context.left[i];
        const float in_right = context.right[i];
        const double left = dsp::read_sample(in_left);
        const double right = dsp::read_sample(in_right);
        const double g = gain(left, right);
        // A fully open gate leaves the samples as they came, bit for bit.
        if (state_.envelope != 0.0 || !std::isfinite(in_left) || !std::isfinite(in_right)) {
            context.left[i] = dsp::write_sample(left * g);
            context.right[i] = dsp::write_sample(right * g);
        }
    }
}

}  // namespace morvalet::devices::gate
