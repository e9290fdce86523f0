#pragma once
// The example take of the snapshot scene "take": four seconds of a 220 Hz
// tone that dies away, as a mono 32-bit float WAV file at 48 kHz.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvalet::studio {

inline constexpr std::size_t take_scene_wav_bytes = 768058;

// The whole file: RIFF header, "fmt " of 18 bytes (IEEE float), "fact" and
// 192000 samples of 0.8 × sin(2π × 220 × t) × e^(−5t), worked out in double
// and stored as float, a value that is not finite as 0.
std::vector<std::uint8_t> take_scene_wav();

}  // namespace morvalet::studio
