#include "dsp/analysis/onset.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "dsp/analysis/fft_plan.hpp"

namespace morvalet::analysis {
namespace {

// A count from a 64-bit float: negative or not a number gives 0, too large
// gives the largest count.
std::uint64_t saturating_count(double x) {
    if (!(x > 0.0)) return 0;
    if (x >= 18446744073709551616.0) return UINT64_MAX;
    return static_cast<std::uint64_t>(x);
}

// The smallest power of two >= n (1 for 0 and 1); counts beyond the largest
// 64-bit power of two stay at it, far above any window that can be planned.
std::uint64_t power_of_two_at_least(std::uint64_t n) {
    if (n > (std::uint64_t{1} << 63)) return std::uint64_t{1} << 63;
    return std::bit_ceil(std::max<std::uint64_t>(n, 1));
}

std::uint64_t frames_of(double seconds_times_rate) {
    return std::max<std::uint64_t>(saturating_count(std::round(seconds_times_rate)), 1);
}

}  // namespace

OnsetEnvelope spectral_flux(std::span<const float> samples, std::uint32_t sample_rate,
                            std::uint64_t overlap, double window_seconds) {
    const std::uint64_t n = power_of_two_at_least(saturating_count(std::fmax(window_seconds * sample_rate, 64.0)));
    // An overlap of 0 would divide by zero; it is read as one frame per window.
    const std::uint64_t hop = std::max<std::uint64_t>(n / std::max<std::uint64_t>(overlap, 1), 1);

    OnsetEnvelope envelope;
    envelope.frames_per_second = static_cast<double>(sample_rate) / static_cast<double>(hop);
    envelope.first_frame_seconds = 0.5 * static_cast<double>(n) / static_cast<double>(sample_rate);
    // A rate of 0 has no time axis: onset times would all be infinite.
    if (sample_rate == 0 || samples.size() < n) return envelope;

    auto plan = plan_fft(n);
    if (!plan) return envelope;

    std::vector<double> window(n);
    for (std::uint64_t k = 0; k < n; ++k)
        window[k] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n));

    const std::uint64_t bins = n / 2;
    std::vector<double> previous(bins, 0.0);
    // The bins' real and imaginary parts apart, then their levels: loops the
    // compiler can run in vector lanes.
    std::vector<double> real(bins), imaginary(bins), levels(bins);
    std::vector<double> fluxes;
    fluxes.reserve((samples.size() - n) / hop + 1);
    const auto frame = plan->scratch();
    const auto spectrum = plan->output();
    const double size = static_cast<double>(n);

    for (std::uint64_t start = 0; start + n <= samples.size(); start += hop) {
        for (std::uint64_t k = 0; k < n; ++k) {
            const float sample = samples[start + k];
            frame[k] = (std::isfinite(sample) ? sample : 0.0) * window[k];
        }
        plan->execute();
        for (std::uint64_t b = 0; b < bins; ++b) {
            real[b] = spectrum[b].real();
            imaginary[b] = spectrum[b].imag();
        }
        // From float samples a bin stays below 2^20 × 2^128, so its square
        // is far from overflowing and the plain magnitude is exact enough.
        for (std::uint64_t b = 0; b < bins; ++b) {
            const double re = real[b], im = imaginary[b];
            levels[b] = 1.0 + 100.0 * std::sqrt(re * re + im * im) / size;
        }
        double flux = 0.0;
        for (std::uint64_t b = 0; b < bins; ++b) {
            const double level = std::log(levels[b]);
            flux += std::max(level - previous[b], 0.0);
            previous[b] = level;
        }
        fluxes.push_back(flux);
    }

    // Remove the local mean over about 0.1 s on each side.
    const std::uint64_t u = frames_of(0.1 * envelope.frames_per_second);
    const std::uint64_t last = fluxes.size() - 1;
    envelope.strength.resize(fluxes.size());
    for (std::uint64_t i = 0; i < fluxes.size(); ++i) {
        const std::uint64_t from = i > u ? i - u : 0;
        const std::uint64_t to = std::min(last, u > last - i ? last : i + u);
        double sum = 0.0;
        for (std::uint64_t j = from; j <= to; ++j) sum += fluxes[j];
        const double mean = sum / static_cast<double>(to - from + 1);
        const float value = static_cast<float>(std::max(fluxes[i] - mean, 0.0));
        envelope.strength[i] = std::isfinite(value) ? value : 0.0f;
    }
    return envelope;
}

std::vector<double> pick_onsets(const OnsetEnvelope& envelope) {
    std::vector<double> onsets;
    const auto& strength = envelope.strength;
    if (strength.empty()) return onsets;
    const float largest = *std::max_element(strength.begin(), strength.end());
    if (!(largest >= 0.05f)) return onsets;

    const float threshold = 0.1f * largest;
    const std::uint64_t h = frames_of(0.04 * envelope.frames_per_second);
    const std::uint64_t last = strength.size() - 1;
    for (std::uint64_t k = 0; k <= last; ++k) {
        const float value = strength[k];
        if (!(value >= threshold)) continue;
        const std::uint64_t from = k > h ? k - h : 0;
        const std::uint64_t to = h > last - k ? last : k + h;
        // Of a plateau of equal values the first frame wins.
        const bool rises = std::all_of(strength.begin() + from, strength.begin() + k,
                                       [value](float before) { return value > before; });
        const bool holds = std::all_of(strength.begin() + k + 1, strength.begin() + to + 1,
                                       [value](float after) { return value >= after; });
        if (rises && holds)
            onsets.push_back(static_cast<double>(k + 1) / envelope.frames_per_second + envelope.first_frame_seconds);
    }
    return onsets;
}

}  // namespace morvalet::analysis
