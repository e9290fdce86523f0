/*
 * Settles a divergence chosen by its key: it lists the history's divergences again, finds the one
 * whose debug-text key matches, settles it one way or the other and reports the outcome as a
 * status.
 */
#include "application/studio/account/divergence_settling.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "application/studio/account/divergence_key.hpp"
#include "application/studio/record/studio.hpp"
#include "versioning/contests.hpp"
#include "views/view_model/overlay_dialogs.hpp"

namespace morvalet::studio {

void settle_divergence(Studio& studio, std::uint64_t id, bool bring_back) {
    versioning::History* history = studio.history();
    std::vector<versioning::Divergence> listed;
    if (history) listed = versioning::list_contests(*history);
    // Listed divergences that share a debug text share a key, and the first of them is the one
    // settled.
    const auto found = std::find_if(listed.begin(), listed.end(), [id](const versioning::Divergence& divergence) {
        return hash_display_text(divergence) == id;
    });
    if (found == listed.end()) {
        studio.push_status(studio.format("divergence-gone"));
        return;
    }
    // The subject is taken before settling: afterwards the row is gone.
    std::string subject;
    if (studio.account_services)
        for (const DivergenceRow& row : studio.account_services->describe_divergences(studio, studio.localizer))
            if (row.id == id) {
                subject = row.subject;
                break;
            }
    const std::uint64_t now = studio.clocks.wall_milliseconds();
    const versioning::Settled settled = bring_back ? versioning::bring_back_other(*history, *found, now)
                                                   : versioning::keep_as_is(*history, *found, now);
    // A refusal leaves redo and the edit time as they were.
    if (!settled) {
        studio.report_refusal(settled.error());
        return;
    }
    // A settled divergence counts as a new edit, so redo is no longer offered and the edit time
    // moves on.
    studio.redo_available = false;
    studio.project.last_edit = studio.clocks.monotonic();
    after_edit(studio);
    studio.push_status(studio.format("divergence-settled", {{"subject", subject}}));
}

}  // namespace morvalet::studio
