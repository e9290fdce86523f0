#pragma once
// For tests of the dynamics effects: a signal run through a kernel in blocks
// while another signal plays on the sidechain, and steady test levels.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "devices/effect_signals_for_tests.hpp"
#include "devices/kernel.hpp"

namespace morvalet::devices::testing {

inline void run_with_sidechain(Kernel& kernel, Stereo& signal, const Stereo& side,
                               std::size_t block = 256) {
    EventContext events;
    const std::size_t n = std::min(signal.left.size(), signal.right.size());
    for (std::size_t at = 0; at < n; at += block) {
        const std::size_t count = std::min(block, n - at);
        // A shorter sidechain gives shorter sidechain slices.
        const std::size_t side_at = std::min(at, side.left.size());
        const std::size_t side_count = std::min(count, side.left.size() - side_at);
        ProcessContext context{std::span(signal.left).subspan(at, count),
                               std::span(signal.right).subspan(at, count),
                               {},
                               events,
                               Sidechain{std::span(side.left).subspan(side_at, side_count),
                                         std::span(side.right).subspan(side_at, side_count)}};
        kernel.process(context);
    }
}

// The linear amplitude of a level in dB.
inline float amplitude_of_db(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

inline double to_db(double amplitude) { return 20.0 * std::log10(amplitude); }

}  // namespace morvalet::devices::testing
