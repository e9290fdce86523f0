/*
 * Lookups over the constant device table, indexed by the numeric value of a DeviceKind; every
 * lookup goes through description, so a kind past the table yields nullptr or no value.
 */
#include "devices/catalogue/catalogue.hpp"

#include "base/panic.hpp"
#include "devices/catalogue/table.hpp"

namespace morvalet::devices::catalogue {

const DeviceDescription* description(DeviceKind kind) {
    const auto number = static_cast<std::size_t>(kind);
    // A kind cast from an out-of-range number, for example 15 with fifteen table entries, stops
    // here.
    if (number >= device_table.size()) return nullptr;
    return &device_table[number];
}

const ParameterDescription* parameter(DeviceKind kind, std::string_view key) {
    const DeviceDescription* device = description(kind);
    if (device == nullptr) return nullptr;
    // A linear scan that returns the first exact match.
    for (const ParameterDescription& candidate : device->parameters) {
        if (candidate.key == key) return &candidate;
    }
    return nullptr;
}

std::optional<bool> is_effect(DeviceKind kind) {
    const DeviceDescription* device = description(kind);
    if (device == nullptr) return std::nullopt;
    return device->effect;
}

std::array<std::string_view, 5> equalizer_band_keys(std::size_t band_index) {
    if (band_index >= equalizer_band_count) base::panic("an equaliser band index lies from 0 to 5");
    // The table holds the bands in order, five parameters each, so the keys
    // are views of its static storage.
    const auto& parameters =
        device_table[static_cast<std::size_t>(DeviceKind::equalizer)].parameters;
    std::array<std::string_view, 5> keys;
    // Band 2 reads entries 10 to 14, the third band's on, shape, frequency, gain and width keys.
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = parameters[band_index * 5 + i].key;
    return keys;
}

}  // namespace morvalet::devices::catalogue
