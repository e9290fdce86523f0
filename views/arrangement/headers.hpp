#pragma once
// The arrangement's corner with the add-track button and the column of
// track headers: colour, name, mute, solo and arm buttons, meters, volume.
#include <string>
#include <vector>

#include "views/arrangement/geometry.hpp"

namespace morvalet::render {
struct Painter;
}
namespace morvalet::studio {
struct ViewModel;
}

namespace morvalet::arrangement {

class ArrangementView;

// "-∞" at −60 dB and below, else one decimal ("-6.0", "3.5").
std::string volume_text(float decibels);

// The share 0…1 of a meter that a linear level fills, on −60 … +6 dB.
float meter_fraction(float level);

void draw_headers(render::Painter& painter, const ArrangementView& view, const studio::ViewModel& model,
                  const ArrangementLayout& layout, const std::vector<TrackRow>& rows);

}  // namespace morvalet::arrangement
