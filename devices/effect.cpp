/*
 * Describes the built-in effects from one constant table whose rows are indexed by the value of
 * EffectKind. describe_effect is a bounds-checked lookup into it, and effect_of_device searches it
 * by device kind.
 */
#include "devices/effect.hpp"

#include <array>

#include "base/panic.hpp"

namespace morvalet::devices {

namespace {

using catalogue::DeviceKind;

// Exactly four rows have a meter: the compressor, gate, ducker and limiter.
constexpr std::array<EffectDescription, effect_count> table{{
    {EffectKind::compressor, DeviceKind::compressor, "devices::compressor::CompressorKernel", true},
    {EffectKind::gate, DeviceKind::gate, "devices::gate::GateKernel", true},
    {EffectKind::delay, DeviceKind::delay, "devices::delay::DelayKernel", false},
    {EffectKind::drive, DeviceKind::drive, "devices::drive::DriveKernel", false},
    {EffectKind::chorus, DeviceKind::chorus, "devices::chorus::ChorusKernel", false},
    {EffectKind::ducker, DeviceKind::ducker, "devices::ducker::DuckerKernel", true},
    {EffectKind::filter, DeviceKind::filter, "devices::filter::FilterKernel", false},
    {EffectKind::limiter, DeviceKind::limiter, "devices::limiter::LimiterKernel", true},
    {EffectKind::utility, DeviceKind::utility, "devices::utility::UtilityKernel", false},
    {EffectKind::equalizer, DeviceKind::equalizer, "devices::equalizer::EqualizerKernel", false},
}};

// Evaluated at compile time: row i must hold the kind whose value is i, or the build fails. This
// is what lets describe_effect index by kind.
static_assert([] {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (static_cast<std::size_t>(table[i].kind) != i) return false;
    }
    return true;
}());

}  // namespace

std::span<const EffectDescription, effect_count> effect_table() { return table; }

const EffectDescription& describe_effect(EffectKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    // A kind cast from an out-of-range byte, such as 12, would read past the ten rows, so it stops
    // the program instead.
    if (index >= table.size()) base::panic("effect kind outside the table");
    return table[index];
}

std::optional<EffectKind> effect_of_device(catalogue::DeviceKind kind) {
    // Returns the first match. Each device kind appears in at most one row, so the order of the
    // search does not change the result.
    for (const EffectDescription& effect : table) {
        if (effect.device_kind == kind) return effect.kind;
    }
    return std::nullopt;
}

}  // namespace morvalet::devices
