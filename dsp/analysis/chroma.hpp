#pragma once
// The pitch-class profile of a mono recording: the magnitudes of its
// spectral peaks between 55 and 2000 Hz gathered onto the 12 pitch classes
// of equal temperament (0 = C, 9 = A).
#include <array>
#include <cstdint>
#include <span>

namespace morvalet::analysis {

using PitchClassEnergies = std::array<double, 12>;

// Frames of the power of two at or above 0.17 s (8192 samples at 44100 and
// 48000 Hz), half a frame apart, Hann-windowed. A peak counts fully on its
// nearest note and not at all halfway between two. All zeros for input
// shorter than a frame or a frame no transform can take.
PitchClassEnergies chroma(std::span<const float> samples, std::uint32_t sample_rate);

}  // namespace morvalet::analysis
