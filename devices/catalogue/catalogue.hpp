#pragma once
// The device catalogue: one constant table describing every kind of device.
// A kind value above the last kind finds nothing; no lookup reads past the
// table.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "devices/catalogue/description.hpp"
#include "devices/catalogue/kind.hpp"

namespace morvalet::devices::catalogue {

// The description of `kind`, or nullptr for a value above the last kind.
const DeviceDescription* description(DeviceKind kind);

// The first parameter of `kind` whose key equals `key` byte for byte, or
// nullptr (always for the plug-in kind and for a value above the last kind).
const ParameterDescription* parameter(DeviceKind kind, std::string_view key);

// The effect flag of `kind`; none for a value above the last kind.
std::optional<bool> is_effect(DeviceKind kind);

// The five parameter keys of the equaliser band with index 0 to 5, in the
// order on, shape, frequency, gain, width. A larger index is a programming
// error and stops the program.
std::array<std::string_view, 5> equalizer_band_keys(std::size_t band_index);

inline constexpr std::size_t equalizer_band_count = 6;

}  // namespace morvalet::devices::catalogue
