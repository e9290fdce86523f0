#pragma once
// The settings the playback plan gives the built-in synthesiser and reverb,
// and the parameter settings they become, in the order the kernels receive
// them.
#include <cstdint>
#include <vector>

#include "devices/kernel_value.hpp"

namespace morvalet::devices {

enum class SynthWaveform : std::uint8_t { saw = 0, square = 1, triangle = 2, sine = 3 };

struct SynthSettings {
    double cutoff = 0.0;   // Hz
    double attack = 0.0;   // s
    double decay = 0.0;    // s
    double release = 0.0;  // s
    float resonance = 0.0f;  // 0 to 1
    std::int32_t filter_envelope = 0;  // cents
    float sustain = 0.0f;  // 0 to 1
    std::int32_t detune = 0;  // cents
    float level = 0.0f;
    std::uint8_t waveform = 0;  // a SynthWaveform
};

struct ReverbSettings {
    double decay = 0.0;      // s
    double pre_delay = 0.0;  // s
    float mix = 0.0f;
    float brightness = 0.0f;
};

// 101 waveform (a choice), then 102 cutoff, 103 resonance, 104 filter
// envelope, 105 attack, 106 decay, 107 sustain, 108 release, 109 detune and
// 110 level as numbers.
std::vector<ParameterSetting> synth_device_settings(const SynthSettings& settings);

// 301 mix, 302 decay, 303 pre-delay, 304 brightness, all numbers.
std::vector<ParameterSetting> reverb_device_settings(const ReverbSettings& settings);

}  // namespace morvalet::devices
