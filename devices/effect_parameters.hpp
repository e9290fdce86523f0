#pragma once
// How every effect accepts a setting: the value is written into a copy of the
// effect's settings, the copy is checked whole, and only a valid copy is
// applied. A refused setting changes nothing.
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

#include "devices/kernel_value.hpp"

namespace morvalet::devices {

// One parameter of an effect: its catalogue number, the kind of value it
// takes, and where that value goes in the settings.
template <class Settings>
struct EffectParameter {
    std::uint32_t number;
    KernelValueKind kind;
    void (*write)(Settings& settings, const KernelValue& value);
};

// The settings with `value` written under `number`, or none when refused: a
// number that is not finite (refused before anything else, whatever the
// parameter), a number the effect does not know, a value of the wrong kind,
// or settings that `valid` finds out of range as a whole.
template <class Settings>
std::optional<Settings> accept_parameter(const Settings& settings,
                                         std::span<const EffectParameter<Settings>> parameters,
                                         bool (*valid)(const Settings&), std::uint32_t number,
                                         const KernelValue& value) {
    if (value.kind == KernelValueKind::number && !std::isfinite(value.number)) return std::nullopt;
    for (const EffectParameter<Settings>& parameter : parameters) {
        if (parameter.number != number) continue;
        if (parameter.kind != value.kind) return std::nullopt;
        Settings copy = settings;
        parameter.write(copy, value);
        if (!valid(copy)) return std::nullopt;
        return copy;
    }
    return std::nullopt;
}

// Inclusive range tests for validating settings. Values kept in 0..1 (and
// the utility's 0..2) are compared after narrowing to a 32-bit float, the
// form in which the kernel keeps them.
inline bool within(double value, double low, double high) { return value >= low && value <= high; }

inline bool within_as_float(double value, float low, float high) {
    const float narrowed = static_cast<float>(value);
    return narrowed >= low && narrowed <= high;
}

// What a gain-reduction meter shows: the stored value, or 0 when it is not
// finite (as a 32-bit float).
inline float meter_reading(double stored) {
    const float narrowed = static_cast<float>(stored);
    return std::isfinite(narrowed) ? narrowed : 0.0f;
}

}  // namespace morvalet::devices
