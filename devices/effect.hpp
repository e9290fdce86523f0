#pragma once
// The ten built-in effects: which device kind each one is, the type name its
// blueprint writes in diagnostics, and whether it has a gain-reduction meter.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "devices/catalogue/kind.hpp"

namespace morvalet::devices {

enum class EffectKind : std::uint8_t {
    compressor,
    gate,
    delay,
    drive,
    chorus,
    ducker,
    filter,
    limiter,
    utility,
    equalizer,
};

inline constexpr std::size_t effect_count = 10;

struct EffectDescription {
    EffectKind kind;
    catalogue::DeviceKind device_kind;
    std::string_view kernel_type_name;
    bool has_meter;  // a gain reduction in dB
};

// All ten, in the order of EffectKind.
std::span<const EffectDescription, effect_count> effect_table();

// The description of one effect; a value outside the enumeration is a
// programming error and stops the program.
const EffectDescription& describe_effect(EffectKind kind);

// The effect a device kind is, or none for the instruments, the reverb, the
// plug-in kind and values above the last kind.
std::optional<EffectKind> effect_of_device(catalogue::DeviceKind kind);

}  // namespace morvalet::devices
