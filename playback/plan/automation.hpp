#pragma once
// The song's automation as lanes the engine can play: targets resolved to
// places and kernel parameter numbers, values converted to kernel values.
#include <vector>

#include "model/records.hpp"
#include "playback/plan/plan.hpp"
#include "playback/plan/source.hpp"

namespace morvalet::plan {

// One lane per automated target that resolves, in the automation map's
// order; the others are passed over.
std::vector<AutomationLane> automation_lanes(const model::ProjectRecord& song,
                                             const PlanSource& source);

}  // namespace morvalet::plan
