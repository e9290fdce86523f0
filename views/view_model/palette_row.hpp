#pragma once
// One line the command palette can find and run: a command of the table, or
// a plug-in knob of the knob finder that shows or hides it on the face.
#include <optional>
#include <string>

#include "views/view_model/action.hpp"

namespace morvalet::studio {

struct PaletteRow {
    std::string label;  // in the person's language
    std::string group;  // the command's group, or "Shown" / "Not shown" for a knob
    // What choosing the row does; none runs the command `command_id`.
    std::optional<Action> action;
    std::string command_id;  // "transport.toggle"; "device.knob" for a knob
    bool shown = false;      // a knob row: the knob is on the face now
};

}  // namespace morvalet::studio
