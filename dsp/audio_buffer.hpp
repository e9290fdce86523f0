#pragma once
// One or two channels of 32-bit samples of one length, with their rate: what
// a prepared recording is made of.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/result.hpp"
#include "dsp/channel_layout_error.hpp"

namespace morvalet::dsp {

class AudioBuffer {
public:
    // One channel, or two of equal length. Otherwise the channels are
    // dropped and the reason given.
    static base::Result<AudioBuffer, ChannelLayoutError> create(std::vector<std::vector<float>> channels,
                                                                std::uint32_t rate);

    const std::vector<std::vector<float>>& channels() const { return channels_; }
    std::size_t frames() const { return frames_; }
    std::uint32_t rate() const { return rate_; }

private:
    AudioBuffer(std::vector<std::vector<float>> channels, std::size_t frames, std::uint32_t rate)
        : channels_(std::move(channels)), frames_(frames), rate_(rate) {}

    std::vector<std::vector<float>> channels_;
    std::size_t frames_ = 0;
    std::uint32_t rate_ = 0;
};

}  // namespace morvalet::dsp
