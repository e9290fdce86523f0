#pragma once
// The list of exports the studio keeps after they end: an export that
// succeeded leaves it, and the process list, two seconds after its end was
// noticed; a failed one stays so that its failure stays visible.
#include <vector>

#include "processes/process_list.hpp"
#include "views/view_model/studio_fields.hpp"
#include "views/view_model/wall_clock.hpp"

namespace morvalet::studio {

// Notes `now` as the end of every export whose process has ended and has no
// end yet, then forgets each succeeded export whose end is at least two
// whole seconds old, taking its row out of `processes`. True when it noted
// or forgot anything.
bool prune_finished_exports(std::vector<ExportEntry>& exports, processes::ProcessList& processes, Instant now);

}  // namespace morvalet::studio
