#include "dsp/analysis/true_peak.hpp"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace morvalet::dsp {
namespace {

double bessel_i0(double x) {
    double sum = 0.0;
    double term = 1.0;  // ((x/2)^k / k!) before squaring
    for (int k = 0; k <= 40; ++k) {
        if (k > 0) term *= (x / 2.0) / k;
        const double squared = term * term;
        if (k > 0 && squared < 1e-16 * sum) break;
        sum += squared;
    }
    return sum;
}

double sinc(double x) {
    if (std::abs(x) < 1e-12) return 1.0;
    return std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
}

// The 192-tap prototype: a sinc for eight-times interpolation under a
// Kaiser window with beta 7, not normalised (each phase sums to about 1).
double prototype(int n) {
    constexpr double beta = 7.0;
    const double c = 2.0 * n / 192.0 - 1.0;
    if (std::abs(c) >= 1.0) return 0.0;
    const double window = bessel_i0(beta * std::sqrt(1.0 - c * c)) / bessel_i0(beta);
    return window * sinc((n - 96) / 8.0);
}

using Quad = double __attribute__((vector_size(4 * sizeof(double))));
constexpr std::size_t taps = TruePeakDetector::taps;
constexpr std::size_t phases = TruePeakDetector::phases;
static_assert(phases == 7, "block_peak names its seven sums");

// The largest estimate over the outputs of `count` samples at
// samples[taps − 1] on, each read with the taps − 1 samples before it:
// four outputs side by side, every phase's sum adding its taps in the order
// push adds them, so each estimate is push's own.
__attribute__((target_clones("avx2", "default")))
double block_peak(const double* samples, std::size_t count, const std::array<std::array<double, taps>, phases>& h) {
    double largest = 0.0;
    std::size_t i = 0;
    if (count >= 4) {
        Quad most{};
        for (; i + 4 <= count; i += 4) {
            // Seven sums by name, so that they stay in registers.
            Quad y0{}, y1{}, y2{}, y3{}, y4{}, y5{}, y6{};
            const double* newest = samples + i + taps - 1;
            for (std::size_t j = 0; j < taps; ++j) {
                Quad s;
                std::memcpy(&s, newest - j, sizeof s);
                y0 += h[0][j] * s;
                y1 += h[1][j] * s;
                y2 += h[2][j] * s;
                y3 += h[3][j] * s;
                y4 += h[4][j] * s;
                y5 += h[5][j] * s;
                y6 += h[6][j] * s;
            }
            Quad delayed;
            std::memcpy(&delayed, newest - TruePeakDetector::delay, sizeof delayed);
            Quad peak = delayed < 0.0 ? -delayed : delayed;
            for (const Quad& sum : {y0, y1, y2, y3, y4, y5, y6}) {
                const Quad magnitude = sum < 0.0 ? -sum : sum;
                peak = magnitude > peak ? magnitude : peak;
            }
            most = peak > most ? peak : most;
        }
        for (std::size_t lane = 0; lane < 4; ++lane)
            if (most[lane] > largest) largest = most[lane];
    }
    for (; i < count; ++i) {
        const double* newest = samples + i + taps - 1;
        double peak = std::abs(newest[-static_cast<std::ptrdiff_t>(TruePeakDetector::delay)]);
        for (std::size_t p = 0; p < phases; ++p) {
            double sum = 0.0;
            for (std::size_t j = 0; j < taps; ++j) sum += h[p][j] * newest[-static_cast<std::ptrdiff_t>(j)];
            if (std::abs(sum) > peak) peak = std::abs(sum);
        }
        if (peak > largest) largest = peak;
    }
    return largest;
}

// The float sums of the four phases of `h` on (three unless `fourth`: there
// are seven in all) for two groups of eight outputs, from `newest` on and
// eight later, folded into `most_a` and `most_b` by magnitude. The two groups share each broadcast coefficient, and the sums
// are named so that they stay in registers.
__attribute__((target("avx2,fma"), always_inline)) inline void fold_float_sums(
    const float* newest, const std::array<float, taps>* h, bool fourth, __m256& most_a, __m256& most_b) {
    __m256 a0 = _mm256_setzero_ps(), a1 = a0, a2 = a0, a3 = a0, b0 = a0, b1 = a0, b2 = a0, b3 = a0;
    for (std::size_t j = 0; j < taps; ++j) {
        const __m256 sa = _mm256_loadu_ps(newest - j), sb = _mm256_loadu_ps(newest + 8 - j);
        __m256 c = _mm256_broadcast_ss(&h[0][j]);
        a0 = _mm256_fmadd_ps(c, sa, a0);
        b0 = _mm256_fmadd_ps(c, sb, b0);
        c = _mm256_broadcast_ss(&h[1][j]);
        a1 = _mm256_fmadd_ps(c, sa, a1);
        b1 = _mm256_fmadd_ps(c, sb, b1);
        c = _mm256_broadcast_ss(&h[2][j]);
        a2 = _mm256_fmadd_ps(c, sa, a2);
        b2 = _mm256_fmadd_ps(c, sb, b2);
        if (fourth) {
            c = _mm256_broadcast_ss(&h[3][j]);
            a3 = _mm256_fmadd_ps(c, sa, a3);
            b3 = _mm256_fmadd_ps(c, sb, b3);
        }
    }
    const __m256 sign = _mm256_set1_ps(-0.0f);
    for (const __m256 y : {a0, a1, a2, a3}) most_a = _mm256_max_ps(most_a, _mm256_andnot_ps(sign, y));
    for (const __m256 y : {b0, b1, b2, b3}) most_b = _mm256_max_ps(most_b, _mm256_andnot_ps(sign, y));
}

// The largest of `floor` and the estimates over the outputs of `count`
// samples, as block_peak finds them from the same samples in doubles. Eight
// outputs at a time are first estimated in floats with fused multiply-adds;
// only where one of those comes within `error` of the largest so far are
// they computed exactly, so the answer is block_peak's to the bit. `error`
// bounds the difference between the two estimates: each rounding of the
// float sums (24 of them) and of the float coefficients is within 2^-24 of
// the sum of |h| |x|, which is at most the largest of the phases' sums of |h|
// times the largest magnitude among the samples; the caller gives four times
// that, and samples small enough that the float sums cannot overflow.
__attribute__((target("avx2,fma")))
double screened_peak(const float* floats, std::size_t count, double floor, double error,
                     const std::array<std::array<double, taps>, phases>& h,
                     const std::array<std::array<float, taps>, phases>& h_floats) {
    double largest = floor;
    // Estimates at or below `below` cannot beat `largest`: below + error is
    // under it, with room for the rounding of this difference itself.
    float below = 0.0f;
    const auto lower = [&] {
        const double t = largest - error - largest * 0x1p-30;
        float f = static_cast<float>(t);
        if (static_cast<double>(f) > t) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
        below = f;
    };
    lower();
    // The exact estimates of eight outputs from `at` on.
    const auto exact = [&](std::size_t at, std::size_t outputs) {
        double line[taps - 1 + 8];
        for (std::size_t k = 0; k < taps - 1 + outputs; ++k) line[k] = floats[at + k];
        const double peak = block_peak(line, outputs, h);
        if (peak > largest) {
            largest = peak;
            lower();
        }
    };
    const __m256 sign = _mm256_set1_ps(-0.0f);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const float* newest = floats + i + taps - 1;
        __m256 most_a = _mm256_andnot_ps(sign, _mm256_loadu_ps(newest - TruePeakDetector::delay));
        __m256 most_b = _mm256_andnot_ps(sign, _mm256_loadu_ps(newest + 8 - TruePeakDetector::delay));
        fold_float_sums(newest, &h_floats[0], true, most_a, most_b);
        fold_float_sums(newest, &h_floats[4], false, most_a, most_b);
        const __m256 limit = _mm256_set1_ps(below);
        if (_mm256_movemask_ps(_mm256_cmp_ps(most_a, limit, _CMP_GT_OQ)) != 0) exact(i, 8);
        if (_mm256_movemask_ps(_mm256_cmp_ps(most_b, limit, _CMP_GT_OQ)) != 0) exact(i + 8, 8);
    }
    for (; i < count; i += 8) exact(i, std::min<std::size_t>(8, count - i));
    return largest;
}

// Copies `samples` to `out` with what is not finite made 0, and gives the
// largest magnitude among them and `magnitude`.
float finite_floats(std::span<const float> samples, float* out, float magnitude = 0.0f) {
    const __m128 sign = _mm_set1_ps(-0.0f), infinity = _mm_set1_ps(std::numeric_limits<float>::infinity());
    __m128 most = _mm_set1_ps(magnitude);
    std::size_t i = 0;
    for (; i + 4 <= samples.size(); i += 4) {
        const __m128 x = _mm_loadu_ps(samples.data() + i);
        const __m128 size = _mm_andnot_ps(sign, x);
        const __m128 finite = _mm_cmplt_ps(size, infinity);
        _mm_storeu_ps(out + i, _mm_and_ps(x, finite));
        most = _mm_max_ps(most, _mm_and_ps(size, finite));
    }
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, most);
    magnitude = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
    for (; i < samples.size(); ++i) {
        const float x = std::isfinite(samples[i]) ? samples[i] : 0.0f;
        out[i] = x;
        magnitude = std::max(magnitude, std::abs(x));
    }
    return magnitude;
}

bool has_fused_vectors() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"); }

}  // namespace

TruePeakDetector::TruePeakDetector() {
    for (std::size_t p = 1; p <= phases; ++p)
        for (std::size_t j = 0; j < taps; ++j) {
            coefficients_[j][(p - 1) / 2][(p - 1) % 2] = prototype(static_cast<int>(p + 8 * j));
            by_phase_[p - 1][j] = prototype(static_cast<int>(p + 8 * j));
            by_phase_floats_[p - 1][j] = static_cast<float>(by_phase_[p - 1][j]);
        }
    double widest = 0.0;
    for (const auto& phase : by_phase_) {
        double sum = 0.0;
        for (const double c : phase) sum += std::abs(c);
        widest = std::max(widest, sum);
    }
    float_error_ = 4.0 * 26.0 * 0x1p-24 * widest;
}

void TruePeakDetector::enter(double sample) {
    position_ = (position_ + taps - 1) % taps;
    history_[position_] = sample;
    history_[position_ + taps] = sample;
}

double TruePeakDetector::push_block(std::span<const float> samples) {
    // Blocks of `room` samples after the history, oldest first, on the stack.
    constexpr std::size_t room = 256;
    float floats[taps - 1 + room];
    double line[taps - 1 + room];
    double largest = 0.0;
    const bool screened = has_fused_vectors();
    while (!samples.empty()) {
        const std::size_t n = std::min(samples.size(), room);
        // The history came from floats, so every value is one exactly.
        for (std::size_t k = 0; k + 1 < taps; ++k) floats[taps - 2 - k] = static_cast<float>(history_[position_ + k]);
        const float magnitude = finite_floats(samples.first(n), floats + taps - 1,
                                              finite_floats({floats, taps - 1}, floats));
        // Silence estimates nothing but zeros; samples this loud could
        // overflow a float sum and go to the exact sums alone. The error
        // allowed has a floor far above what flushing tiny float results to
        // zero (as the audio thread asks) can take away.
        if (screened && magnitude <= 1e30f) {
            if (magnitude != 0.0f)
                largest = screened_peak(floats, n, largest, float_error_ * magnitude + 1e-30, by_phase_,
                                        by_phase_floats_);
        } else {
            for (std::size_t k = 0; k < taps - 1 + n; ++k) line[k] = floats[k];
            const double peak = block_peak(line, n, by_phase_);
            if (peak > largest) largest = peak;
        }
        for (std::size_t i = n > taps ? n - taps : 0; i < n; ++i) enter(floats[taps - 1 + i]);
        samples = samples.subspan(n);
    }
    return largest;
}

double TruePeakDetector::push(double x) {
    enter(std::isfinite(x) ? x : 0.0);
    const double* newest_first = history_.data() + position_;
    Pair y0 = {}, y1 = {}, y2 = {}, y3 = {};
    for (std::size_t j = 0; j < taps; ++j) {
        const double s = newest_first[j];
        const auto& c = coefficients_[j];
        y0 += c[0] * s;
        y1 += c[1] * s;
        y2 += c[2] * s;
        y3 += c[3] * s;
    }
    const double y[] = {y0[0], y0[1], y1[0], y1[1], y2[0], y2[1], y3[0]};
    double peak = std::abs(newest_first[delay]);
    for (std::size_t p = 0; p < phases; ++p) {
        const double magnitude = std::abs(y[p]);
        if (magnitude > peak) peak = magnitude;  // a NaN never wins
    }
    return peak;
}

void TruePeakDetector::clear() {
    history_.fill(0.0);
    position_ = 0;
}

}  // namespace morvalet::dsp
