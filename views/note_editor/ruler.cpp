/*
 * Paints the bar ruler strip. It fills the panel background, then draws a tick and a 1-based bar
 * number for each labelled bar, provided the bar length and zoom are usable. The labelled bars are
 * the multiples of bar_label_every's stride, walking from the first bar at or left of the scrolled
 * edge until a bar falls past the right edge. A playhead line follows, and the bottom border is
 * drawn last, over ticks and playhead.
 */
#include "views/note_editor/ruler.hpp"

#include <algorithm>
#include <cmath>

#include "model/records.hpp"
#include "render/painter.hpp"
#include "views/note_editor/layout.hpp"
#include "views/number_label.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::note_editor {

std::int64_t bar_label_every(double bar_beats, float pixels_per_beat) {
    std::int64_t every = 1;
    // 62 doublings bound a zoom or bar that never reaches 32 px.
    for (int i = 0; i < 62 && !(static_cast<double>(every) * bar_beats * pixels_per_beat >= 32); ++i) every *= 2;
    return every;
}

void draw_ruler(const studio::ViewModel& model, render::Painter& painter, render::Rect ruler, float pixels_per_beat,
                float scroll_x) {
    const render::Theme& theme = model.theme;
    painter.fill_rect(ruler, theme.surface_panel, 0);
    const model::TimeSignatureRecord& signature = model.project->time_signature;
    const double bar = rational::to_beats(rational::note_values_length(signature.beat_unit, signature.beats_per_bar));
    // A bar of zero or less, or a zero or non-finite zoom, would make the division below or the
    // tick walk meaningless, so only the ticks are skipped; the playhead and bottom line still
    // draw.
    if (bar > 0 && pixels_per_beat > 0 && std::isfinite(pixels_per_beat)) {
        render::ClipScope scope(painter, ruler);
        const std::int64_t every = bar_label_every(bar, pixels_per_beat);
        // Example: scroll 216 at 48 px per beat with 3-beat bars gives 1.5, so the walk starts at
        // bar 1, which lies partly left of the ruler, and bar 2 lands 72 px in.
        const double first = std::floor(std::max(0.0, static_cast<double>(scroll_x) / pixels_per_beat / bar));
        // Keeps the start small enough to convert to an integer bar index and step through.
        if (first < 1e15) {
            for (auto k = static_cast<std::int64_t>(first);; ++k) {
                const float x = x_of_beat(static_cast<double>(k) * bar, ruler.x, pixels_per_beat, scroll_x);
                // The negated test also ends the walk when x is NaN.
                if (!(x <= ruler.right())) break;
                // Labels align to multiples of the stride from bar 0, so with every = 8 the
                // numbers read 1, 9, 17.
                if (k % every != 0) continue;
                painter.fill_rect({x, ruler.y, 1, ruler.height}, theme.border_panel, 0);
                views::draw_number_label(painter, theme, k + 1, {x + 5, ruler.y, 40, ruler.height - 2},
                                         ruler.right());
            }
        }
    }
    // When stopped at the start there is no playhead, so the first bar tick stays visible.
    if (model.playback.playing || model.playback.position > 0) {
        const float x = x_of_beat(model.playback.position, ruler.x, pixels_per_beat, scroll_x);
        if (ruler.x <= x && x <= ruler.right()) painter.fill_rect({x, ruler.y, 1, ruler.height}, theme.accent, 0);
    }
    painter.fill_rect({ruler.x, ruler.bottom() - 1, ruler.width, 1}, theme.border_subtle, 0);
}

}  // namespace morvalet::note_editor
