#pragma once
// Works out a recording's analysis record from its decoded samples: length,
// tempo fitted to whole bars, key and whether its onsets are sharply peaked.
// Pure and deterministic; meant for background threads, as it may take a
// while on long recordings.
#include <cstdint>
#include <span>
#include <vector>

#include "document/recordings/analysis_record.hpp"

namespace morvalet::analysis {

// At most this much of a recording is analysed.
inline constexpr double analysed_seconds = 120.0;

// `channels` of 32-bit samples at `sample_rate` frames per second. Channels
// may differ in length: the shortest one counts. A rate of 0 gives the
// record of nothing found (0 seconds, no tempo, no key, not rhythmic).
Record analyse_recording(std::span<const std::vector<float>> channels, std::uint32_t sample_rate);

// The steps, for callers and tests that need one on its own.

// The average of the channels over their first `frames` samples; samples
// that are not finite are left out of the sum but not out of the count.
std::vector<float> mono_mix(std::span<const std::vector<float>> channels, std::size_t frames);

struct FittedTempo {
    double beats_per_minute = 0.0;
    bool whole_bars = false;
};

// The estimate `estimate` (beats per minute) moved onto the tempo that makes
// a recording of `seconds` a whole number of 4/4 bars, when one lies within
// 0.6 % of it, of its half or of its double; recordings over 30 seconds keep
// the estimate.
FittedTempo fit_whole_bars(double seconds, double estimate);

// Whether an onset-strength sequence has sharp peaks: its value at about the
// 95th percentile is at least 6 times its mean, and the mean is above 0.
bool is_rhythmic(std::span<const float> onset_strength);

}  // namespace morvalet::analysis
