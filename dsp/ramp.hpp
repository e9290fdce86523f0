#pragma once
// The linear smoother every effect puts in front of an audible setting, so a
// change glides over a fixed number of samples instead of clicking.
#include <cstdint>

namespace morvalet::dsp {

// The sample count of a ramp of `seconds` at `rate`: the product truncated
// towards zero and held to 0..4294967295; a product that is zero, negative,
// infinite or not a number gives 0.
std::uint32_t ramp_length(double seconds, double rate);

class Ramp {
public:
    Ramp() = default;
    // Resting at `value`; `length` samples per glide, fixed from now on.
    Ramp(float value, std::uint32_t length) : current_(value), target_(value), length_(length) {}

    // Points the ramp at `target`. A change (or a value that is not a
    // number on either side) glides over max(length, 1) samples; the same
    // value stops any glide.
    void set_target(float target);

    // The value for the next sample.
    float next() {
        if (remaining_ > 0) {
            if (--remaining_ == 0) {
                current_ = target_;
            } else {
                current_ += step_;
            }
        }
        return current_;
    }

    // Jumps to the target at once.
    void settle() {
        current_ = target_;
        remaining_ = 0;
        step_ = 0.0f;
    }

    bool is_idle() const { return remaining_ == 0; }
    float current() const { return current_; }
    float target() const { return target_; }
    float step() const { return step_; }
    std::uint32_t remaining() const { return remaining_; }
    std::uint32_t length() const { return length_; }

private:
    float current_ = 0.0f;
    float target_ = 0.0f;
    float step_ = 0.0f;
    std::uint32_t remaining_ = 0;
    std::uint32_t length_ = 0;
};

}  // namespace morvalet::dsp
