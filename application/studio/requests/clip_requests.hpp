#pragma once
// The clip requests behind the clip commands: following the tempo, the
// recording's tempo, transposing, level, reversing, fades, splitting,
// consolidating, duplicating and looping the selected clips. They are
// members of the studio; this header holds what they share.
#include <cstdint>
#include <vector>

#include "model/object_id.hpp"
#include "views/view_model/selection.hpp"

namespace morvalet::studio {

class Studio;

// Which end of a clip a fade request shapes.
enum class FadeEnd : std::uint8_t { in, out };

// The selected clips, in identity order, that name a clip of the current
// song showing a recording; clips of notes and stale ids are left out.
std::vector<model::ObjectId> selected_clips(const Studio& studio, const Selection& selection);

}  // namespace morvalet::studio
