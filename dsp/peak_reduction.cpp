/*
 * Reduces any number of channels to one low/high pair per step of frames, so a waveform can be
 * drawn at a fixed resolution. Every channel writes into the same pairs. peak_step sets the step,
 * and reduce_peaks uses it both for the number of pairs and for the pairs_per_second it reports.
 */
#include "dsp/peak_reduction.hpp"

#include <algorithm>

namespace morvalet::dsp {

std::uint32_t peak_step(std::uint32_t sample_rate) { return std::max<std::uint32_t>(1, sample_rate / 200); }

PeakOverview reduce_peaks(std::span<const std::vector<float>> channels, std::uint32_t sample_rate) {
    std::size_t frames = 0;
    for (const auto& channel : channels) frames = std::max(frames, channel.size());
    if (frames == 0 || sample_rate == 0) return {};

    const std::size_t step = peak_step(sample_rate);
    PeakOverview overview;
    // The count rounds up so a partial last step still gets a pair: 1000 frames at step 240 give 5
    // pairs, the last covering frames 960 to 999.
    overview.peaks.assign((frames + step - 1) / step, PeakPair{});
    for (const auto& channel : channels) {
        for (std::size_t start = 0, k = 0; start < channel.size(); start += step, ++k) {
            PeakPair& pair = overview.peaks[k];
            const std::size_t end = std::min(start + step, channel.size());
            for (std::size_t i = start; i < end; ++i) {
                // Comparisons with not-a-number are false, so such samples
                // leave the pair as it was.
                if (channel[i] < pair.low) pair.low = channel[i];
                if (channel[i] > pair.high) pair.high = channel[i];
            }
        }
    }
    overview.pairs_per_second = static_cast<double>(sample_rate) / static_cast<double>(step);
    overview.sample_rate = static_cast<double>(sample_rate);
    return overview;
}

}  // namespace morvalet::dsp
