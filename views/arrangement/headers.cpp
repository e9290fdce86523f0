/*
 * Draws the arrangement's track header column and the corner above it with its add-track button.
 * For each row it draws a selection tint, a colour strip, and either the name or the rename field.
 * Rows at least 44 px tall also get mute, solo and arm toggles, two level meters and a volume
 * readout. Hover comes from the view's hover_point, tested against each box by hovered. The volume
 * shown follows an active VolumeDrag on that track instead of the stored mixer value. Rows are
 * placed at their top minus scroll_y, and all row drawing is clipped to the header rect.
 */
#include "views/arrangement/headers.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "localization/localizer.hpp"
#include "model/project.hpp"
#include "render/icons.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "views/arrangement/colors.hpp"
#include "views/arrangement/view.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {
namespace {

using render::Color;
using render::Painter;

// The test is half-open: the left and top edges count as inside, the right and bottom do not. It
// is false when there is no hover point.
bool hovered(const ArrangementView& view, Rect box) {
    return view.hover_point && box.x <= view.hover_point->x && view.hover_point->x < box.right() &&
           box.y <= view.hover_point->y && view.hover_point->y < box.bottom();
}

// Insets 3 px on every side, so an 18 px toggle box holds a 12 px icon.
Rect icon_rect(Rect box) { return {box.x + 3, box.y + 3, box.width - 6, box.height - 6}; }

// When on, the box is filled with on_color and the icon is drawn in the window colour. When
// hovered, the icon is drawn in the track colour over a hover fill. Otherwise the icon is drawn in
// the tertiary text colour.
void draw_toggle(Painter& painter, const render::Theme& theme, const ArrangementView& view, Rect box, bool on,
                 Color on_color, Color track, const render::Icon& icon) {
    if (on) {
        painter.fill_rect(box, on_color, theme.radius_control);
        painter.draw_icon(icon, icon_rect(box), theme.surface_window);
    } else if (hovered(view, box)) {
        painter.fill_rect(box, theme.surface_hover, theme.radius_control);
        painter.draw_icon(icon, icon_rect(box), track);
    } else {
        painter.draw_icon(icon, icon_rect(box), theme.text_tertiary);
    }
}

void draw_arm(Painter& painter, const studio::ViewModel& model, const ArrangementView& view, Rect box,
              model::ObjectId track) {
    const render::Theme& theme = model.theme;
    // The armed track's button is filled in the recording colour with a 9 px dot, which replaces
    // the circle icon.
    if (model.playback.armed_track == track) {
        painter.fill_rect(box, theme.recording, theme.radius_control);
        float dot = 1;
        if (model.playback.recording && model.settings.animations != studio::Animations::Off)
            dot = static_cast<float>(std::cos(std::numbers::pi * model.clock) * 0.25 + 0.75);
        painter.fill_rect({box.x + 4.5f, box.y + 4.5f, 9, 9}, with_alpha(theme.surface_window, dot), 10);
        return;
    }
    const Rect icon{box.x + 4, box.y + 4, 10, 10};
    if (hovered(view, box)) {
        painter.fill_rect(box, theme.surface_hover, theme.radius_control);
        painter.draw_icon(render::icons::circle, icon, theme.recording);
    } else {
        painter.draw_icon(render::icons::circle, icon, theme.text_tertiary);
    }
}

void draw_meter(Painter& painter, const render::Theme& theme, float x, float y, float width, float level, Color color) {
    painter.fill_rect({x, y, width, 3}, theme.surface_window, 1.5f);
    const float fill = meter_fraction(level) * width;
    // A fill under half a pixel is skipped, so silence shows only the track of the meter.
    if (fill > 0.5f) painter.fill_rect({x, y, fill, 3}, color, 1.5f);
    // Marks 0 dB: the scale spans 66 dB starting at -60, so 0 dB falls at 60/66 of the width.
    painter.fill_rect({x + width * 60 / 66, y, 1, 3}, with_alpha(theme.border_strong, 0.6f), 0);
}

void draw_corner(Painter& painter, const ArrangementView& view, const studio::ViewModel& model,
                 const ArrangementLayout& layout) {
    const render::Theme& theme = model.theme;
    const Rect& k = layout.corner;
    painter.fill_rect(k, theme.surface_panel, 0);
    // Borders along the corner's bottom and right, on the edges of the track area.
    painter.fill_rect({k.x, layout.tracks.y - 1, k.width, 1}, theme.border_panel, 0);
    painter.fill_rect({layout.tracks.x - 1, k.y, 1, k.height}, theme.border_panel, 0);
    painter.draw_text(localization::format_message(*model.localizer, "arrangement-tracks"),
                      {k.x + 8, k.y, k.width - 48, k.height}, render::TextStyle::Ui, theme.text_tertiary,
                      theme.text_caption);
    // The 26×24 button sits 5 px left of the track area, with a 14 px plus icon inset inside it.
    const Rect button{layout.tracks.x - 31, k.y + 6, 26, 24};
    Color icon = theme.text_secondary;
    if (hovered(view, button)) {
        painter.fill_rect(button, theme.surface_hover, theme.radius_control);
        icon = theme.accent;
    }
    painter.draw_icon(render::icons::plus, {button.x + 6, button.y + 5, 14, 14}, icon);
}

}  // namespace

std::string volume_text(float decibels) {
    // The negated comparison sends NaN, as well as -60 and below, to minus infinity. For example,
    // -6.02 gives "-6.0".
    if (!(decibels > -60)) return "-\u221E";
    return fmt::format("{:.1f}", decibels);
}

float meter_fraction(float level) {
    // Zero, negative, subnormal, infinite and NaN levels all read as -60 dB. For example, 0.5
    // gives -6.02 dB, which maps to 53.98/66 ≈ 0.82, and 1.0 lands on the 0 dB tick.
    float d = std::isnormal(level) && level > 0 ? 20 * std::log10(level) : -60.0f;
    d = std::clamp(d, -60.0f, 6.0f);
    return (d + 60) / 66;
}

void draw_headers(Painter& painter, const ArrangementView& view, const studio::ViewModel& model,
                  const ArrangementLayout& layout, const std::vector<TrackRow>& rows) {
    draw_corner(painter, view, model, layout);
    const model::ProjectRecord& song = *model.project;
    const render::Theme& theme = model.theme;
    const Rect& h = layout.headers;
    const Rect& tracks = layout.tracks;
    painter.fill_rect(h, theme.surface_panel, 0);
    {
        // Keeps rows that are scrolled partly out of view from drawing over the corner.
        render::ClipScope scope(painter, h);
        for (const TrackRow& row : rows) {
            const float top_r = tracks.y + row.top - view.scroll_y;
            // Skips rows lying wholly above or below the track area; rows that straddle an edge
            // are still drawn.
            if (top_r > tracks.bottom() || top_r + row.total_height < tracks.y) continue;
            const model::TrackRecord* track = model::find_track(song, row.track);
            if (model.selection.tracks.contains(row.track))
                painter.fill_rect({h.x, top_r, h.width, row.total_height}, theme.surface_active, 0);
            // A row whose track is not found gets only its selection tint and bottom border.
            if (track) {
                const Color color = track_color(theme, track->color);
                // Content starts 14 px in, plus 12 px for each level of depth.
                const float bx = h.x + 14 + 12 * static_cast<float>(row.depth);
                // The name runs up to 7 px short of the track area and is clamped at zero width.
                const float name_width = std::max(tracks.x - bx - 7, 0.0f);
                painter.fill_rect({h.x + 6, top_r + 6, 2, 12}, color, 1);
                if (view.rename_track == row.track && view.rename_field)
                    widgets::text_field::draw_framed(*view.rename_field, painter, theme,
                                                     {bx - 1, top_r + 3, name_width + 2, 20}, render::TextStyle::Ui);
                else
                    painter.draw_text(track->name, {bx, top_r + 4, name_width, 18}, render::TextStyle::Ui,
                                      track->mixer.muted ? theme.text_secondary : theme.text_primary, theme.text_body);
                // The second line sits 26 px down, so controls are drawn only when the row is tall
                // enough to hold it.
                if (row.total_height >= 44) {
                    const float line = top_r + 26;
                    draw_toggle(painter, theme, view, {bx, line, 18, 18}, track->mixer.muted, theme.text_secondary,
                                color, render::icons::volume_mute);
                    draw_toggle(painter, theme, view, {bx + 20, line, 18, 18}, track->mixer.soloed, color, color,
                                render::icons::headphones);
                    draw_arm(painter, model, view, {bx + 40, line, 18, 18}, row.track);
                    // The meters span from past the arm button to 45 px before the track area,
                    // leaving room for the volume text. They are drawn only when wider than 8 px.
                    const float mw = std::max(tracks.x - 45 - (bx + 64), 0.0f);
                    if (mw > 8) {
                        auto levels = model.track_levels.find(row.track);
                        const std::pair<float, float> level =
                            levels == model.track_levels.end() ? std::pair{0.0f, 0.0f} : levels->second;
                        draw_meter(painter, theme, bx + 64, top_r + 32, mw, level.first, color);
                        draw_meter(painter, theme, bx + 64, top_r + 36, mw, level.second, color);
                    }
                    float volume = track->mixer.volume;
                    // While this track's volume is being dragged, the readout shows the drag's
                    // value instead of the stored mixer volume.
                    if (view.drag)
                        if (const auto* dragged = std::get_if<VolumeDrag>(&*view.drag);
                            dragged && dragged->track == row.track)
                            volume = static_cast<float>(dragged->control.value);
                    const std::string text = volume_text(volume);
                    const float tw =
                        render::text::measure(painter, text, render::TextStyle::Mono, theme.text_caption).width;
                    // The hover box is a fixed 36 px region regardless of how wide the text is.
                    const bool over = hovered(view, {tracks.x - 43, line, 36, 18});
                    // The text is right-aligned 8 px before the track area.
                    painter.draw_text(text, {tracks.x - 8 - tw, line, tw + 8, 18}, render::TextStyle::Mono,
                                      over ? theme.text_primary : theme.text_secondary, theme.text_caption);
                }
            }
            // A 1 px separator along each row's bottom edge.
            painter.fill_rect({h.x, top_r + row.total_height - 1, h.width, 1}, theme.border_subtle, 0);
        }
    }
    // Drawn after the rows and outside the clip, so it sits over selection tints at the header's
    // right edge.
    painter.fill_rect({tracks.x - 1, tracks.y, 1, tracks.height}, theme.border_panel, 0);
}

}  // namespace morvalet::arrangement
