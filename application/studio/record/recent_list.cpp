// Keeping the recent projects list on disk.
#include "application/studio/record/studio.hpp"

namespace morvalet::studio {

void Studio::save_recent_projects() {
    if (!home_services) return;
    if (auto saved = home_services->save_recent_projects(recent_projects); !saved)
        push_problem(format("status-recent-not-saved", {{"reason", saved.error()}}));
}

}  // namespace morvalet::studio
