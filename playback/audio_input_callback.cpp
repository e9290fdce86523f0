/*
 * Runs on the input stream's thread for each captured chunk: the whole chunk goes to the capture
 * ring while recording, and as many frames as the monitor ring has room for go to it as left and
 * right pairs, with channel 0 on both sides when there is only one channel.
 */
#include "playback/audio_input_callback.hpp"

#include <algorithm>

namespace morvalet::audio {

void InputCallback::operator()(std::span<const std::span<const float>> channels) noexcept {
    if (recording->load(std::memory_order_acquire)) capture::push_input_chunk(capture, channels);
    if (!monitoring->load(std::memory_order_acquire)) return;
    const std::size_t frames = channels.empty() ? 0 : channels[0].size();
    const std::size_t fitting = std::min(monitor.room(), frames);
    for (std::size_t i = 0; i < fitting; ++i) {
        StereoFrame frame;
        if (!channels.empty()) {
            frame.left = channels[0][i];
            frame.right = channels.size() >= 2 && i < channels[1].size() ? channels[1][i] : frame.left;
        }
        if (!monitor.try_push(std::move(frame))) return;
    }
}

}  // namespace morvalet::audio
