#pragma once
// Where the person is: the clip open in the note editor and the selected
// tracks, clips and notes, with the note editor's grid and strength. Views
// read it from the view model and push a whole new one to change it.
#include <cstdint>
#include <optional>
#include <set>

#include "model/object_id.hpp"

namespace morvalet::studio {

using IdSet = std::set<model::ObjectId>;

struct InterfacePlace {
    std::optional<model::ObjectId> editor_clip;  // the clip open in the note editor
    IdSet tracks;
    IdSet clips;
    IdSet notes;  // of every clip together
    // Grid kinds 0 to 6: "Bar", "Beat", "1/8", "1/16", "1/32", "1/8T", "Off".
    std::uint8_t grid = 3;
    std::uint8_t strength = 100;  // percent, for quantize and humanize

    friend bool operator==(const InterfacePlace&, const InterfacePlace&) = default;
};

// The views' name for the place they read and push.
using Selection = InterfacePlace;

}  // namespace morvalet::studio
