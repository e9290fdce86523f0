#include "dsp/analysis/autocorrelation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvalet::analysis {

Autocorrelation::Autocorrelation(std::vector<double> values) : values_(std::move(values)) {
    for (double x : values_) energy_ += x * x;
}

double Autocorrelation::at(std::uint64_t lag) const {
    const std::uint64_t n = values_.size();
    if (lag >= n || !(energy_ > 0.0)) return 0.0;
    double sum = 0.0;
    for (std::uint64_t t = 0; t + lag < n; ++t) sum += values_[t] * values_[t + lag];
    return sum / energy_ * static_cast<double>(n) / static_cast<double>(n - lag);
}

LagCorrelation best_lag_between(const Autocorrelation& acf, std::uint64_t first,
                                std::uint64_t last) {
    LagCorrelation best{first, -std::numeric_limits<double>::infinity()};
    for (std::uint64_t lag = first; lag <= last; ++lag) {
        const double c = acf.at(lag);
        if (c > best.correlation) best = {lag, c};
        if (lag == UINT64_MAX) break;
    }
    return best;
}

double refine_lag(const Autocorrelation& acf, std::uint64_t lag, std::uint64_t radius) {
    std::uint64_t d = lag;
    double best = acf.at(lag);
    const std::uint64_t from = lag > radius ? std::max<std::uint64_t>(lag - radius, 1) : 1;
    for (std::uint64_t i = from; i <= lag + radius; ++i) {
        const double c = acf.at(i);
        if (c > best) {
            d = i;
            best = c;
        }
    }
    if (d == 0) return static_cast<double>(lag);
    const double a = acf.at(d - 1);
    const double c = acf.at(d + 1);
    const double curvature = a - 2.0 * best + c;
    if (!(curvature < 0.0)) return static_cast<double>(d);
    const double offset = 0.5 * (a - c) / curvature;
    // At the edge of the searched range a neighbour outside it can be higher
    // than the best lag; the parabola's vertex then lies beyond the three
    // points and can land anywhere, even below zero. Only a vertex between
    // the neighbours refines the lag.
    if (!(std::fabs(offset) <= 1.0)) return static_cast<double>(d);
    return static_cast<double>(d) + offset;
}

}  // namespace morvalet::analysis
