#pragma once
// The arrangement's context menus, each built afresh from the song and the
// selection and opened as one menu action at the pointer.
#include <optional>
#include <string_view>

#include "model/object_id.hpp"
#include "units/rational.hpp"
#include "views/view_model/action.hpp"

namespace morvalet::studio {
struct ViewModel;
}

namespace morvalet::arrangement {

using model::ObjectId;

// "command-" and the id with "." as "-", the command's keys, and for the
// three track commands that need one a second line.
studio::MenuEntry command_menu_entry(const studio::ViewModel& model, std::string_view command_id);
studio::MenuEntry clip_command_entry(const studio::ViewModel& model, std::string_view label_id,
                                     std::string_view command_id, std::string_view description_id,
                                     std::optional<std::string_view> section_id, bool checked);

// Each gives the menu action anchored at (x, y).
studio::Action marker_menu(const studio::ViewModel& model, ObjectId marker, float x, float y);
studio::Action tempo_change_menu(const studio::ViewModel& model, ObjectId change, float x, float y);
studio::Action add_tempo_menu(const studio::ViewModel& model, units::Rational at, float x, float y);
studio::Action lane_menu(const studio::ViewModel& model, float x, float y);
studio::Action track_menu(const studio::ViewModel& model, ObjectId track, float x, float y);
// For `clips`, the selection as the press left it.
studio::Action clip_menu(const studio::ViewModel& model, const studio::IdSet& clips, float x, float y);

}  // namespace morvalet::arrangement
