/*
 * Default bodies for every View operation that has one: each declines input by returning false,
 * gives empty hover help and no drop target or place, and otherwise does nothing. A view overrides
 * only what it handles.
 */
#include "views/interface/view.hpp"

namespace morvalet::views {

bool View::key(const ViewModel&, const KeyEvent&, Actions&) { return false; }
bool View::ime(const ViewModel&, const TextInput&, Actions&) { return false; }
HoverHelp View::hover_help(const ViewModel&, render::Rect, float, float) { return {}; }
std::optional<DropTarget> View::drop_target(const ViewModel&, render::Rect, float, float) { return std::nullopt; }
void View::drag_ended(const ViewModel&, Actions&) {}
std::optional<ViewPlace> View::saved_place() { return std::nullopt; }
void View::restore_place(const ViewPlace&) {}
void View::hover_changed(bool, Actions&) {}
bool View::animating(const ViewModel&, double) { return false; }
bool View::musical_typing() { return false; }
bool View::wants_raw_keys() { return false; }
bool View::raw_key(const ViewModel&, const RawKeyEvent&, Actions&) { return false; }
bool View::command(const ViewModel&, std::string_view, Actions&) { return false; }
void View::release_keys(Actions&) {}

}  // namespace morvalet::views
