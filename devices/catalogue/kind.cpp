/*
 * Converts between device kinds, their stored numbers and their stored names; each lookup bounds
 * the number by kind_count before it indexes the name table, so an out-of-range number or enum
 * value, or an unknown name, yields no value.
 */
#include "devices/catalogue/kind.hpp"

#include <array>

namespace morvalet::devices::catalogue {
namespace {

constexpr std::array<std::string_view, kind_count> kind_names = {
    "synth",   "drums", "sampler", "reverb", "equalizer", "compressor", "ducker", "gate",
    "limiter", "delay", "filter",  "drive",  "chorus",    "utility",    "plugin",
};

}  // namespace

std::optional<DeviceKind> kind_from_number(std::uint8_t number) {
    if (number >= kind_count) return std::nullopt;
    return static_cast<DeviceKind>(number);
}

std::optional<std::string_view> kind_name(DeviceKind kind) {
    const auto number = static_cast<std::size_t>(kind);
    if (number >= kind_count) return std::nullopt;
    return kind_names[number];
}

std::optional<DeviceKind> kind_from_name(std::string_view name) {
    for (std::size_t number = 0; number < kind_count; ++number) {
        // A linear scan with exact comparison, so "Synth" or " synth" finds no kind.
        if (kind_names[number] == name) return static_cast<DeviceKind>(number);
    }
    return std::nullopt;
}

}  // namespace morvalet::devices::catalogue
