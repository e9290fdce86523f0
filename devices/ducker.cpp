/*
 * Ducks a stereo track by the level of its sidechain. The parameter table writes numbers 601 and
 * 602 into the amount and release settings. `valid` bounds those settings, and `apply` turns the
 * fixed attack time and the release time into smoothing coefficients kept in the state. `process`
 * then follows a per-frame target in dB with an envelope and scales both channels by it. `silence`
 * clears the envelope and meter. Without a sidechain a block is left as it came.
 */
#include "devices/ducker.hpp"

#include <algorithm>
#include <cmath>

#include "devices/dynamics_level.hpp"
#include "dsp/sample.hpp"

namespace morvalet::devices::ducker {

namespace {

constexpr double attack_seconds = 0.003;

}  // namespace

DuckerKernel::DuckerKernel(std::uint32_t rate, std::size_t /*max_block*/)
    : EffectKernel({}, DuckerState{.rate = rate}) {
    start();
}

std::span<const EffectParameter<DuckerSettings>> DuckerKernel::parameters() {
    using S = DuckerSettings;
    static constexpr EffectParameter<S> table[] = {
        {601, KernelValueKind::number,
         [](S& s, const KernelValue& v) { s.amount = static_cast<float>(v.number); }},
        {602, KernelValueKind::number, [](S& s, const KernelValue& v) { s.release = v.number; }},
    };
    return table;
}

bool DuckerKernel::valid(const DuckerSettings& s) {
    return within(s.release, 0.005, 5.0) && within(s.amount, 0.0, 60.0);
}

void DuckerKernel::apply(const DuckerSettings& s) {
    // The attack time never changes, but its coefficient is recomputed on every apply from the
    // rate stored at construction.
    state_.attack_coefficient = dsp::time_coefficient(attack_seconds, state_.rate);
    state_.release_coefficient = dsp::time_coefficient(s.release, state_.rate);
}

void DuckerKernel::silence() {
    state_.envelope = 0.0;
    state_.meter = 0.0;
}

void DuckerKernel::process(ProcessContext& context) {
    DuckerState& d = state_;
    d.had_sidechain = context.sidechain.has_value();
    if (!context.sidechain) return;
    const Sidechain& side = *context.sidechain;
    // Only frames present on the track and on both sidechain channels are processed; any frames
    // past the shortest are left untouched.
    const std::size_t n = std::min({context.frames(), side.left.size(), side.right.size()});
    const double amount = settings_.amount;
    d.meter = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double level =
            detector_level_db(dsp::read_sample(side.left[i]), dsp::read_sample(side.right[i]));
        // A level of −50 dB gives 0 and −24 dB gives the full reduction, linearly between. For
        // example, −37 dB gives 13/26 = 0.5, which with amount 9 is a −4.5 dB target; anything
        // louder than −24 clamps to −amount.
        const double target = std::clamp((level + 50.0) / 26.0, 0.0, 1.0) * -amount;
        // The envelope being above the target means the reduction must deepen, which uses the
        // attack speed; moving back toward 0 uses the release speed.
        const double coefficient =
            d.envelope > target ? d.attack_coefficient : d.release_coefficient;
        d.envelope = dsp::flush_tiny(dsp::follow(d.envelope, target, coefficient));
        // The meter was reset to 0 before the loop, so it ends as the deepest envelope value
        // reached in this block.
        d.meter = std::min(d.meter, d.envelope);
        const float in_left = context.left[i];
        const float in_right = context.right[i];
        // At exactly 0 dB, finite samples are skipped and stay bit-identical. Non-finite ones
        // still go through read_sample and write_sample.
        if (d.envelope == 0.0 && std::isfinite(in_left) && std::isfinite(in_right)) continue;
        // Converts the dB envelope to a linear factor: −6 dB gives about 0.501 and −9 dB about
        // 0.355.
        const double gain = std::pow(10.0, d.envelope / 20.0);
        context.left[i] = dsp::write_sample(dsp::read_sample(in_left) * gain);
        context.right[i] = dsp::write_sample(dsp::read_sample(in_right) * gain);
    }
}

}  // namespace morvalet::devices::ducker
