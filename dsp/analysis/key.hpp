#pragma once
// The key of a mono recording: its pitch-class profile correlated with the
// Krumhansl–Kessler major and minor key profiles in all 12 transpositions.
// A pure function for the background thread that analyses a recording.
#include <cstdint>
#include <optional>
#include <span>

#include "dsp/analysis/chroma.hpp"

namespace morvalet::analysis {

struct KeyRecord {
    std::uint8_t tonic = 0;  // pitch class 0 ... 11, 0 = C, 9 = A
    bool minor = false;
    float confidence = 0.0f;  // 0 ... 1: how far the best key leads the runner-up
};

// Nothing for less than 0.5 seconds of samples, a rate of 0, no pitch
// content, or when no key correlates positively. Samples that are not finite
// are silence. The same samples always give the same key.
std::optional<KeyRecord> estimate_key(std::span<const float> samples, std::uint32_t sample_rate);

// The key whose profile correlates best with `energies`, as above.
std::optional<KeyRecord> key_of_chroma(const PitchClassEnergies& energies);

}  // namespace morvalet::analysis
