#pragma once
// The tempo of a mono recording: the beat period from the autocorrelation of
// its onset strength, and where the first beat falls. A pure function for
// the background thread that analyses a recording.
#include <cstdint>
#include <optional>
#include <span>

namespace morvalet::analysis {

struct TempoEstimate {
    double beats_per_minute = 0.0;  // 60 ... 200
    float confidence = 0.0f;        // 0 ... 1
    double first_beat = 0.0;        // seconds from the start of the samples
};

// Nothing for less than 2 seconds of samples, a rate of 0, or a recording
// without a steady pulse. Samples that are not finite are silence. The same
// samples always give the same estimate.
std::optional<TempoEstimate> estimate_tempo(std::span<const float> samples,
                                            std::uint32_t sample_rate);

}  // namespace morvalet::analysis
