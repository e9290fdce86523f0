#pragma once
// The dry/wet mixer of effects that blend their result with the clean input.
// The dry copy goes through a delay of the effect's latency, so both paths
// line up.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "dsp/delay_line.hpp"
#include "dsp/ramp.hpp"

namespace morvalet::dsp {

class DryWetMix {
public:
    // Buffers for blocks of up to `max_block` samples, a dry delay of
    // `latency` samples when it is above 0, and a fully wet mix that glides
    // over 0.02 s at `rate`. Allocates; never on the audio thread.
    DryWetMix(std::uint32_t rate, std::size_t max_block, std::size_t latency);

    // Keeps a clean copy of up to max_block input samples, non-finite ones
    // as 0. Call before the effect overwrites the block.
    void capture(std::span<const float> left, std::span<const float> right) noexcept;

    // The wet amount to glide to: 1 fully wet, 0 fully dry.
    void set_mix(float mix) noexcept { mix_.set_target(mix); }

    // Blends the captured (and delayed) dry copy into the wet block in place.
    void apply(std::span<float> wet_left, std::span<float> wet_right) noexcept;

    // Silences the dry delay and settles the mix.
    void clear() noexcept;

    const Ramp& mix() const noexcept { return mix_; }
    // Whether apply, with the mix as it is, reads a captured copy: not while
    // the mix rests fully wet with no delay to feed. An effect that sets no
    // mix between the two calls may then leave out capture.
    bool reads_dry() const noexcept {
        return delay_left_ || delay_right_ || !mix_.is_idle() || mix_.current() < 1.0f;
    }
    std::size_t max_block() const noexcept { return dry_left_.size(); }

private:
    std::vector<float> dry_left_;
    std::vector<float> dry_right_;
    std::vector<float> delayed_left_;
    std::vector<float> delayed_right_;
    std::optional<delay::DelayLine> delay_left_;
    std::optional<delay::DelayLine> delay_right_;
    Ramp mix_;
};

}  // namespace morvalet::dsp
