#pragma once
// Decoded audio: planar 32-bit float channels and their sample rate.
#include <cstdint>
#include <optional>
#include <vector>

namespace morvalet::decode {

// The most samples, counted over all channels together, that decoding holds
// (12 GiB of floats); probing applies the same bound to a declared length.
// Inclusive: exactly this many samples pass.
inline constexpr std::uint64_t MAX_SAMPLES = 3ull << 30;

// Always at least one channel, all of the same length, the first not empty;
// the rate is never 0.
struct DecodedAudio {
    std::vector<std::vector<float>> channels;
    std::uint32_t sample_rate = 0;
};

struct ProbedAudio {
    // Frames per channel as the container declares them; absent when it does
    // not (always absent for Ogg Opus).
    std::optional<std::uint64_t> frames;
    std::uint32_t sample_rate = 0;
};

}  // namespace morvalet::decode

namespace morvalet::formats {

using decode::DecodedAudio;

// The channels as decoded audio when there is at least one and all have the
// first one's length; otherwise nothing.
std::optional<DecodedAudio> equal_length_channels(std::uint32_t sample_rate,
                                                  std::vector<std::vector<float>> channels);

}  // namespace morvalet::formats
