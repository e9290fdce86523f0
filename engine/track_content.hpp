#pragma once
// A track's notes and audio clips as the engine plays them, from the plan's
// record of the track. Off the audio thread.
#include <vector>

#include "engine/engine.hpp"

namespace morvalet::plan {
struct TrackPlan;
}  // namespace morvalet::plan

namespace morvalet::engine {

struct TrackContent {
    std::vector<EngineNote> notes;  // sorted by start
    std::vector<AudioClip> clips;   // sorted by start
};

// Clips whose gain or offset is not finite are left out, and so are
// beat-locked clips without a positive, finite seconds per beat; fades are
// held to the clip's length.
TrackContent build_track_content(const plan::TrackPlan& track);

}  // namespace morvalet::engine
