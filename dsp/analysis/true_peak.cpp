#include "dsp/analysis/true_peak.hpp"

#include <cmath>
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

}  // namespace

TruePeakDetector::TruePeakDetector() {
    for (std::size_t p = 1; p <= phases; ++p)
        for (std::size_t j = 0; j < taps; ++j)
            coefficients_[j][(p - 1) / 2][(p - 1) % 2] = prototype(static_cast<int>(p + 8 * j));
}

double TruePeakDetector::push(double x) {
    position_ = (position_ + taps - 1) % taps;
    const double sample = std::isfinite(x) ? x : 0.0;
    history_[position_] = sample;
    history_[position_ + taps] = sample;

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
