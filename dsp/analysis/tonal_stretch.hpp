#pragma once
// The phase vocoder behind the tonal mode of stretch::stretch, which checks
// the request before calling it.
#include <complex>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "dsp/analysis/stretch_progress.hpp"

namespace morvalet::stretch {

// Every channel as long as the first (stretch::stretch checks; a shorter one
// reads as silence past its end); pitch is the frequency ratio
// (2^(cents / 1200)), finite and > 0. None when progress asked to stop or
// the frames would be too long to transform.
std::optional<std::vector<std::vector<float>>> stretch_tonal(
    std::span<const std::span<const float>> channels, std::uint32_t sample_rate,
    std::uint64_t out_len, double pitch, const Progress& progress);

// The complex value of `spectrum` at the fractional bin `position`, linear
// between bins and 0 outside them.
std::complex<double> interpolate_bin(std::span<const std::complex<double>> spectrum,
                                     double position);

}  // namespace morvalet::stretch
