#pragma once
// What the arrangement's pointer input shares: the snap step, snapped
// positions, ordered ranges and the marquee's selection.
#include <optional>
#include <utility>
#include <vector>

#include "views/arrangement/geometry.hpp"
#include "views/interface/view.hpp"

namespace morvalet::arrangement {

class ArrangementView;

// The grid line spacing on the 1/960-beat grid; none when it does not fit.
std::optional<units::Rational> snap_step(const model::TimeSignatureRecord& signature, float pixels_per_beat);

// The position under x: on the snap step when snapping and a step exists,
// else on 1/960 beats.
std::optional<units::Rational> snapped_beat(const ArrangementView& view, const model::ProjectRecord& song, Rect tracks,
                                            float x, bool snapping);

// (start, end) only when both exist, start ≥ 0 and start < end.
std::optional<std::pair<units::Rational, units::Rational>> ordered_range(std::optional<units::Rational> start,
                                                                         std::optional<units::Rational> end);

// Selects the clips the view's marquee overlaps, with its base clips, when
// that changes the selection.
void update_marquee(const ArrangementView& view, const views::ViewModel& model, const ArrangementLayout& layout,
                    const std::vector<TrackRow>& rows, views::Actions& actions);

}  // namespace morvalet::arrangement
