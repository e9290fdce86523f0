#pragma once
// Turning a compiled playback plan into a whole engine state, with every
// kernel, list and buffer the audio thread will touch allocated here. Off
// the audio thread: the feeder runs it for each new plan, the export once.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/engine.hpp"

namespace morvalet::plan {
struct PlaybackPlan;
struct AutomationLane;
}  // namespace morvalet::plan

namespace morvalet::routing {

// The state, boxed for the install message. Never fails. Connections that cannot be routed are left
// out and mark the routing degraded; automation that names nothing or whose points are unusable is
// left out.
std::unique_ptr<engine::EngineState> build_engine_state(plan::PlaybackPlan plan,
                                                        std::uint32_t sample_rate,
                                                        std::uint64_t largest_block);

// The lane of one plan automation entry, resolved against the tracks, the
// track map and the master devices of `state`; none when its target does
// not exist, it has no points, a number is not finite or a position goes
// backwards.
std::optional<engine::AutomationLane> collect_automation(const plan::AutomationLane& entry,
                                                         const engine::EngineState& state);

}  // namespace morvalet::routing
