#pragma once
// The small menu a secondary press on an editable value opens: when its
// object last changed, the earlier values of that one field (each can be
// restored) and an entry that undoes this computer's last edit of the object.
#include <string_view>

#include "commands/field.hpp"
#include "model/object_id.hpp"
#include "render/geometry.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::history {

// Reads only; the caller pushes the menu. `undo_message` names the undo
// entry for the kind of object ("history-undo-one-track").
studio::PopupMenu earlier_values_popup(const studio::ViewModel& model, const command::Field& field,
                                       model::ObjectId object, std::string_view undo_message, render::Rect anchor);

}  // namespace morvalet::history
