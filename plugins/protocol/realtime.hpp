#pragma once
// Asking for real-time scheduling for a thread that renders audio in blocks.
// The plug-in host's audio thread and the benchmark's run thread both ask;
// a refusal (usual in containers) is theirs to report, never a failure.
#include <cstdint>
#include <optional>
#include <string>

namespace morvalet::bridge {

// Why the calling thread did not get a real-time priority, or none when it
// did.
std::optional<std::string> request_realtime(std::uint64_t block, double rate);

}  // namespace morvalet::bridge
