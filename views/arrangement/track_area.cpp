/*
 * Paints the track area under the ruler: grid lines, one row per track with its clips and any
 * recording take, the automation lanes, and the marquee. draw_rows turns each clip's beats into a
 * box through clip_box, skips boxes outside the view and passes the rest to draw_clip. draw_clip
 * draws the box, a strip with the clip's name and detail, and an audio or note preview chosen by
 * the content's kind. Every part maps beats to x through x_of_beat with the view's scroll and
 * zoom; rows get their y from row_top.
 */
#include "views/arrangement/track_area.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "devices/catalogue/description.hpp"
#include "localization/localizer.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "render/measure.hpp"
#include "render/painter.hpp"
#include "views/arrangement/colors.hpp"
#include "views/arrangement/model_words.hpp"
#include "views/arrangement/previews.hpp"
#include "views/arrangement/view.hpp"
#include "views/outline.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {
namespace {

using render::Color;
using render::Painter;
using render::TextStyle;

// The outline used for clips that are not selected and for the recording take.
constexpr Color clip_shadow{0, 0, 0, 0.25f};

bool near_whole(double value) { return std::fabs(value - std::round(value)) <= 1e-9; }

float row_top(const TrackRow& row, Rect tracks, float scroll_y) { return tracks.y + row.top - scroll_y; }

// A name in the strip, 4 px in from the box's left end, clipped to the strip.
void draw_strip_label(Painter& painter, const render::Theme& theme, const ClipBox& box, std::string_view name,
                      std::string_view detail) {
    // Both widths are measured before the clip to the strip is set. An empty detail counts as 0
    // wide and is never drawn.
    const float nw = render::text::measure(painter, name, TextStyle::Ui, theme.text_caption).width;
    const float dw = detail.empty() ? 0 : render::text::measure(painter, detail, TextStyle::Ui, theme.text_caption).width;
    render::ClipScope scope(painter, box.strip_rect());
    // The name keeps 4 px from each end. The detail is right-aligned 4 px from the end and needs
    // room for the name's width, a 12 px gap, its own width and 8 px more: a 40 px name with a 30
    // px detail needs a box at least 90 px wide.
    painter.draw_text(name, {box.cx + 4, box.top, box.cw - 8, box.strip}, TextStyle::Ui, theme.surface_window,
                      theme.text_caption);
    // The detail goes whole or not at all, so it never crowds the name.
    if (dw > 0 && nw + 12 + dw + 8 <= box.cw)
        painter.draw_text(detail, {box.cx + box.cw - 4 - dw, box.top, dw + 1, box.strip}, TextStyle::Ui,
                          with_alpha(theme.surface_window, 0.7f), theme.text_caption);
}

void draw_clip(Painter& painter, const ArrangementView& view, const studio::ViewModel& model,
               const model::ClipRecord& clip, const ClipGeometry& geometry) {
    const render::Theme& theme = model.theme;
    const ClipBox& box = geometry.box;
    const bool selected = model.selection.clips.contains(clip.id);
    // Selected clips get a primary-text outline in place of the shadow.
    views::draw_outline(painter, box.box(), selected ? theme.text_primary : clip_shadow, theme.surface_window,
                        theme.radius_clip);
    // A muted track's factor of 0.45 dims both the 0.18 body tint and the strip.
    painter.fill_rect(box.box(), with_alpha(geometry.track_color, 0.18f * geometry.factor), theme.radius_clip);
    painter.fill_rect(box.strip_rect(), with_alpha(geometry.track_color, geometry.factor), theme.radius_clip);
    draw_strip_label(painter, theme, box, clip.name, clip_detail(model, clip));
    // Bodies of 4 px or less, or NaN, get no preview; content that can't be found draws none
    // either.
    if (!(box.body_height > 4)) return;
    const model::ContentRecord* content = model::find_content(*model.project, clip.content);
    if (!content) return;
    if (const model::AudioReferenceRecord* audio = content->audio())
        draw_audio_preview(painter, view, model, clip, *audio, geometry);
    else if (const model::NoteMap* notes = content->notes())
        draw_note_preview(painter, clip, *notes, geometry);
}

void draw_take(Painter& painter, const ArrangementView& view, const studio::ViewModel& model, const TrackRow& row,
               float top_r, Rect tracks, Color color) {
    const studio::RecordingTake& take = *model.recording_take;
    const double start = rational::to_beats(take.start);
    // d is how far the playhead has moved past the take's start; nothing is drawn until it is
    // positive.
    const double d = model.playback.position - start;
    if (!(d > 0)) return;
    const float x0 = x_of_beat(start, tracks, view.scroll_x, view.pixels_per_beat);
    const float x1 = x_of_beat(start + d, tracks, view.scroll_x, view.pixels_per_beat);
    // The box leaves a 1 px gap before the playhead, sits 2 px below the row's top, is 5 px
    // shorter than the row, and is never less than 1 × 1 px.
    const Rect box{x0, top_r + 2, std::max(x1 - x0 - 1, 1.0f), std::max(row.track_height - 5, 1.0f)};
    if (box.x > tracks.right() || box.right() < tracks.x) return;
    const render::Theme& theme = model.theme;
    views::draw_outline(painter, box, clip_shadow, theme.surface_window, theme.radius_clip);
    painter.fill_rect(box, with_alpha(color, 0.18f), theme.radius_clip);
    const float strip = std::min(box.height, 16.0f);
    painter.fill_rect({box.x, box.y, box.width, strip}, color, theme.radius_clip);
    // A bare ClipBox that carries the take box's x, width, top and strip height, so the take's
    // label goes through the same routine as a clip's.
    ClipBox label;
    label.cx = box.x;
    label.cw = box.width;
    label.top = box.y;
    label.strip = strip;
    draw_strip_label(painter, theme, label, localization::format_message(*model.localizer, "track-recording"), {});
    // The waveform needs more than 4 px below the strip and a positive zoom.
    if (box.height - strip > 4 && view.pixels_per_beat > 0)
        draw_take_waveform(painter, view, model, take, box, strip, color);
}

}  // namespace

std::string tempo_text(double tempo) {
    // Formats with one decimal, then trims trailing zeros and the dot: "120.0" becomes "120" and
    // "97.5" stays as it is. The zero loop stops at the dot, so "100.0" keeps its 100.
    std::string text = fmt::format("{:.1f}", tempo);
    while (!text.empty() && text.back() == '0') text.pop_back();
    while (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string clip_detail(const studio::ViewModel& model, const model::ClipRecord& clip) {
    const model::ContentRecord* content = model::find_content(*model.project, clip.content);
    const model::AudioReferenceRecord* audio = content ? content->audio() : nullptr;
    // Only audio clips have a detail; missing content or note content gives an empty string.
    if (!audio) return {};
    const studio::AudioOverview* o = model.audio_overview(audio->recording);
    std::optional<double> tempo = audio->tempo;
    // The reference's own tempo takes precedence; the overview's tempo is used only when the
    // reference has none.
    if (!tempo && o) tempo = o->tempo;
    std::string detail;
    if (tempo) {
        std::string number = tempo_text(*tempo);
        detail = localization::format_message(*model.localizer, "browser-recording-tempo", {{"tempo", number}});
    }
    // The recording's name, even where the clip carries the same name: the
    // detail says what the clip plays, the strip what the clip is called.
    if (o && o->name) {
        // The spaced middle dot goes in only when a tempo part is already there.
        if (!detail.empty()) detail += " \u00B7 ";
        detail += *o->name;
    }
    return detail;
}

float content_height(const std::vector<TrackRow>& rows, Rect tracks, float scroll_y) {
    if (rows.empty()) return 0;
    const TrackRow& last = rows.back();
    // The last row's bottom, clamped into the track area: rows scrolled wholly above give 0, and
    // rows running below give the full height.
    float bottom = row_top(last, tracks, scroll_y) + last.track_height;
    return std::clamp(bottom, tracks.y, tracks.y + tracks.height) - tracks.y;
}

void draw_grid(Painter& painter, const ArrangementView& view, const studio::ViewModel& model,
               const ArrangementLayout& layout, const std::vector<TrackRow>& rows) {
    const Rect& tracks = layout.tracks;
    const float height = content_height(rows, tracks, view.scroll_y);
    if (!(height > 0)) return;
    const model::TimeSignatureRecord& signature = model.project->time_signature;
    const double step = grid_line_step(signature, view.pixels_per_beat);
    const double bar = bar_beats(signature);
    const Color line = model.theme.border_subtle;
    // Starts at the last grid line before the left edge, clamped at 0 for a negative scroll; each
    // step is then checked against the right edge.
    double i = std::max(std::floor(static_cast<double>(view.scroll_x) / view.pixels_per_beat / step), 0.0);
    for (;; ++i) {
        const double p = i * step;
        const float x = x_of_beat(p, tracks, view.scroll_x, view.pixels_per_beat);
        if (!(x <= tracks.right())) break;
        const double bars = p / bar;
        Color color = with_alpha(line, 0.18f);
        // Lines on a bar get alpha 0.4, lines on every fourth bar get the full colour, and all
        // others get 0.18. With 4-beat bars and a one-beat step, beat 2 is 0.18, beat 4 (bar 1) is
        // 0.4 and beat 16 (bar 4) is full.
        if (near_whole(bars)) color = near_whole(std::round(bars) / 4) ? line : with_alpha(line, 0.4f);
        // Grid lines stop at the bottom of the last row, not at the bottom of the track area.
        painter.fill_rect({x, tracks.y, 1, height}, color, 0);
    }
}

void draw_rows(Painter& painter, const ArrangementView& view, const studio::ViewModel& model,
               const ArrangementLayout& layout, const std::vector<TrackRow>& rows) {
    const model::ProjectRecord& song = *model.project;
    const render::Theme& theme = model.theme;
    const Rect& tracks = layout.tracks;
    for (const TrackRow& row : rows) {
        const float top_r = row_top(row, tracks, view.scroll_y);
        if (top_r > tracks.bottom() || top_r + row.track_height < tracks.y) continue;
        if (model.selection.tracks.contains(row.track))
            painter.fill_rect({tracks.x, top_r, tracks.width, row.track_height},
                              with_alpha(theme.surface_panel, 0.4f), 0);
        const model::TrackRecord* track = model::find_track(song, row.track);
        if (!track) continue;
        const Color color = track_color(theme, track->color);
        const float factor = track->mixer.muted ? 0.45f : 1.0f;
        for (const model::ClipRecord* clip : model::clips_on_track(song, row.track)) {
            ClipGeometry geometry{clip_box(rational::to_beats(clip->start), rational::to_beats(clip->end), top_r,
                                           row.track_height, tracks, view.scroll_x, view.pixels_per_beat),
                                  factor, color};
            // Clips wholly left or right of the track area are skipped before any drawing.
            if (geometry.box.cx > tracks.right() || geometry.box.cx + geometry.box.cw < tracks.x) continue;
            draw_clip(painter, view, model, *clip, geometry);
        }
        // The in-progress take is drawn after the row's clips, and only on its own track's row.
        if (model.recording_take && model.recording_take->track == row.track)
            draw_take(painter, view, model, row, top_r, tracks, color);
        // Each row ends in a 1 px separator on its last pixel row.
        painter.fill_rect({tracks.x, top_r + row.track_height - 1, tracks.width, 1}, theme.border_subtle, 0);
    }
}

void draw_lanes(Painter& painter, const ArrangementView& view, const studio::ViewModel& model,
                const ArrangementLayout& layout, const std::vector<TrackRow>& rows) {
    const model::ProjectRecord& song = *model.project;
    const render::Theme& theme = model.theme;
    const Rect& tracks = layout.tracks;
    for (const LaneRect& lane : visible_lanes(song, layout, rows, view.scroll_y)) {
        const auto description = model::curve_description(song, lane.target);
        if (!description) continue;
        const Rect& r = lane.rect;
        painter.fill_rect(r, with_alpha(theme.surface_panel, 0.55f), 0);
        painter.fill_rect({r.x, r.y, r.width, 1}, theme.border_subtle, 0);
        // Values map through the lane's fraction into the lane, keeping 6 px free at top and
        // bottom: fraction 0 sits at the lane's bottom − 6, and fraction 1 at its top + 6.
        auto y_of = [&](double value) {
            return r.y + r.height - 6 - static_cast<float>(lane_fraction_of(*description, value)) * (r.height - 12);
        };
        const std::vector<model::PointRecord> points = model::curve_points(song, lane.target);
        // One pixel column at a time, each joined to the last drawn one, so
        // the curve stays unbroken however steep.
        std::optional<float> previous;
        for (float x = r.x; x < r.right(); ++x) {
            // Each column's beat, clamped at 0, is rounded to a 1/960-beat step before the curve
            // is read. The loop stops once that count is not finite or exceeds 1e15, before it is
            // cast to int64.
            const double b = std::max((static_cast<double>(x) - tracks.x + view.scroll_x) / view.pixels_per_beat, 0.0);
            const double k = std::round(b * 960);
            if (!std::isfinite(k) || k > 1e15) break;
            std::optional<double> value =
                automation::value_at(points, rational::exact(static_cast<std::int64_t>(k), 960));
            if (!value) continue;
            const float y = y_of(*value);
            const float y0 = previous.value_or(y);
            // Draws a 1.5 px-thick segment from the previous y to this one: y 10 after 14 gives a
            // rect from 9.25 that is 5.5 px high. The first column drawn is a 1.5 px dot.
            painter.fill_rect({x, std::min(y, y0) - 0.75f, 1, std::fabs(y - y0) + 1.5f}, theme.accent, 0);
            previous = y;
        }
        for (const model::PointRecord& point : points) {
            const float cx = x_of_beat(rational::to_beats(point.at), tracks, view.scroll_x, view.pixels_per_beat);
            const float cy = y_of(point.value);
            const bool dragged = view.point_drag && view.point_drag->point == point.id;
            // Points are 6 px squares, 8 px while being dragged: a surface-coloured square with an
            // accent square set 1 px in on top of it.
            const float s = dragged ? 8.0f : 6.0f;
            painter.fill_rect({cx - s / 2, cy - s / 2, s, s}, theme.surface_window, 2);
            painter.fill_rect({cx - s / 2 + 1, cy - s / 2 + 1, s - 2, s - 2}, theme.accent, 1);
        }
        painter.draw_text(lane_label(model, lane.target, *description),
                          {r.x + 6, r.y + 2, 160, 14}, TextStyle::Ui, theme.text_tertiary, theme.text_caption);
    }
}

void draw_marquee(Painter& painter, const ArrangementView& view, const studio::ViewModel& model) {
    if (!view.drag) return;
    // Only a marquee drag is drawn here; other kinds of drag draw nothing.
    const auto* marquee = std::get_if<MarqueeDrag>(&*view.drag);
    if (!marquee) return;
    const render::Theme& theme = model.theme;
    // The drag can run in any direction; min and abs give the same rectangle from either corner.
    const float ox = std::min(marquee->start.x, marquee->current.x);
    const float oy = std::min(marquee->start.y, marquee->current.y);
    const float w = std::fabs(marquee->start.x - marquee->current.x);
    const float h = std::fabs(marquee->start.y - marquee->current.y);
    painter.fill_rect({ox, oy, w, h}, with_alpha(theme.text_primary, 0.05f), 0);
    const Color edge = with_alpha(theme.text_secondary, 0.6f);
    // The four 1 px edges lie inside the rectangle's bounds.
    painter.fill_rect({ox, oy, w, 1}, edge, 0);
    painter.fill_rect({ox, oy + h - 1, w, 1}, edge, 0);
    painter.fill_rect({ox, oy, 1, h}, edge, 0);
    painter.fill_rect({ox + w - 1, oy, 1, h}, edge, 0);
}

}  // namespace morvalet::arrangement
