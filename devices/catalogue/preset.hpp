#pragma once
// Whether a value fits a parameter, the parameters' defaults, and loading a
// preset (a starting point) of a kind.
#include <optional>
#include <string_view>
#include <vector>

#include "devices/catalogue/description.hpp"
#include "devices/catalogue/kind.hpp"

namespace morvalet::devices::catalogue {

// A number fits a continuous range when it is finite, within the hard bounds
// (inclusive) and, for whole numbers, equal to its truncation; a choice fits
// when its key is listed or the choice is open; a toggle fits a toggle. No
// preset value fits a track source.
bool fits(const ParameterDescription& parameter, const PresetValue& value);

// The default of a parameter; none for a track source, which starts at no
// track.
std::optional<PresetValue> default_value(const ParameterDescription& parameter);

// The preset of `kind` named `name_key`, or nullptr.
const PresetDescription* preset(DeviceKind kind, std::string_view name_key);

// Loading a preset: every parameter of the device except track sources, in
// catalogue order, at the preset's value where the preset lists one and at
// its default otherwise. None when a listed value does not fit its parameter
// or names no parameter of the device: the preset is refused as a whole.
std::optional<std::vector<PresetSetting>> load_preset(const DeviceDescription& device,
                                                      const PresetDescription& preset);

}  // namespace morvalet::devices::catalogue
