#pragma once
// For tests of the effect kernels: stereo buffers run through a kernel in
// blocks, test signals, and the level of one frequency in a signal.
#include <algorithm>
#include <cmath>
#include <cstddef>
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

inline double peak(std::span<const float> signal) {
    double largest = 0.0;
    for (float x : signal) largest = std::max(largest, static_cast<double>(std::fabs(x)));
    return largest;
}

}  // namespace morvalet::devices::testing
