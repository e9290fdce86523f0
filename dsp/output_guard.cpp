#include "dsp/output_guard.hpp"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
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

// The frames among the first n in which either channel holds a bad sample,
// four at a time: a magnitude of at most 16 is good, and a comparison with
// NaN fails, so NaN and the infinities count as bad.
std::uint64_t runaway_frames(const float* left, const float* right, std::size_t n) {
    const __m128 limit = _mm_set1_ps(16.0f);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFF'FFFF));
    std::uint64_t bad = 0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 l = _mm_and_ps(_mm_loadu_ps(left + i), magnitude);
        const __m128 r = _mm_and_ps(_mm_loadu_ps(right + i), magnitude);
        const int good = _mm_movemask_ps(_mm_and_ps(_mm_cmple_ps(l, limit), _mm_cmple_ps(r, limit)));
        bad += static_cast<std::uint64_t>(4 - std::popcount(static_cast<unsigned>(good)));
    }
    for (; i < n; ++i)
        bad += static_cast<std::uint64_t>(static_cast<int>(is_runaway_sample(left[i])) |
                                          static_cast<int>(is_runaway_sample(right[i])));
    return bad;
}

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
    const std::uint64_t bad = runaway_frames(left.data(), right.data(), n);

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
