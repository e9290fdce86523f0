/*
 * Turns the plan's synth and reverb settings into parameter settings numbered 101 to 110 and 301
 * to 304. Every field is sent as a number, except the waveform, which goes as a choice index.
 */
#include "devices/instrument_settings.hpp"

namespace morvalet::devices {

namespace {
// Pairs a value with its parameter number; float and integer fields are widened to double here.
ParameterSetting number(std::uint32_t parameter, double value) {
    return {KernelValue::of_number(value), parameter};
}
}  // namespace

std::vector<ParameterSetting> synth_device_settings(const SynthSettings& s) {
    return {
        {KernelValue::of_choice(s.waveform), 101},
        number(102, s.cutoff),
        number(103, s.resonance),
        number(104, s.filter_envelope),
        number(105, s.attack),
        number(106, s.decay),
        number(107, s.sustain),
        number(108, s.release),
        number(109, s.detune),
        number(110, s.level),
    };
}

std::vector<ParameterSetting> reverb_device_settings(const ReverbSettings& s) {
    return {
        number(301, s.mix),
        number(302, s.decay),
        number(303, s.pre_delay),
        number(304, s.brightness),
    };
}

}  // namespace morvalet::devices
