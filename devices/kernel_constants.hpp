#pragma once
// Constants the built-in kernels share.
#include <limits>
#include <numbers>

namespace morvalet::devices {

inline constexpr double two_pi = 2.0 * std::numbers::pi;
inline constexpr double infinity = std::numeric_limits<double>::infinity();
// The furthest a pitch bend may reach either way, in semitones: a larger or
// non-finite bend is ignored.
inline constexpr float max_bend = 24.0f;

}  // namespace morvalet::devices
