#include "dsp/output_guard.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvalet::dsp {
namespace {

// ceil(rate × seconds) as a count; a value that is negative or not a number
// gives 0 and one too large the largest count.
std::uint64_t samples_in(std::uint32_t sample_rate, double seconds) {
    const double product = std::ceil(static_cast<double>(sample_rate) * seconds);
    if (!(product > 0.0)) return 0;
    if (product >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(product);
}

// A sample is bad when it is not finite or its magnitude is above 16
// (exactly 16 is still good).
bool is_runaway_sample(float sample) { return !(sample <= 16.0f && sample >= -16.0f); }

void silence(std::span<float> left, std::span<float> right) {
    std::fill(left.begin(), left.end(), 0.0f);
    std::fill(right.begin(), right.end(), 0.0f);
}

}  // namespace

OutputGuard::OutputGuard(std::uint32_t sample_rate)
    // At least one bad sample is needed to trip: a threshold of 0 would mute
    // on clean blocks and report a runaway that never happened.
    : trip_after_(std::max<std::uint64_t>(samples_in(sample_rate, 0.002), 1)),
      hold_(samples_in(sample_rate, 0.25)) {}

bool OutputGuard::process(std::span<float> left, std::span<float> right) {
    const std::size_t n = std::min(left.size(), right.size());
    // One pass without early exit: the count costs the same on every block.
    std::uint64_t bad = 0;
    for (std::size_t i = 0; i < n; ++i) {
        bad += static_cast<std::uint64_t>(static_cast<int>(is_runaway_sample(left[i])) | static_cast<int>(is_runaway_sample(right[i])));
    }

    if (!muted_) {
        bad_run_ = bad == 0 ? 0 : bad_run_ + bad;
        if (bad_run_ < trip_after_) return false;  // a stray sample passes unchanged
        bad_run_ = 0;
        muted_ = true;
        clean_run_ = 0;
        silence(left, right);
        return true;
    }

    if (bad > 0) {
        clean_run_ = 0;
        silence(left, right);
        return false;
    }
    const std::uint64_t clean = clean_run_ + n;
    if (clean < hold_) {
        clean_run_ = clean;
        silence(left, right);
        return false;
    }
    muted_ = false;
    const float length = static_cast<float>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float gain = static_cast<float>(i + 1) / length;
        left[i] *= gain;
        right[i] *= gain;
    }
    return false;
}

}  // namespace morvalet::dsp
