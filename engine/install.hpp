#pragma once
// Installing a newly built engine state (the InstallState message).
#include <memory>

#include "engine/messages.hpp"

namespace morvalet::engine {

// Refuses a state of another sample rate or largest block. Otherwise swaps
// it in, keeping the song position, and gives back the box holding the old
// parts. On the audio thread: never allocates or frees.
Disposal install_state(Engine& engine, std::unique_ptr<EngineState> state);

}  // namespace morvalet::engine
