/*
 * Turns device and MIDI input failures into localized messages. The error's kind picks the
 * message, and its detail text fills that message's name or reason.
 */
#include "application/studio/record/device_error_text.hpp"

namespace morvalet::studio {

std::string device_error_text(const localization::Localizer& localizer, const hardware::DeviceError& error) {
    using hardware::DeviceErrorKind;
    // The same detail text fills "name" for a vanished device and "reason" for the other kinds
    // that take one.
    const std::string_view detail = error.detail;
    switch (error.kind) {
    case DeviceErrorKind::no_device: return localization::format_message(localizer, "device-error-none");
    case DeviceErrorKind::device_gone:
        return localization::format_message(localizer, "device-error-gone", {{"name", detail}});
    case DeviceErrorKind::unsupported:
        return localization::format_message(localizer, "device-error-unsupported", {{"reason", detail}});
    case DeviceErrorKind::system_problem:
        return localization::format_message(localizer, "device-error-system", {{"reason", detail}});
    case DeviceErrorKind::midi_unavailable:
        return localization::format_message(localizer, "device-error-midi-unavailable");
    }
    // A kind outside the listed cases falls back to the general system message.
    return localization::format_message(localizer, "device-error-system", {{"reason", detail}});
}

std::string midi_input_error_text(const localization::Localizer& localizer, const midi::MidiInputError& error) {
    const std::string reason = device_error_text(localizer, error.error);
    // With no port named, the bare device message is returned.
    if (error.port.empty()) return reason;
    // With a port named, the device message becomes the reason inside the port message.
    return localization::format_message(localizer, "device-error-port",
                                        {{"port", std::string_view(error.port)}, {"reason", std::string_view(reason)}});
}

}  // namespace morvalet::studio
