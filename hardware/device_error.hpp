#pragma once
// Why an audio or MIDI device could not be reached or run.
#include <cstdint>
#include <string>

namespace morvalet::hardware {

enum class DeviceErrorKind : std::uint8_t {
    no_device = 0,       // nothing to open at all
    device_gone = 1,     // `detail` is the device name
    unsupported = 2,     // `detail` is the reason
    system_problem = 3,  // `detail` is the reason
    midi_unavailable = 4,  // the system's MIDI could not be started at all
};

struct DeviceError {
    DeviceErrorKind kind = DeviceErrorKind::no_device;
    std::string detail;
    friend bool operator==(const DeviceError&, const DeviceError&) = default;
};

DeviceError no_device();
DeviceError device_gone(std::string name);
DeviceError unsupported(std::string reason);
DeviceError system_problem(std::string reason);
DeviceError midi_unavailable();

// The one-line English text, for the journal and the command line; the
// studio words the kinds through its message files.
std::string describe(const DeviceError& error);

}  // namespace morvalet::hardware
