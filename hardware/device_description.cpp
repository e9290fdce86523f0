/*
 * Builds the default device entry and compares two device lists by name alone, so a device whose
 * display name changed produces no change.
 */
#include "hardware/device_description.hpp"

#include <algorithm>

namespace morvalet::hardware {
namespace {
bool names(std::span<const DeviceDescription> list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const DeviceDescription& d) { return d.name == name; });
}
}  // namespace

DeviceDescription default_device() { return {default_device_name, default_device_display_name}; }

std::vector<DeviceChange> device_changes(std::span<const DeviceDescription> current,
                                         std::span<const DeviceDescription> remembered) {
    // Each entry is searched for linearly in the other list, and a name repeated within one list
    // is reported once per entry.
    std::vector<DeviceChange> changes;
    for (const auto& device : current)
        if (!names(remembered, device.name)) changes.push_back({true, device.name, device.display_name});
    for (const auto& device : remembered)
        if (!names(current, device.name)) changes.push_back({false, device.name, device.display_name});
    return changes;
}

}  // namespace morvalet::hardware
