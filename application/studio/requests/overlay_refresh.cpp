// The interface following the open project: the start screen gives way
// when a project opens and comes back when none is open, and the note to
// self and the import report open on their own.
#include <algorithm>
#include <utility>

#include "application/studio/window_pass/studio_ui.hpp"
#include "model/project.hpp"

namespace morvalet::studio {

namespace overlay_refresh {

// The first row whose folder still holds a project.
std::optional<std::size_t> first_present_row(const std::vector<RecentProjectRow>& rows) {
    const auto found = std::ranges::find_if(rows, [](const RecentProjectRow& row) { return !row.missing; });
    if (found == rows.end()) return std::nullopt;
    return static_cast<std::size_t>(found - rows.begin());
}

}  // namespace overlay_refresh

void StudioUi::refresh_overlay() {
    Studio& s = *studio;
    const bool project_open = s.project.open.has_value();
    if (project_open && start_screen) {
        start_screen.reset();
        dialog.reset();
        s.forget_export_answer();
        menu.reset();
        place = initial_place(s);
        if (const auto* song = s.song(); song && song->note) open_overlay({OverlayKind::NoteToSelf, std::monostate{}});
    } else if (!project_open && !start_screen && s.view_services) {
        std::vector<RecentProjectRow> rows;
        if (s.home_services) rows = s.home_services->project_rows(s);
        const auto focused = overlay_refresh::first_present_row(rows);
        start_screen = s.view_services->make_start_screen(std::move(rows), focused);
        // Nothing of the panes is under the pointer any more, and what they
        // queued or were dragging belongs to the project that left.
        if (s.window_services) s.window_services->change_hover_target(*this, std::nullopt);
        actions.clear();
        pointer_drag.reset();
        menu.reset();
    }
    if (s.import && s.import->show_requested) {
        s.import->show_requested = false;
        open_overlay({OverlayKind::ImportReport, std::monostate{}});
    }
}

}  // namespace morvalet::studio
