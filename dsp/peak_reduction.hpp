#pragma once
// The overview a recording's waveform is drawn from: the lowest and highest
// sample of every 1/200 second, over all channels.
#include <cstdint>
#include <span>
#include <vector>

namespace morvalet::dsp {

struct PeakPair {
    float low = 0.0f;   // never above 0
    float high = 0.0f;  // never below 0
    friend bool operator==(const PeakPair&, const PeakPair&) = default;
};

struct PeakOverview {
    std::vector<PeakPair> peaks;  // one per `step` frames, in time order
    double pairs_per_second = 0.0;
    double sample_rate = 0.0;
};

// Frames per pair: max(1, rate / 200) in integer division.
std::uint32_t peak_step(std::uint32_t sample_rate);

// Channels may differ in length; frames past a channel's end take their
// extremes from the others. Samples that are not a number are ignored. No
// channels, no frames or a rate of 0 give an empty overview with both rates 0.
PeakOverview reduce_peaks(std::span<const std::vector<float>> channels, std::uint32_t sample_rate);

}  // namespace morvalet::dsp
