#pragma once
// A device's failure as the person reads it, in the studio's language: the
// hardware layer says what went wrong, the message files say it in words.
#include <string>

#include "hardware/device_error.hpp"
#include "localization/localizer.hpp"
#include "playback/midi_inputs.hpp"

namespace morvalet::studio {

std::string device_error_text(const localization::Localizer& localizer, const hardware::DeviceError& error);
// With the port's name before it when a port did not connect.
std::string midi_input_error_text(const localization::Localizer& localizer, const midi::MidiInputError& error);

}  // namespace morvalet::studio
