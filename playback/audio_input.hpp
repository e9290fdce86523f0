#pragma once
// Opening the audio input at the output's rate, and arming: which input is
// heard on the armed track and what the engine is told. Runs on the
// studio's main thread.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "model/object_id.hpp"
#include "playback/audio_playback.hpp"

namespace morvalet::audio {

inline constexpr std::size_t capture_ring_frames = 96000;

// The device an input opens on: a name, or none for the listed default
// input.
using InputSetting = std::optional<std::string>;

// Opens an input on the setting's device at the output's rate, trying 2,
// 1 and then the device's own channel count, and hands its monitor reader
// to the audio thread when the rates agree (setting `monitoring_ready`).
// Nothing without a device table or an open output; otherwise the input or
// the text saying why there is none.
std::expected<std::optional<AudioInput>, std::string> open_input(Playback& playback, const InputSetting& setting);

struct ArmRequest {
    bool armed = false;  // the armed track is to be heard
    model::ObjectId track;
};

// Brings the input and the engine's armed track in line with `request`:
// opens an input when one is wanted and none is open (a running take's
// input counts), switches monitoring, and closes the studio's input when
// none is wanted. Gives the texts to show, often none.
std::vector<std::string> arm_input(Playback& playback, const ArmRequest& request, AudioInput* take_input,
                                   const InputSetting& setting);

}  // namespace morvalet::audio
