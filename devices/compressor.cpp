#include "devices/compressor.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "devices/dynamics_level.hpp"
#include "dsp/sample.hpp"

namespace morvalet::devices::compressor {

namespace {

// Slightly under √2: the section's damping.
constexpr double damping = 1.4141200268268586;

bool all_zero(std::span<const float> samples) {
    // A value that is not a number fails the comparison and counts as sound.
    return std::all_of(samples.begin(), samples.end(), [](float x) { return x == 0.0f; });
}

constexpr double log2_of_ten = 3.32192809488736234787;

// Whether every value within 2^-40 of `product` (relatively) narrows to the
// same 32-bit sample; conversion keeps order, so the two ends decide.
bool narrows_firmly(double product) {
    constexpr double margin = 0x1p-40;
    return static_cast<float>(product * (1.0 - margin)) == static_cast<float>(product * (1.0 + margin));
}

// The samples times 10^(exponent), written as 32-bit samples exactly as
// with std::pow(10, exponent) as the gain. The power function is slow and
// exp2 of the exponent times log2 10 is several times faster; the two gains
// differ by far less than 2^-40 of the gain (each function errs by at most
// an ulp, and rounding the exponent times the constant moves the gain by
// under 2^-45 of itself for any exponent a 32-bit sample can lead to), so
// wherever the products narrow firmly they give the same samples, and only
// where one lies next to a rounding boundary, about one in a million, is
// the power function asked.
void scale_pair(double left, double right, double exponent, float& out_left, float& out_right) {
    const double quick = std::exp2(exponent * log2_of_ten);
    const double product_left = left * quick;
    const double product_right = right * quick;
    if (narrows_firmly(product_left) && narrows_firmly(product_right)) {
        out_left = dsp::write_sample(product_left);
        out_right = dsp::write_sample(product_right);
        return;
    }
    const double gain = std::pow(10.0, exponent);
    out_left = dsp::write_sample(left * gain);
    out_right = dsp::write_sample(right * gain);
}

}  // namespace

double gain_reduction_db(double over, double ratio, double knee) {
    if (-knee >= 2.0 * over) return 0.0;
    const double slope = 1.0 / ratio - 1.0;
    if (knee > 2.0 * over) {
        const double into = over + knee / 2.0;
        return slope * into * into / (2.0 * knee);
    }
    return slope * over;
}

void DetectorHighPass::configure(std::optional<double> frequency, double rate) {
    if (!frequency) {
        on = false;
        clear();
        return;
    }
    on = true;
    const double fc = std::min(*frequency, 0.45 * rate);
    const double g = std::tan(std::numbers::pi * fc / rate);
    a1 = 1.0 / (1.0 + g * (g + damping));
    a2 = g * a1;
    a3 = g * a2;
}

double DetectorHighPass::run(std::size_t channel, double x) {
    double& s1 = ic1[channel];
    double& s2 = ic2[channel];
    const double e = x - s2;
    const double band = a1 * s1 + a2 * e;
    const double low = s2 + a2 * s1 + a3 * e;
    s1 = dsp::flush_tiny(2.0 * band - s1);
    s2 = dsp::flush_tiny(2.0 * low - s2);
    return x - damping * band - low;
}

CompressorKernel::CompressorKernel(std::uint32_t rate, std::size_t max_block)
    : EffectKernel({}, CompressorState{{},
                                       0.0,
                                       0.0,
                                       0.0,
                                       0.0,
                                       dsp::Ramp(0.0f, dsp::ramp_length(0.01, rate)),
                                       rate,
                                       dsp::DryWetMix(rate, max_block, 0)}) {
    start();
}

std::span<const EffectParameter<CompressorSettings>> CompressorKernel::parameters() {
    using S = CompressorSettings;
    static constexpr EffectParameter<S> table[] = {
        {501, KernelValueKind::number,
         [](S& s, const KernelValue& v) { s.threshold = static_cast<float>(v.number); }},
        {502, KernelValueKind::number,
         [](S& s, const KernelValue& v) { s.ratio = static_cast<float>(v.number); }},
        {503, KernelValueKind::number, [](S& s, const KernelValue& v) { s.attack = v.number; }},
        {504, KernelValueKind::number, [](S& s, const KernelValue& v) { s.release = v.number; }},
        {505, KernelValueKind::number,
         [](S& s, const KernelValue& v) { s.makeup = static_cast<float>(v.number); }},
        {506, KernelValueKind::number,
         [](S& s, const KernelValue& v) { s.mix = static_cast<float>(v.number); }},
        {507, KernelValueKind::number,
         [](S& s, const KernelValue& v) {
             if (v.number == 20.0) {
                 s.low_cut.reset();
             } else {
                 s.low_cut = v.number;
             }
         }},
    };
    return table;
}

bool CompressorKernel::valid(const CompressorSettings& s) {
    // A low cut is only ever set through its parameter, which stops at 500 Hz.
    const bool low_cut_ok = !s.low_cut || (*s.low_cut > 20.0 && *s.low_cut <= 500.0);
    return within(s.attack, 2e-5, 0.5) && within(s.release, 0.005, 5.0) &&
           within(s.threshold, -80.0, 0.0) && std::isfinite(s.ratio) &&
           within(s.ratio, 1.0, 100.0) && within(s.knee, 0.0, 24.0) &&
           within(s.makeup, -24.0, 24.0) && within(s.mix, 0.0, 1.0) && low_cut_ok;
}

void CompressorKernel::apply(const CompressorSettings& s) {
    state_.high_pass.configure(s.low_cut, state_.rate);
    state_.attack_coefficient = dsp::time_coefficient(s.attack, state_.rate);
    state_.release_coefficient = dsp::time_coefficient(s.release, state_.rate);
    state_.makeup.set_target(s.makeup);
    state_.mix.set_mix(s.mix);
}

void CompressorKernel::silence() {
    state_.high_pass.clear();
    state_.high_pass.configure(settings_.low_cut, state_.rate);
    state_.envelope = 0.0;
    state_.meter = 0.0;
    state_.makeup.settle();
    state_.mix.clear();
}

void CompressorKernel::process(ProcessContext& context) {
    CompressorState& c = state_;
    std::size_t n = context.frames();
    const Sidechain* sidechain = context.sidechain ? &*context.sidechain : nullptr;
    if (sidechain) n = std::min({n, sidechain->left.size(), sidechain->right.size()});

    const bool silent_input =
        all_zero(context.left.first(context.frames())) &&
        all_zero(context.right.first(context.frames())) &&
        (!sidechain || (all_zero(sidechain->left) && all_zero(sidechain->right)));
    if (silent_input && c.envelope == 0.0 && c.makeup.is_idle() &&
        (!c.high_pass.on || c.high_pass.silent()) && c.mix.mix().is_idle()) {
        return;
    }

    if (c.mix.reads_dry()) c.mix.capture(context.left, context.right);
    c.meter = 0.0;
    const double threshold = settings_.threshold;
    const double ratio = settings_.ratio;
    const double knee = settings_.knee;
    // A detector level below this lies more than 8e-6 dB under the knee, where
    // the reduction is exactly 0 however the level in dB would round: no
    // logarithm is needed to know it.
    const double quiet_level = std::pow(10.0, (threshold - knee / 2.0) / 20.0) * (1.0 - 1e-6);
    for (std::size_t i = 0; i < n; ++i) {
        const double left = dsp::read_sample(context.left[i]);
        const double right = dsp::read_sample(context.right[i]);
        double detect_left = sidechain ? dsp::read_sample(sidechain->left[i]) : left;
        double detect_right = sidechain ? dsp::read_sample(sidechain->right[i]) : right;
        if (c.high_pass.on) {
            detect_left = c.high_pass.run(0, detect_left);
            detect_right = c.high_pass.run(1, detect_right);
        }
        const bool quiet = std::fmax(std::fabs(detect_left), std::fabs(detect_right)) < quiet_level;
        const double reduction =
            quiet ? 0.0
                  : gain_reduction_db(detector_level_db(detect_left, detect_right) - threshold, ratio,
                                      knee);
        const double coefficient =
            reduction < c.envelope ? c.attack_coefficient : c.release_coefficient;
        c.envelope = dsp::flush_tiny(dsp::follow(c.envelope, reduction, coefficient));
        c.meter = std::min(c.meter, c.envelope);
        const double total = static_cast<double>(c.makeup.next()) + c.envelope;
        // No power function for no change, so unity gain is exact. Nor for a
        // change under 1e-9 dB, as on the long way back to 0 after
        // compressing: the gain then lies within 2^-30 of 1, and a 32-bit
        // sample times it, rounded back to 32 bits, is the sample itself
        // (its neighbours are at least 2^-25 of it away).
        if (std::fabs(total) < 1e-9) {
            context.left[i] = dsp::write_sample(left);
            context.right[i] = dsp::write_sample(right);
        } else {
            scale_pair(left, right, total / 20.0, context.left[i], context.right[i]);
        }
    }
    c.mix.apply(context.left.first(n), context.right.first(n));
}

}  // namespace morvalet::devices::compressor
