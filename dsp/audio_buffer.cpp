/*
 * Checks the channels before building an AudioBuffer, and fails on none, on more than two, or on
 * two of unequal length.
 */
#include "dsp/audio_buffer.hpp"

namespace morvalet::dsp {

base::Result<AudioBuffer, ChannelLayoutError> AudioBuffer::create(std::vector<std::vector<float>> channels,
                                                                  std::uint32_t rate) {
    if (channels.empty()) return base::fail(ChannelLayoutError::NoChannels);
    if (channels.size() > 2) return base::fail(ChannelLayoutError::TooManyChannels);
    if (channels.size() == 2 && channels[0].size() != channels[1].size()) {
        return base::fail(ChannelLayoutError::UnequalChannels);
    }
    // The first channel sets the frame count, since any second channel was checked above to have
    // the same length.
    const std::size_t frames = channels[0].size();
    return AudioBuffer(std::move(channels), frames, rate);
}

}  // namespace morvalet::dsp
