#pragma once
// The return addresses of the calling thread, resolved to the loaded objects
// that hold them.
#include <cstdint>
#include <span>
#include <vector>

#include "diagnostics/crash_report.hpp"

namespace morvalet::crash {

inline constexpr std::size_t max_stack_frames = 64;

// Up to 64 frames of the calling thread, innermost (this function) first.
std::vector<diagnostics::Frame> capture_stack();

// One frame per address, in order: the object holding it, its build id and
// the offset from the object's load address; "unknown" and the address
// itself when no loaded object holds it.
std::vector<diagnostics::Frame> resolve_frames(std::span<const std::uintptr_t> addresses);

}  // namespace morvalet::crash
