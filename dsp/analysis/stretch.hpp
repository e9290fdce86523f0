#pragma once
// Time stretching: the length of a recording changed by a ratio and its
// pitch moved by cents, each independently of the other. The tonal mode is a
// phase vocoder for sustained, pitched material; the rhythmic mode keeps
// attacks intact for percussive material.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "dsp/analysis/stretch_progress.hpp"

namespace morvalet::stretch {

struct StretchSettings {
    double ratio = 1.0;      // output length / input length
    std::int32_t cents = 0;  // −2400 … 2400
    bool tonal = true;       // false: the rhythmic mode
};

enum class StretchError {
    ChannelsDiffer,
    PitchOutOfRange,
    Cancelled,
    TooLong,
};

std::string_view describe(StretchError error);

// The longest stretched recording, in samples per channel.
inline constexpr double longest_stretch = 1e9;

// channels.size() channels of exactly round(length × ratio) samples.
// `progress` (may be empty) is called on this thread; answering false gives
// Cancelled and discards the work. Samples that are not finite are read as 0.
base::Result<std::vector<std::vector<float>>, StretchError> stretch(
    std::span<const std::span<const float>> channels, std::uint32_t sample_rate,
    const StretchSettings& settings, const Progress& progress);

}  // namespace morvalet::stretch
