#include "dsp/resample.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/sample.hpp"

namespace morvalet::resample {
namespace {

constexpr double kaiser_beta = 9.0;
constexpr double zero_crossings = 24.0;  // on each side, at the cutoff's spacing
constexpr double finest_entries_per_sample = 256.0;

// The modified Bessel function of the first kind and order 0, from its power
// series.
double bessel_i0(double z) {
    double sum = 1.0;
    double root = 1.0;  // (z/2)^k / k!
    for (int k = 1; k <= 40; ++k) {
        root *= (z / 2.0) / k;
        const double term = root * root;
        sum += term;
        if (term < 1e-16 * sum) break;
    }
    return sum;
}

}  // namespace

double SincKernel::at(double distance) const {
    const double u = std::fabs(distance) * entries_per_sample;
    // floor(u) + 1 < size exactly when u < size − 1; then u is small and not
    // negative, so truncating is its floor, with no call into the library.
    if (!(u < static_cast<double>(table.size()) - 1.0)) return 0.0;
    const auto i = static_cast<std::size_t>(static_cast<std::int64_t>(u));
    const double floor_u = static_cast<double>(i);
    return table[i] + (u - floor_u) * (table[i + 1] - table[i]);
}

SincKernel sinc_kernel(double step) {
    SincKernel kernel;
    kernel.cutoff = std::min(1.0 / step, 1.0);
    kernel.half_width = zero_crossings / kernel.cutoff;
    const double largest = static_cast<double>(largest_kernel_table);
    if (std::ceil(finest_entries_per_sample * kernel.half_width) + 2.0 > largest)
        kernel.entries_per_sample = (largest - 2.0) / kernel.half_width;
    const auto size =
        static_cast<std::size_t>(std::ceil(kernel.entries_per_sample * kernel.half_width)) + 2;

    const double c = kernel.cutoff;
    const double d = kernel.half_width;
    const double i0_beta = bessel_i0(kaiser_beta);
    kernel.table.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
        const double t = static_cast<double>(i) / kernel.entries_per_sample;
        const double sinc =
            c * t < 1e-12 ? c : c * std::sin(std::numbers::pi * c * t) / (std::numbers::pi * c * t);
        const double r = t / d;
        const double window =
            std::fabs(r) < 1.0 ? bessel_i0(kaiser_beta * std::sqrt(1.0 - r * r)) / i0_beta : 0.0;
        kernel.table[i] = sinc * window;
    }
    return kernel;
}

std::vector<float> resample_sinc(std::span<const float> samples, std::uint64_t target_count) {
    std::vector<float> out(target_count, 0.0f);
    if (samples.empty() || target_count == 0) return out;

    const double step = static_cast<double>(samples.size()) / static_cast<double>(target_count);
    const SincKernel kernel = sinc_kernel(step);
    const double d = kernel.half_width;
    const double last = static_cast<double>(samples.size() - 1);
    for (std::uint64_t j = 0; j < target_count; ++j) {
        const double x = step * static_cast<double>(j);
        const double from = std::max(std::ceil(x - d), 0.0);
        const double to = std::min(std::floor(x + d), last);
        if (from > to) continue;
        double sum = 0.0;
        for (auto k = static_cast<std::size_t>(from); k <= static_cast<std::size_t>(to); ++k)
            sum += dsp::read_sample(samples[k]) * kernel.at(x - static_cast<double>(k));
        out[j] = dsp::write_sample(sum);
    }
    return out;
}

}  // namespace morvalet::resample
