/*
 * Turns a recording into a key: estimate_key checks the length and rate, gets the pitch-class
 * energies from chroma and hands them to key_of_chroma. key_of_chroma centres the energies once
 * and correlates them with both profiles rotated to each of the 12 tonics. It then sorts the 24
 * candidates by correlation, best first. The best one wins only when its correlation is positive,
 * and its lead over the runner-up sets the confidence.
 */
#include "dsp/analysis/key.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <vector>

namespace morvalet::analysis {
namespace {

// Probe-tone ratings, index 0 the tonic.
constexpr std::array<double, 12> major_profile = {6.35, 2.23, 3.48, 2.33, 4.38, 4.09,
                                                  2.52, 5.19, 2.39, 3.66, 2.29, 2.88};
constexpr std::array<double, 12> minor_profile = {6.33, 2.68, 3.52, 5.38, 2.60, 3.53,
                                                  2.54, 4.75, 3.98, 2.69, 3.34, 3.17};

// One of the 24 keys with its correlation.
struct Candidate {
    std::uint8_t tonic;
    bool minor;
    double correlation;
};

// The Pearson correlation of the centred energies (sum of squares `a`) with
// `profile` turned to start at `tonic`.
double correlation(const std::array<double, 12>& centred, double a,
                   const std::array<double, 12>& profile, std::size_t tonic) {
    std::array<double, 12> q{};
    double mean = 0.0;
    for (std::size_t k = 0; k < 12; ++k) {
        // Rotating puts the profile's tonic rating on class `tonic`: for tonic 9, q[9] =
        // profile[0]. Adding 12 keeps the unsigned index from wrapping below zero.
        q[k] = profile[(k + 12 - tonic) % 12];
        mean += q[k];
    }
    mean /= 12.0;
    double b = 0.0;
    double product = 0.0;
    for (std::size_t k = 0; k < 12; ++k) {
        const double centred_q = q[k] - mean;
        b += centred_q * centred_q;
        product += centred_q * centred[k];
    }
    const double scale = b * a;
    // A profile is never flat, so `b` is above 0. Flat energies make `a` 0, and this returns 0
    // rather than dividing by zero.
    return scale == 0.0 ? 0.0 : product / std::sqrt(scale);
}

}  // namespace

std::optional<KeyRecord> key_of_chroma(const PitchClassEnergies& energies) {
    double total = 0.0;
    for (double e : energies) total += e;
    // Written as a negation so that a NaN total is rejected along with zero and negative ones.
    if (!(total > 0.0)) return std::nullopt;

    std::array<double, 12> centred{};
    double a = 0.0;
    for (std::size_t k = 0; k < 12; ++k) {
        centred[k] = energies[k] - total / 12.0;
        a += centred[k] * centred[k];
    }

    // In the order C major, C minor, C sharp major, ...: the stable sort
    // keeps it among equal correlations.
    std::vector<Candidate> candidates;
    for (std::size_t tonic = 0; tonic < 12; ++tonic) {
        candidates.push_back({static_cast<std::uint8_t>(tonic), false,
                              correlation(centred, a, major_profile, tonic)});
        candidates.push_back({static_cast<std::uint8_t>(tonic), true,
                              correlation(centred, a, minor_profile, tonic)});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) {
                         // strong_order orders every double, NaN included, so the sort has a total
                         // order even when a correlation is not a number.
                         return std::strong_order(x.correlation, y.correlation) > 0;
                     });

    const Candidate& first = candidates[0];
    // Flat energies correlate 0 with every key and end here, as a NaN correlation does.
    if (!(first.correlation > 0.0)) return std::nullopt;
    const float confidence = static_cast<float>(
        std::clamp((first.correlation - candidates[1].correlation) / 0.2, 0.0, 1.0));
    return KeyRecord{first.tonic, first.minor, std::isfinite(confidence) ? confidence : 0.0f};
}

std::optional<KeyRecord> estimate_key(std::span<const float> samples, std::uint32_t sample_rate) {
    if (sample_rate == 0) return std::nullopt;
    // 24000 samples at 48000 Hz is exactly 0.5 s and is accepted.
    if (static_cast<double>(samples.size()) / static_cast<double>(sample_rate) < 0.5)
        return std::nullopt;
    return key_of_chroma(chroma(samples, sample_rate));
}

}  // namespace morvalet::analysis
