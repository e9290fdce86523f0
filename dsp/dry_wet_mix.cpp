/*
 * Implements the dry/wet blend. capture copies a cleaned dry block into fixed buffers. apply then
 * feeds that copy through one delay line per channel when there is latency, and crossfades it into
 * the wet block sample by sample with a gliding mix. capture must come before apply on the same
 * block, because apply reads whatever the first n dry samples hold.
 */
#include "dsp/dry_wet_mix.hpp"

#include <algorithm>

#include "dsp/sample.hpp"

namespace morvalet::dsp {

DryWetMix::DryWetMix(std::uint32_t rate, std::size_t max_block, std::size_t latency)
    : dry_left_(max_block, 0.0f),
      dry_right_(max_block, 0.0f),
      delayed_left_(max_block, 0.0f),
      delayed_right_(max_block, 0.0f),
      mix_(1.0f, ramp_length(0.02, rate)) {
    // With latency 0 no delay lines exist, and apply blends the captured copy directly.
    if (latency > 0) {
        delay_left_.emplace(latency);
        delay_right_.emplace(latency);
    }
}

void DryWetMix::capture(std::span<const float> left, std::span<const float> right) noexcept {
    // Samples past max_block are not stored; apply clamps its n the same way, so it never reads
    // beyond what was captured.
    const std::size_t n = std::min({left.size(), right.size(), dry_left_.size()});
    for (std::size_t i = 0; i < n; ++i) {
        dry_left_[i] = static_cast<float>(read_sample(left[i]));
        dry_right_[i] = static_cast<float>(read_sample(right[i]));
    }
}

void DryWetMix::apply(std::span<float> wet_left, std::span<float> wet_right) noexcept {
    const std::size_t n = std::min({wet_left.size(), wet_right.size(), dry_left_.size()});
    std::span<const float> dry_left(dry_left_.data(), n);
    std::span<const float> dry_right(dry_right_.data(), n);
    // The delay runs on every call, fully wet or not, so its history is
    // current the moment the mix moves.
    if (delay_left_ && delay_right_) {
        delay_left_->push_block(dry_left, std::span<float>(delayed_left_.data(), n));
        delay_right_->push_block(dry_right, std::span<float>(delayed_right_.data(), n));
        dry_left = std::span<const float>(delayed_left_.data(), n);
        dry_right = std::span<const float>(delayed_right_.data(), n);
    }
    // Fully wet with no glide returns here, leaving the wet block bit-identical, non-finite
    // samples included; the delay has already been fed above.
    if (n == 0 || (mix_.is_idle() && mix_.current() >= 1.0f)) return;
    for (std::size_t i = 0; i < n; ++i) {
        const double m = mix_.next();
        // write_sample turns a non-finite blend into 0.
        wet_left[i] = write_sample(read_sample(wet_left[i]) * m + dry_left[i] * (1.0 - m));
        wet_right[i] = write_sample(read_sample(wet_right[i]) * m + dry_right[i] * (1.0 - m));
    }
}

void DryWetMix::clear() noexcept {
    if (delay_left_) delay_left_->clear();
    if (delay_right_) delay_right_->clear();
    // settle jumps the mix to its target, so set_mix followed by clear starts with no glide.
    mix_.settle();
}

}  // namespace morvalet::dsp
