#pragma once
// The normalised autocorrelation of an onset envelope and the two lag
// searches the tempo estimator makes on it.
#include <cstdint>
#include <span>
#include <vector>

namespace morvalet::analysis {

class Autocorrelation {
public:
    // `values` with their mean already removed; the energy is their sum of
    // squares.
    explicit Autocorrelation(std::vector<double> values);

    double energy() const { return energy_; }

    // (sum over t < n - lag of x[t] * x[t + lag]) / energy * n / (n - lag):
    // 1 at lag 0 for any sequence with energy, and 0 for lags at or beyond
    // the end or when there is no energy.
    double at(std::uint64_t lag) const;

private:
    std::vector<double> values_;
    double energy_ = 0.0;
};

struct LagCorrelation {
    std::uint64_t lag = 0;
    double correlation = 0.0;
};

// The lag of highest correlation from `first` to `last` inclusive, the
// first of equal ones; an empty range gives correlation minus infinity.
LagCorrelation best_lag_between(const Autocorrelation& acf, std::uint64_t first,
                                std::uint64_t last);

// The lag of highest correlation within `radius` of `lag` (the given lag
// wins ties, then the shortest), moved to the vertex of the parabola through
// it and its two neighbours when they bend down around it.
double refine_lag(const Autocorrelation& acf, std::uint64_t lag, std::uint64_t radius);

}  // namespace morvalet::analysis
