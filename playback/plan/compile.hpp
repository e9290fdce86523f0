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

// The plan of one part's file (a top-level track), so that the parts' files
// add up to the mix: the part's tracks as the mix plays them and what they
// send into the tracks that take sends, and besides them, playing only into
// their keys, the tracks whose sound keys the part's devices (a ducker
// listening to the kick), with whatever feeds those, as the mix plays it.
PlaybackPlan compile_part(const model::ProjectRecord& song, model::ObjectId part, const PlanSource& source);

// The track followed by its parent, grandparent and so on, stopping before
// the master (and at a parent that is missing or already met).
std::vector<const model::TrackRecord*> track_chain(const model::ProjectRecord& song,
                                                   const model::TrackRecord& track);

}  // namespace morvalet::plan
