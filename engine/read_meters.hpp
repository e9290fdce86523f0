#pragma once
// Turning what the render measured into the engine's meter snapshot, at
// most once per snapshot interval (16 ms of audio).
#include "engine/engine.hpp"

namespace morvalet::engine {

// The snapshot, kept in the engine until the next call, or nullptr when
// fewer than the snapshot interval's frames were rendered since the last
// one. Resets peaks, load times and the frame count since the snapshot. On
// the audio thread: never allocates.
const MeterSnapshot* read_meters(Engine& engine) noexcept;

}  // namespace morvalet::engine
