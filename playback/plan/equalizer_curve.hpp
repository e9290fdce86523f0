#pragma once
// The frequency response an equaliser device's panel draws.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/records.hpp"

namespace morvalet::plan {

inline constexpr std::size_t equalizer_curve_points = 96;

// The response in dB at 96 frequencies evenly spaced in logarithm from 20 Hz
// to 20 kHz; none when the device is not an equaliser holding all thirty band
// parameters with their kinds and a known shape for every band.
std::optional<std::vector<float>> equalizer_curve(const model::DeviceRecord& device,
                                                  std::uint32_t sample_rate);

}  // namespace morvalet::plan
