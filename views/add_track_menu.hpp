#pragma once
// The add-track button's menu: a track for every sampled instrument of the
// library grouped by category, the built-in synth sounds, the synthesized
// drum kit and an audio track. Also the action the project-import dialog
// makes from a picked instrument.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::add_track_menu {

// Appends the Menu action, right-aligned on the add-track button.
void open(const studio::ViewModel& model, render::Rect button, std::vector<studio::Action>& actions);

// One entry per instrument whose category is one of `categories`, in
// library order, all under `section`.
void sampled_entries(std::span<const studio::LibraryInstrument> instruments, const std::string& section,
                     std::span<const std::string_view> categories, std::vector<studio::MenuEntry>& entries);

}  // namespace morvalet::add_track_menu

namespace morvalet::views {

// The import dialog's choice of what plays part `row`: a sound of the
// instrument menu (plug-ins among them) or an instrument of the add-track menu.
studio::Action import_instrument_action(std::size_t row, document::SoundChoice sound);
studio::Action import_instrument_action(std::size_t row, const studio::NewTrackInstrument& instrument);

}  // namespace morvalet::views
