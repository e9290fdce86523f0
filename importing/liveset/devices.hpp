#pragma once
// What a Live Set track's device chain was: the device that made its sound,
// the other devices on it, and the plug-ins among them. Neither Live's
// devices nor their settings come across; only their names do.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "importing/song/imported_song.hpp"
#include "importing/liveset/element_access.hpp"

namespace morvalet::live_set {

struct TrackDevices {
    document::ImportedSound sound;  // Unspecified when no device made it
    std::vector<document::ImportedDevice> devices;  // in chain order
};

TrackDevices read_devices(Element track, bool is_midi_track);
std::string device_display_name(std::string_view tag);
std::optional<document::ImportedPlugin> read_plugin_desc(Element device);
// One device of a "Devices" element as a remark names it: the plug-in's
// name, else the display name of its tag.
std::string next_device_name(Element device);

}  // namespace morvalet::live_set
