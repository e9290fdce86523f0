#pragma once
// The devices a person can choose between, and what changed in that list.
#include <span>
#include <string>
#include <vector>

namespace morvalet::hardware {

inline constexpr const char* default_device_name = "default";
inline constexpr const char* default_device_display_name = "Default Audio Device";

struct DeviceDescription {
    std::string name;          // the name ALSA knows the device by
    std::string display_name;  // what a person is shown
    friend bool operator==(const DeviceDescription&, const DeviceDescription&) = default;
};

DeviceDescription default_device();

struct DeviceChange {
    bool present = false;  // false: the device went away
    std::string name;
    std::string display_name;
    friend bool operator==(const DeviceChange&, const DeviceChange&) = default;
};

// Devices matched by name: first the current ones the remembered list lacks
// (present, in current order), then the remembered ones no longer current
// (absent, in remembered order).
std::vector<DeviceChange> device_changes(std::span<const DeviceDescription> current,
                                         std::span<const DeviceDescription> remembered);

}  // namespace morvalet::hardware
