#pragma once
// The transform library's planner keeps global state: every plan made or
// destroyed anywhere in the program goes through this one lock.
#include <mutex>

namespace morvalet::analysis {

std::mutex& fftw_planner_lock();

}  // namespace morvalet::analysis
