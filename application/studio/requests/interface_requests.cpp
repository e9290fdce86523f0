// Requests that act on the interface rather than on the song: selecting
// everything, the bookmarks menu and musical typing.
#include <chrono>
#include <utility>

#include "application/studio/window_pass/studio_ui.hpp"

namespace morvalet::studio {

void StudioUi::select_all() {
    const auto* song = studio->song();
    if (!song) return;
    const bool editor_focused =
        studio->window_services && studio->window_services->focused_pane(*this) == std::optional<std::string>("editor");
    place = views::select_all(place, *song, editor_focused);
}

void StudioUi::show_bookmarks() {
    PopupMenu menu;
    for (auto& row : studio->bookmark_rows()) {
        MenuEntry entry;
        entry.label = std::move(row.name);
        entry.description = std::move(row.age);
        entry.action = Action{Action::CommandWithArgument{"history.try-again-from", {CommandArgument::Bookmark{row.index}}}};
        menu.entries.push_back(std::move(entry));
    }
    if (menu.entries.empty()) {
        MenuEntry none;
        none.label = studio->format("bookmark-none");
        menu.entries.push_back(std::move(none));
    }
    // A point at the window's horizontal middle, just below the transport.
    menu.anchor = render::Rect{window.x + window.width / 2, window.y + 40, 1, 1};
    if (studio->window_services) studio->window_services->open_menu(*this, menu);
}

void StudioUi::toggle_note_input() {
    const double now = std::chrono::duration<double>(studio->clocks.monotonic().time_since_epoch()).count();
    const ViewModel model = view_context(now);
    for (auto& [name, view] : views)
        if (view->command(model, "note-input.toggle", actions)) return;
}

}  // namespace morvalet::studio
