#pragma once
// The bar ruler above the piano roll and the pads.
#include <cstdint>

#include "render/geometry.hpp"

namespace morvalet::render {
struct Painter;
}
namespace morvalet::studio {
struct ViewModel;
}

namespace morvalet::note_editor {

// Every how many bars a number is written: the smallest power of two whose
// bars span at least 32 px.
std::int64_t bar_label_every(double bar_beats, float pixels_per_beat);

// Bar ticks and numbers across the visible bars, the playhead and the line
// along the bottom.
void draw_ruler(const studio::ViewModel& model, render::Painter& painter, render::Rect ruler, float pixels_per_beat,
                float scroll_x);

}  // namespace morvalet::note_editor
