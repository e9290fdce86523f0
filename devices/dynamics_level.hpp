#pragma once
// The level the compressor, gate and ducker react to: the larger magnitude of
// the two detector samples in dB.
#include <cmath>

#include "dsp/sample.hpp"

namespace morvalet::devices {

// A channel that is not a number gives way to the other one.
inline double detector_level_db(double left, double right) {
    return dsp::level_db(std::fmax(std::fabs(left), std::fabs(right)));
}

}  // namespace morvalet::devices
