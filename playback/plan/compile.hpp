#pragma once
// Flattening one song into the plan the engine plays. Compiling is a pure
// function of the song and the source's answers and never fails: whatever
// is not ready or not usable is left out, or played in a simpler form.
#include <vector>

#include "model/records.hpp"
#include "playback/plan/plan.hpp"
#include "playback/plan/source.hpp"

namespace morvalet::plan {

PlaybackPlan compile(const model::ProjectRecord& song, const PlanSource& source);

// The track followed by its parent, grandparent and so on, stopping before
// the master (and at a parent that is missing or already met).
std::vector<const model::TrackRecord*> track_chain(const model::ProjectRecord& song,
                                                   const model::TrackRecord& track);

}  // namespace morvalet::plan
