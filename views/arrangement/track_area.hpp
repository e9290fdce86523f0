#pragma once
// The track area of the arrangement's frame: grid lines, track rows with
// their clips and the take being recorded, automation lanes and the marquee.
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

// A recorded tempo as clip labels write it: one decimal, then trailing
// zeros and a trailing point dropped ("120", "97.5").
std::string tempo_text(double tempo);

// The clip label's detail for an audio clip: its tempo and its recording's
// name joined by " · "; empty for a note clip or when neither is known.
std::string clip_detail(const studio::ViewModel& model, const model::ClipRecord& clip);

// The height of the rows down to the last track's own area within the
// track area (its lanes not counted); 0 without rows.
float content_height(const std::vector<TrackRow>& rows, Rect tracks, float scroll_y);

void draw_grid(render::Painter& painter, const ArrangementView& view, const studio::ViewModel& model,
               const ArrangementLayout& layout, const std::vector<TrackRow>& rows);
void draw_rows(render::Painter& painter, const ArrangementView& view, const studio::ViewModel& model,
               const ArrangementLayout& layout, const std::vector<TrackRow>& rows);
void draw_lanes(render::Painter& painter, const ArrangementView& view, const studio::ViewModel& model,
                const ArrangementLayout& layout, const std::vector<TrackRow>& rows);
void draw_marquee(render::Painter& painter, const ArrangementView& view, const studio::ViewModel& model);

}  // namespace morvalet::arrangement
