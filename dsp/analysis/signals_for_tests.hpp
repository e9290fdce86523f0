/*
 * Header-only helpers. from_db turns decibels into a linear gain, sine and append build signals,
 * and write_float_wav writes an interleaved stereo file behind a 44-byte header.
 */
#pragma once
// For tests: generated signals and a writer of 32-bit float stereo WAV files
// for outside judges.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <span>
#include <vector>

namespace morvalet::analysis::testing {

// −6 dB gives about 0.501, and 20 dB gives 10.
inline double from_db(double db) { return std::pow(10.0, db / 20.0); }

// A sine of `amplitude` (peak, linear) for `seconds`, starting at `phase` radians.
inline std::vector<float> sine(double frequency, double amplitude, double seconds, std::uint32_t rate,
                               double phase = 0.0) {
    // The length rounds seconds × rate: 1.5 s at 48000 is 72000 samples.
    std::vector<float> out(static_cast<std::size_t>(std::llround(seconds * rate)));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate + phase));
    return out;
}

inline void append(std::vector<float>& to, std::span<const float> more) { to.insert(to.end(), more.begin(), more.end()); }

inline void write_float_wav(const std::filesystem::path& path, std::span<const float> left,
                            std::span<const float> right, std::uint32_t rate) {
    // Only as many frames as the shorter channel are written. Each frame is two 4-byte floats, so
    // 48000 frames make 384000 data bytes.
    const std::uint32_t frames = static_cast<std::uint32_t>(std::min(left.size(), right.size()));
    const std::uint32_t data_bytes = frames * 8;
    std::ofstream file(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    file.write("RIFF", 4);
    // This counts the bytes after this field: "WAVE", the 24-byte format chunk and the 8-byte data
    // header.
    u32(36 + data_bytes);
    file.write("WAVEfmt ", 8);
    u32(16);
    u16(3);  // IEEE float
    u16(2);
    u32(rate);
    // The byte rate is rate × 8, the block is 8 bytes and each sample is 32 bits.
    u32(rate * 8);
    u16(8);
    u16(32);
    file.write("data", 4);
    u32(data_bytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        file.write(reinterpret_cast<const char*>(&left[i]), 4);
        file.write(reinterpret_cast<const char*>(&right[i]), 4);
    }
}

}  // namespace morvalet::analysis::testing
