#pragma once
// The progress and stop function of the time stretches: called on the
// stretching thread with 0.0 … 1.0; answering false stops the work.
#include <algorithm>
#include <cmath>
#include <functional>

namespace morvalet::stretch {

using Progress = std::function<bool(float)>;

// The share of the work done, held to 0 … 1 and 0 when it cannot be told.
inline float progress_value(double done, double total) {
    const auto value = static_cast<float>(std::clamp(done / total, 0.0, 1.0));
    return std::isfinite(value) ? value : 0.0f;
}

}  // namespace morvalet::stretch
