#pragma once
// The fifteen kinds of device a track can hold. The number of a kind is its
// index into the device catalogue and its stored identity, so the order is
// fixed: never insert, reorder or remove a kind.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace morvalet::devices::catalogue {

enum class DeviceKind : std::uint8_t {
    synth = 0,
    drums = 1,
    sampler = 2,
    reverb = 3,
    equalizer = 4,
    compressor = 5,
    ducker = 6,
    gate = 7,
    limiter = 8,
    delay = 9,
    filter = 10,
    drive = 11,
    chorus = 12,
    utility = 13,
    plugin = 14,
};

inline constexpr std::size_t kind_count = 15;

// The kind of a stored number; none above the last kind.
std::optional<DeviceKind> kind_from_number(std::uint8_t number);

// The stored name of a kind ("synth" … "plugin"); none for a value above the
// last kind.
std::optional<std::string_view> kind_name(DeviceKind kind);

// The kind whose stored name equals `name` byte for byte; none otherwise.
std::optional<DeviceKind> kind_from_name(std::string_view name);

}  // namespace morvalet::devices::catalogue
