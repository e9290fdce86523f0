#pragma once
// The divergences scenes: the open project made to diverge from a second
// computer simulated in memory, so that the history holds contests to list.
#include <expected>
#include <string>

namespace morvalet::studio {
class Studio;
}

namespace morvalet::snapshot {

// The level in dB when it is finite and from -60 to 12, else "a level".
std::expected<float, std::string> check_level(float level);

// Edits the open project and a copy of its history standing for another
// computer apart, then merges the other computer's work back: idea events,
// and contests over a track's volume, a clip's place, a deleted track's pan
// and an instrument. Nothing or the failure's text; the edits made before
// a failure stay.
std::expected<void, std::string> build_divergence_scene(studio::Studio& studio);

}  // namespace morvalet::snapshot
