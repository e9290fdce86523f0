#pragma once
// The progress and stop function of the time stretches: called on the
// stretching thread with 0.0 … 1.0; answering false stops the work.
#include <functional>

namespace morvalet::stretch {

using Progress = std::function<bool(float)>;

}  // namespace morvalet::stretch
