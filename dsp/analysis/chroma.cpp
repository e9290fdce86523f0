/*
 * Sums the magnitudes of spectral peaks into twelve pitch classes over a whole signal. Frames of a
 * power-of-two length near 0.17 seconds, overlapping by half, are Hann-windowed and transformed by
 * the FFT plan; each local maximum between 55 and 2000 Hz adds its magnitude to the pitch class of
 * its nearest note, weighted by how close it lies to that note. Without a plan, or with fewer
 * samples than one frame, all twelve energies are zero.
 */
#include "dsp/analysis/chroma.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <vector>

#include "dsp/analysis/fft_plan.hpp"

namespace morvalet::analysis {
namespace {

constexpr double lowest_frequency = 55.0;
constexpr double highest_frequency = 2000.0;

std::uint64_t window_length(std::uint32_t sample_rate) {
    // At 48000 Hz, 0.17 * 48000 = 8160, rounded up to 8192 samples; very low rates get the
    // 64-sample floor.
    const double x = std::fmax(0.17 * sample_rate, 64.0);  // at most 0.17 * 2^32, so it fits
    return std::bit_ceil(static_cast<std::uint64_t>(x));
}

}  // namespace

PitchClassEnergies chroma(std::span<const float> samples, std::uint32_t sample_rate) {
    PitchClassEnergies energy{};
    const std::uint64_t n = window_length(sample_rate);
    auto plan = plan_fft(n);
    if (!plan || samples.size() < n) return energy;

    std::vector<double> window(n);
    for (std::uint64_t k = 0; k < n; ++k)
        window[k] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(k) /
                                         static_cast<double>(n));

    const std::uint64_t hop = n / 2;
    // Bins stop below n/2 so that b + 1 stays inside the n/2 + 1 magnitudes.
    const std::uint64_t bins_end =
        std::max<std::uint64_t>(n / 2, 2);  // the bin at N/2 only neighbours
    std::vector<double> magnitude(n / 2 + 1);
    const auto frame = plan->scratch();
    const auto spectrum = plan->output();
    for (std::uint64_t start = 0; start + n <= samples.size(); start += hop) {
        for (std::uint64_t k = 0; k < n; ++k) {
            const float sample = samples[start + k];
            // A non-finite sample counts as silence so that one NaN cannot spread through the
            // whole transform.
            frame[k] = (std::isfinite(sample) ? sample : 0.0) * window[k];
        }
        plan->execute();
        for (std::uint64_t b = 0; b < magnitude.size(); ++b)
            magnitude[b] = std::hypot(spectrum[b].real(), spectrum[b].imag());

        for (std::uint64_t b = 1; b < bins_end; ++b) {
            const double f = static_cast<double>(b) * sample_rate / static_cast<double>(n);
            if (f < lowest_frequency || f > highest_frequency) continue;
            const double m = magnitude[b];
            // Strictly above the left neighbour and at least the right one, so on a flat top only
            // its first bin counts.
            if (!(magnitude[b - 1] < m && magnitude[b + 1] <= m)) continue;
            const double note = 12.0 * std::log2(f / 440.0) + 69.0;  // fractional MIDI note
            const double nearest = std::round(note);
            // A peak exactly on a semitone weighs 1 and one half a semitone off weighs 0; 440 Hz
            // gives note 69, pitch class 9, weight 1.
            const double weight = std::fmax(1.0 - 2.0 * std::fabs(note - nearest), 0.0);
            const auto pitch_class =
                static_cast<std::size_t>(static_cast<std::int64_t>(nearest) % 12);
            energy[pitch_class] += weight * m;
        }
    }
    return energy;
}

}  // namespace morvalet::analysis
