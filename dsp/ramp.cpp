#include "dsp/ramp.hpp"

#include <algorithm>
#include <cmath>

namespace morvalet::dsp {

std::uint32_t ramp_length(double seconds, double rate) {
    const double samples = std::trunc(seconds * rate);
    // NaN fails the first test; +infinity would saturate, but a ramp of
    // unbounded length is no ramp at all.
    if (!(samples > 0.0) || std::isinf(samples)) return 0;
    if (samples >= 4294967295.0) return 4294967295u;
    return static_cast<std::uint32_t>(samples);
}

void Ramp::set_target(float target) {
    target_ = target;
    if (target != current_ || std::isnan(target) || std::isnan(current_)) {
        remaining_ = std::max<std::uint32_t>(length_, 1);
        step_ = (target - current_) / static_cast<float>(remaining_);
    } else {
        remaining_ = 0;
        step_ = 0.0f;
    }
}

}  // namespace morvalet::dsp
