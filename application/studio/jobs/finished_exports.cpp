/*
 * Works in two passes over the exports. The first stamps each export whose process just ended with
 * `now`. The second drops the entries whose stamp is two whole seconds old and that ended with no
 * failure and nothing left silent.
 */
#include "application/studio/jobs/finished_exports.hpp"

#include <chrono>

#include "application/studio/jobs/job_results.hpp"

namespace morvalet::studio {

bool prune_finished_exports(std::vector<ExportEntry>& exports, processes::ProcessList& processes, Instant now) {
    constexpr std::chrono::seconds finished_export_kept_for{2};
    bool changed = false;
    for (ExportEntry& entry : exports) {
        if (entry.end_noticed || !entry.process || !entry.process->ended()) continue;
        entry.end_noticed = now;
        changed = true;
    }
    std::erase_if(exports, [&](const ExportEntry& entry) {
        // The wait counts whole seconds. An entry stamped at 10.0 s therefore leaves at 12.0 s,
        // and is still kept at 11.9 s.
        if (!entry.end_noticed || !whole_seconds_passed(now, *entry.end_noticed, finished_export_kept_for))
            return false;
        // Failed, or finished without some of the song: stays shown.
        if (!entry.process || entry.process->outcome() || !entry.silent.empty()) return false;
        processes.remove_ended(entry.process_id);
        changed = true;
        return true;
    });
    return changed;
}

}  // namespace morvalet::studio
