#pragma once
// The real-time input callback: what the input stream captures goes to the
// capture ring while recording and, as stereo pairs, to the monitor ring
// while monitoring. It never allocates, frees, locks or waits.
#include <atomic>
#include <memory>
#include <span>

#include "hardware/capture_ring.hpp"
#include "playback/audio_output_callback.hpp"

namespace morvalet::audio {

struct InputCallback {
    capture::Producer capture;
    std::shared_ptr<std::atomic<bool>> recording;
    MonitorWriter monitor;
    std::shared_ptr<std::atomic<bool>> monitoring;

    // One chunk of captured channels, all of one length. A mono input is
    // heard on both sides; what finds the monitor ring full is dropped,
    // newest first.
    void operator()(std::span<const std::span<const float>> channels) noexcept;
};

}  // namespace morvalet::audio
