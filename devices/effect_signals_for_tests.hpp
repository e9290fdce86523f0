#pragma once
// For tests of the effect kernels: stereo buffers run through a kernel in
// blocks, test signals, and the level of one frequency in a signal.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#include "devices/kernel.hpp"

namespace morvalet::devices::testing {

struct Stereo {
    Stereo() = default;
    explicit Stereo(std::size_t n, float value = 0.0f) : left(n, value), right(n, value) {}
    Stereo(std::vector<float> l, std::vector<float> r) : left(std::move(l)), right(std::move(r)) {}
    std::vector<float> left, right;
};

// Runs every frame of `signal` through `kernel` in place, `block` frames
// per call.
inline void run(Kernel& kernel, Stereo& signal, std::size_t block = 256) {
    EventContext events;
    const std::size_t n = std::min(signal.left.size(), signal.right.size());
    for (std::size_t at = 0; at < n; at += block) {
        const std::size_t count = std::min(block, n - at);
        ProcessContext context{std::span(signal.left).subspan(at, count),
                               std::span(signal.right).subspan(at, count),
                               {},
                               events,
                               std::nullopt};
        kernel.process(context);
    }
}

inline std::vector<float> sine(double frequency, double rate, std::size_t n,
                               double amplitude = 1.0) {
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i] =
            static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate));
    }
    return out;
}

// The amplitude of the component at `frequency` in `signal`, by correlation
// with a sine and a cosine; exact when the span holds whole periods.
inline double amplitude_at(std::span<const float> signal, double frequency, double rate) {
    double s = 0.0;
    double c = 0.0;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double phase = 2.0 * std::numbers::pi * frequency * i / rate;
        s += signal[i] * std::sin(phase);
        c += signal[i] * std::cos(phase);
    }
    return 2.0 * std::hypot(s, c) / static_cast<double>(signal.size());
}

// A 64-bit FNV-1a digest of every sample's bits, left and right in turn:
// two signals share it only when they are the same bit for bit.
inline std::uint64_t digest(const Stereo& signal) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    const std::size_t n = std::min(signal.left.size(), signal.right.size());
    for (std::size_t i = 0; i < n; ++i)
        for (const float v : {signal.left[i], signal.right[i]}) {
            hash ^= std::bit_cast<std::uint32_t>(v);
            hash *= 0x100000001b3u;
        }
    return hash;
}

// A test programme for effects that must keep their exact output: tones
// whose level rises and falls over 60 dB, a burst of noise, a stretch of
// exact silence, and samples that are not finite.
inline Stereo varied_programme(double rate, std::size_t n) {
    Stereo out(n);
    std::uint32_t noise = 0x9e3779b9u;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double swell = std::pow(10.0, -3.0 * (0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * 1.3 * t)));
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        const double burst = (i / 4096) % 5 == 2 ? (static_cast<double>(noise) / 4294967296.0 - 0.5) : 0.0;
        out.left[i] = static_cast<float>(swell * (0.7 * std::sin(2.0 * std::numbers::pi * 97.0 * t) +
                                                  0.3 * std::sin(2.0 * std::numbers::pi * 4100.0 * t)) +
                                         burst);
        out.right[i] = static_cast<float>(swell * 0.9 * std::sin(2.0 * std::numbers::pi * 610.0 * t) - burst);
    }
    const std::size_t quiet_from = n / 2, quiet_to = std::min(n, n / 2 + n / 5);
    for (std::size_t i = quiet_from; i < quiet_to; ++i) out.left[i] = out.right[i] = 0.0f;
    if (n > 1000) {
        out.left[1000] = std::numeric_limits<float>::quiet_NaN();
        out.right[999] = std::numeric_limits<float>::infinity();
    }
    return out;
}

inline double peak(std::span<const float> signal) {
    double largest = 0.0;
    for (float x : signal) largest = std::max(largest, static_cast<double>(std::fabs(x)));
    return largest;
}

}  // namespace morvalet::devices::testing
