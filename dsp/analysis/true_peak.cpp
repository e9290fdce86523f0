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

// The largest of `floor` and the estimates over the outputs of `count`
// samples, as block_peak finds them, with `floats` the same samples as
// `samples` in floats. Eight outputs at a time are first estimated in floats
// with fused multiply-adds; only where one of those comes within `error` of
// the largest so far are they computed exactly, so the answer is block_peak's
// to the bit. `error` bounds the difference between the two estimates: each
// rounding of the float sums (24 of them) and of the float coefficients is
// within 2^-24 of the sum of |h| |x|, which is at most the largest of the
// phases' sums of |h| times the largest magnitude among the samples; the
// caller gives four times that, and the samples are small enough that the
// float sums cannot overflow.
__attribute__((target("avx2,fma")))
double screened_peak(const double* samples, const float* floats, std::size_t count, double floor, double error,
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
    const __m256 sign = _mm256_set1_ps(-0.0f);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const float* newest = floats + i + taps - 1;
        __m256 y0 = _mm256_setzero_ps(), y1 = y0, y2 = y0, y3 = y0, y4 = y0, y5 = y0, y6 = y0;
        for (std::size_t j = 0; j < taps; ++j) {
            const __m256 s = _mm256_loadu_ps(newest - j);
            y0 = _mm256_fmadd_ps(_mm256_broadcast_ss(&h_floats[0][j]), s, y0);
            y1 = _mm256_fmadd_ps(_mm256_broadcast_ss(&h_floats[1][j]), s, y1);
            y2 = _mm256_fmadd_ps(_mm256_broadcast_ss(&h_floats[2][j]), s, y2);
            y3 = _mm256_fmadd_ps(_mm256_broadcast_ss(&h_floats[3][j]), s, y3);
            y4 = _mm256_fmadd_ps(_mm256_broadcast_ss(&h_floats[4][j]), s, y4);
            y5 = _mm256_fmadd_ps(_mm256_broadcast_ss(&h_floats[5][j]), s, y5);
            y6 = _mm256_fmadd_ps(_mm256_broadcast_ss(&h_floats[6][j]), s, y6);
        }
        __m256 most = _mm256_andnot_ps(sign, _mm256_loadu_ps(newest - TruePeakDetector::delay));
        for (const __m256 y : {y0, y1, y2, y3, y4, y5, y6}) most = _mm256_max_ps(most, _mm256_andnot_ps(sign, y));
        if (_mm256_movemask_ps(_mm256_cmp_ps(most, _mm256_set1_ps(below), _CMP_GT_OQ)) == 0) continue;
        const double exact = block_peak(samples + i, 8, h);
        if (exact > largest) {
            largest = exact;
            lower();
        }
    }
    if (i < count) largest = std::max(largest, block_peak(samples + i, count - i, h));
    return largest;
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
    double line[taps - 1 + room];
    float floats[taps - 1 + room];
    double largest = 0.0;
    const bool screened = has_fused_vectors();
    while (!samples.empty()) {
        const std::size_t n = std::min(samples.size(), room);
        for (std::size_t k = 0; k + 1 < taps; ++k) line[taps - 2 - k] = history_[position_ + k];
        for (std::size_t i = 0; i < n; ++i) {
            const float x = samples[i];
            line[taps - 1 + i] = std::isfinite(x) ? static_cast<double>(x) : 0.0;
        }
        // The history came from floats, so every value is one exactly.
        float magnitude = 0.0f;
        for (std::size_t k = 0; k < taps - 1 + n; ++k) {
            floats[k] = static_cast<float>(line[k]);
            magnitude = std::max(magnitude, std::abs(floats[k]));
        }
        // Silence estimates nothing but zeros; samples this loud could
        // overflow a float sum and go to the exact sums alone.
        if (screened && magnitude <= 1e30f) {
            if (magnitude != 0.0f)
                largest = screened_peak(line, floats, n, largest, float_error_ * magnitude + 1e-40, by_phase_,
                                        by_phase_floats_);
        } else {
            const double peak = block_peak(line, n, by_phase_);
            if (peak > largest) largest = peak;
        }
        for (std::size_t i = n > taps ? n - taps : 0; i < n; ++i) enter(line[taps - 1 + i]);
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
