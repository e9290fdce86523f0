#include "devices/compressor.hpp"

#include <emmintrin.h>

#include <algorithm>
#include <array>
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

// The larger magnitude of the two as std::fmax gives it, a NaN giving way to
// the other, without the library call it compiles to.
double larger_magnitude(double a, double b) {
    a = std::fabs(a);
    b = std::fabs(b);
    return a >= b || b != b ? a : b;
}

constexpr double log2_of_ten = 3.32192809488736234787;

// The frames whose gains are worked out together, at most.
constexpr std::size_t chunk_frames = 64;

// Whether every value within 2^-40 of `product` (relatively) narrows to the
// same 32-bit sample; conversion keeps order, so the two ends decide.
bool narrows_firmly(double product) {
    constexpr double margin = 0x1p-40;
    return static_cast<float>(product * (1.0 - margin)) == static_cast<float>(product * (1.0 + margin));
}

// 2^(j/32) for j = 0 .. 31, each within an ulp.
const std::array<double, 32> fraction_powers = [] {
    std::array<double, 32> out{};
    for (std::size_t j = 0; j < out.size(); ++j) out[j] = std::exp2(static_cast<double>(j) / 32.0);
    return out;
}();

// 2^t for both halves of `t`, |t| below 1000, within 2^-50 of the exact
// value: t = m/32 + f with m the nearest integer to 32·t, 2^(m/32) as
// 2^(m div 32) put in as an exponent times a table entry, and 2^f =
// e^(f·ln 2) by its Taylor series to the 6th power (|f·ln 2| < 0.011, so
// the first term left out is below 2^-58).
__m128d exp2_pair(__m128d t) {
    const __m128i m = _mm_cvtpd_epi32(_mm_mul_pd(t, _mm_set1_pd(32.0)));
    const __m128d x = _mm_mul_pd(_mm_sub_pd(t, _mm_mul_pd(_mm_cvtepi32_pd(m), _mm_set1_pd(1.0 / 32.0))),
                                 _mm_set1_pd(std::numbers::ln2));
    __m128d p = _mm_set1_pd(1.0 / 720.0);
    p = _mm_add_pd(_mm_mul_pd(p, x), _mm_set1_pd(1.0 / 120.0));
    p = _mm_add_pd(_mm_mul_pd(p, x), _mm_set1_pd(1.0 / 24.0));
    p = _mm_add_pd(_mm_mul_pd(p, x), _mm_set1_pd(1.0 / 6.0));
    p = _mm_add_pd(_mm_mul_pd(p, x), _mm_set1_pd(0.5));
    p = _mm_add_pd(_mm_mul_pd(p, x), _mm_set1_pd(1.0));
    p = _mm_add_pd(_mm_mul_pd(p, x), _mm_set1_pd(1.0));
    const __m128i whole = _mm_srai_epi32(m, 5);
    const int low = _mm_cvtsi128_si32(m) & 31;
    const int high = _mm_cvtsi128_si32(_mm_shuffle_epi32(m, 1)) & 31;
    const __m128d table = _mm_set_pd(fraction_powers[static_cast<std::size_t>(high)],
                                     fraction_powers[static_cast<std::size_t>(low)]);
    const __m128i k64 = _mm_unpacklo_epi32(whole, _mm_srai_epi32(whole, 31));
    const __m128i scale = _mm_slli_epi64(_mm_add_epi64(k64, _mm_set1_epi64x(1023)), 52);
    return _mm_mul_pd(_mm_mul_pd(p, table), _mm_castsi128_pd(scale));
}

// The frames times 10^(total/20) for each frame's total change in dB,
// written as 32-bit samples exactly as with std::pow(10, total / 20) as the
// gain, or as they are where `unity` says so. The power function is slow;
// the quick gain, 2^(total · log2 10 / 20), lies within 2^-43 of the gain
// pow gives (pow errs by at most an ulp, the series by the bound above, and
// rounding the constant and its product with the total moves the gain by
// under 2^-44 of itself for totals below 2000 dB, beyond which pow is asked
// anyway), so wherever the quick products narrow firmly (to within 2^-40)
// they give the same samples, and only where one lies next to a rounding
// boundary, about one frame in a million, is the power function asked.
void scale_frames(std::span<const double> lefts, std::span<const double> rights,
                  std::span<const double> totals, std::span<const bool> unity, std::span<float> out_left,
                  std::span<float> out_right) {
    const std::size_t n = lefts.size();
    // Frames apart from one another, so the series of several frames are
    // worked on at once.
    alignas(16) std::array<double, chunk_frames> quick;
    for (std::size_t j = 0; j < n; j += 2) {
        const double second = j + 1 < n ? totals[j + 1] : 0.0;
        _mm_store_pd(&quick[j],
                     exp2_pair(_mm_mul_pd(_mm_set_pd(second, totals[j]), _mm_set1_pd(log2_of_ten / 20.0))));
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (unity[k]) {
            out_left[k] = dsp::write_sample(lefts[k]);
            out_right[k] = dsp::write_sample(rights[k]);
            continue;
        }
        const double product_left = lefts[k] * quick[k];
        const double product_right = rights[k] * quick[k];
        if (std::fabs(totals[k]) < 2000.0 && narrows_firmly(product_left) &&
            narrows_firmly(product_right)) {
            out_left[k] = dsp::write_sample(product_left);
            out_right[k] = dsp::write_sample(product_right);
            continue;
        }
        const double gain = std::pow(10.0, totals[k] / 20.0);
        out_left[k] = dsp::write_sample(lefts[k] * gain);
        out_right[k] = dsp::write_sample(rights[k] * gain);
    }
}

}  // namespace

namespace {

// The soft knee for a slope of 1/ratio − 1 worked out beforehand.
double reduction_for_slope(double over, double slope, double knee) {
    if (-knee >= 2.0 * over) return 0.0;
    if (knee > 2.0 * over) {
        const double into = over + knee / 2.0;
        return slope * into * into / (2.0 * knee);
    }
    return slope * over;
}

}  // namespace

double gain_reduction_db(double over, double ratio, double knee) {
    return reduction_for_slope(over, 1.0 / ratio - 1.0, knee);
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
    const double slope = 1.0 / static_cast<double>(settings_.ratio) - 1.0;
    const double knee = settings_.knee;
    // A detector level below this lies more than 8e-6 dB under the knee, where
    // the reduction is exactly 0 however the level in dB would round: no
    // logarithm is needed to know it.
    const double quiet_level = std::pow(10.0, (threshold - knee / 2.0) / 20.0) * (1.0 - 1e-6);
    // The envelope runs frame by frame; the gains, which depend only on
    // each frame's total, follow for a chunk at a time, two frames per
    // vector.
    std::array<double, chunk_frames> lefts, rights, totals;
    std::array<bool, chunk_frames> unity;
    for (std::size_t first = 0; first < n; first += chunk_frames) {
        const std::size_t count = std::min(chunk_frames, n - first);
        for (std::size_t j = 0; j < count; ++j) {
            const std::size_t i = first + j;
            const double left = dsp::read_sample(context.left[i]);
            const double right = dsp::read_sample(context.right[i]);
            double detect_left = sidechain ? dsp::read_sample(sidechain->left[i]) : left;
            double detect_right = sidechain ? dsp::read_sample(sidechain->right[i]) : right;
            if (c.high_pass.on) {
                detect_left = c.high_pass.run(0, detect_left);
                detect_right = c.high_pass.run(1, detect_right);
            }
            const bool quiet = larger_magnitude(detect_left, detect_right) < quiet_level;
            const double reduction =
                quiet ? 0.0
                      : reduction_for_slope(detector_level_db(detect_left, detect_right) - threshold,
                                            slope, knee);
            const double coefficient =
                reduction < c.envelope ? c.attack_coefficient : c.release_coefficient;
            c.envelope = dsp::flush_tiny(dsp::follow(c.envelope, reduction, coefficient));
            c.meter = std::min(c.meter, c.envelope);
            const double total = static_cast<double>(c.makeup.next()) + c.envelope;
            lefts[j] = left;
            rights[j] = right;
            // No power function for no change, so unity gain is exact. Nor
            // for a change under 1e-9 dB, as on the long way back to 0
            // after compressing: the gain then lies within 2^-30 of 1, and
            // a 32-bit sample times it, rounded back to 32 bits, is the
            // sample itself (its neighbours are at least 2^-25 of it away).
            unity[j] = std::fabs(total) < 1e-9;
            totals[j] = unity[j] ? 0.0 : total;
        }
        scale_frames(std::span(lefts).first(count), std::span(rights).first(count),
                     std::span(totals).first(count), std::span(unity).first(count),
                     context.left.subspan(first, count), context.right.subspan(first, count));
    }
    c.mix.apply(context.left.first(n), context.right.first(n));
}

}  // namespace morvalet::devices::compressor
