/*
 * Draws the arrangement each frame and keeps its place between frames. The draw first lets
 * follow_playhead move scroll_x, so everything drawn after it uses the paged scroll. The grid,
 * rows, lanes and marquee are drawn inside a clip to the track area. The ruler, playhead and
 * headers are drawn after that clip closes, so they sit around or over it. saved_place and
 * restore_place carry the zoom and both scrolls.
 */
#include "views/arrangement/view.hpp"

#include <algorithm>

#include "render/painter.hpp"
#include "views/arrangement/headers.hpp"
#include "views/arrangement/ruler.hpp"
#include "views/arrangement/track_area.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {

void ArrangementView::follow_playhead(const studio::Playback& playback, Rect tracks) {
    // Dropping the remembered position when stopped means the first playing frame only records a
    // position and can never page.
    if (!playback.playing) {
        last_play_position.reset();
        return;
    }
    if (last_play_position) {
        // On a crossing, the page leaves the playhead a tenth of the track width from the left
        // edge: at beat 40, 22 px per beat and 1000 px wide, scroll_x becomes 880 − 100 = 780.
        const float right = tracks.x + tracks.width;
        const float x = x_of_beat(playback.position, tracks, scroll_x, pixels_per_beat);
        const float before = x_of_beat(*last_play_position, tracks, scroll_x, pixels_per_beat);
        // Only a crossing pages: a playhead already past the edge (after a
        // seek) is left alone until it has been on screen again.
        if (x > right && before <= right)
            scroll_x = std::max(static_cast<float>(playback.position * pixels_per_beat) - 0.1f * tracks.width, 0.0f);
    }
    // Recorded on every playing frame, paged or not, so the next frame tests for a crossing since
    // this one.
    last_play_position = playback.position;
}

void ArrangementView::draw(const views::ViewModel& model, render::Painter& painter, Rect rect) {
    const ArrangementLayout layout = ArrangementLayout::of(rect);
    // This runs before anything is drawn, so a page turn already shows in this frame.
    follow_playhead(model.playback, layout.tracks);
    const std::vector<TrackRow> rows = track_rows(*model.project, track_heights);
    painter.fill_rect(rect, model.theme.surface_window, 0);
    {
        // The scope closes before the ruler, playhead and headers, which may draw outside the
        // track area.
        render::ClipScope scope(painter, layout.tracks);
        draw_grid(painter, *this, model, layout, rows);
        draw_rows(painter, *this, model, layout, rows);
        draw_lanes(painter, *this, model, layout, rows);
        draw_marquee(painter, *this, model);
    }
    draw_ruler(painter, *this, model, layout);
    draw_playhead(painter, *this, model, layout);
    draw_headers(painter, *this, model, layout, rows);
}

bool ArrangementView::animating(const views::ViewModel& model, double) { return model.recording_take.has_value(); }

std::optional<views::ViewPlace> ArrangementView::saved_place() {
    return views::ViewPlace{std::nullopt, pixels_per_beat, scroll_x, scroll_y};
}

void ArrangementView::restore_place(const views::ViewPlace& place) {
    // Put back exactly: the next scroll brings a place outside today's
    // limits back within them.
    pixels_per_beat = place.pixels_per_beat;
    scroll_x = place.scroll_x;
    scroll_y = place.scroll_y;
}

}  // namespace morvalet::arrangement
