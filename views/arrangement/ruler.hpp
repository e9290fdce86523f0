#pragma once
// The arrangement's ruler (bar numbers, markers, tempo changes, the loop
// bar) and the playhead over it and the track area.
#include <string>
#include <vector>

#include "model/records.hpp"
#include "views/arrangement/geometry.hpp"

namespace morvalet::render {
struct Painter;
}
namespace morvalet::studio {
struct ViewModel;
}

namespace morvalet::arrangement {

class ArrangementView;

struct MarkerTag {
    const model::Marker* marker = nullptr;
    Rect tag;
};

struct TempoTag {
    model::TempoChange change;
    Rect tag;
};

// A tag per marker (tempo change) in position order, in the ruler's lower
// half; the input uses the same rectangles.
std::vector<MarkerTag> marker_tags(const model::ProjectRecord& song, Rect ruler, float pixels_per_beat,
                                   float scroll_x);
std::vector<TempoTag> tempo_tags(const model::ProjectRecord& song, Rect ruler, float pixels_per_beat, float scroll_x);

// A tempo change as its tag writes it: a whole number in its shortest form,
// anything else with two decimals ("120", "97.50").
std::string tempo_change_text(double tempo);

void draw_ruler(render::Painter& painter, const ArrangementView& view, const studio::ViewModel& model,
                const ArrangementLayout& layout);
void draw_playhead(render::Painter& painter, const ArrangementView& view, const studio::ViewModel& model,
                   const ArrangementLayout& layout);

}  // namespace morvalet::arrangement
