#include "dsp/audio_buffer.hpp"

namespace morvalet::dsp {

std::string describe(AudioBufferError error) {
    switch (error) {
        case AudioBufferError::no_channels:
            return "the recording has no channels";
        case AudioBufferError::too_many_channels:
            return "the recording has more than two channels";
        case AudioBufferError::unequal_channels:
            return "the channels of the recording differ in length";
    }
    return "the recording cannot be held";
}

base::Result<AudioBuffer, AudioBufferError> AudioBuffer::create(std::vector<std::vector<float>> channels,
                                                                std::uint32_t rate) {
    if (channels.empty()) return base::fail(AudioBufferError::no_channels);
    if (channels.size() > 2) return base::fail(AudioBufferError::too_many_channels);
    if (channels.size() == 2 && channels[0].size() != channels[1].size()) {
        return base::fail(AudioBufferError::unequal_channels);
    }
    const std::size_t frames = channels[0].size();
    return AudioBuffer(std::move(channels), frames, rate);
}

}  // namespace morvalet::dsp
