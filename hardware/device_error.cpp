/*
 * Builds DeviceError values, each a kind plus a detail string, and turns them into messages a
 * person can read.
 */
#include "hardware/device_error.hpp"

#include <fmt/format.h>

#include <utility>

namespace morvalet::hardware {

// no_device and midi_unavailable carry an empty detail. The other factories store the device name
// or reason they are given as the detail.
DeviceError no_device() { return {DeviceErrorKind::no_device, {}}; }
DeviceError device_gone(std::string name) { return {DeviceErrorKind::device_gone, std::move(name)}; }
DeviceError unsupported(std::string reason) { return {DeviceErrorKind::unsupported, std::move(reason)}; }
DeviceError system_problem(std::string reason) {
    return {DeviceErrorKind::system_problem, std::move(reason)};
}
DeviceError midi_unavailable() { return {DeviceErrorKind::midi_unavailable, {}}; }

std::string describe(const DeviceError& error) {
    switch (error.kind) {
        case DeviceErrorKind::no_device:
            return "no device is connected";
        case DeviceErrorKind::device_gone:
            return fmt::format("the device {} is no longer connected", error.detail);
        case DeviceErrorKind::unsupported:
            return fmt::format("the device cannot run this way: {}", error.detail);
        case DeviceErrorKind::system_problem:
            return fmt::format("the system reported a problem: {}", error.detail);
        case DeviceErrorKind::midi_unavailable:
            return "the system reported a problem: MIDI support could not be initialized";
    }
    // Reached only for a kind value that matches none of the listed cases, such as one cast from
    // an integer.
    return "the system reported a problem: unknown device error";
}

}  // namespace morvalet::hardware
