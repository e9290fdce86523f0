#pragma once
// Time stretching for drums and other percussive material: attacks are found
// with the onset detector and copied at unchanged speed; only the material
// between them is stretched, by overlap-adding windowed grains placed by
// waveform similarity.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "dsp/analysis/stretch_progress.hpp"

namespace morvalet::stretch {

// Every channel is as long as the first (stretch::stretch checks; a shorter
// one reads as silence past its end).
// Returns channels.size() channels of exactly `target` samples, or none when
// `progress` asked to stop. Samples that are not finite are read as 0.
std::optional<std::vector<std::vector<float>>> stretch_rhythmic(
    std::span<const std::span<const float>> channels, std::uint32_t sample_rate,
    std::uint64_t target, const Progress& progress);

}  // namespace morvalet::stretch
