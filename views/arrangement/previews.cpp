/*
 * Paints the inside of arrangement clips. An audio clip shows a waveform, shaded fades, a gain
 * line and fade handles; a note clip shows a pitch-scaled miniature of its notes; a take being
 * recorded shows its waveform. Each waveform column is mapped to a span of seconds, either through
 * the song's tempo map or at a fixed tempo. `column_peaks` turns that span into a run of peak
 * indices, and `reduce_column` folds the run into one bar. Only columns inside the painter's
 * current clip rectangle are visited, so the cost follows the visible width instead of the clip's
 * length.
 */
#include "views/arrangement/previews.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "render/painter.hpp"
#include "views/arrangement/colors.hpp"
#include "views/arrangement/view.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {
namespace {

using render::Color;
using render::Painter;

// The visible columns of a waveform whose column 0 is at `left`, each
// reduced over the peaks that `span_of(c)` (seconds of the recording)
// covers, one 1 px bar per column.
template <class SpanOf>
void draw_columns(Painter& painter, Rect body, float left, float width, std::span<const Peak> peaks, double rate,
                  Color color, SpanOf span_of) {
    // Drawing is limited to the body for the scope's lifetime. The checks after it use the
    // narrowed clip.
    render::ClipScope scope(painter, body);
    if (!painter.clip.usable() || peaks.empty()) return;
    // The painter's clip is in device pixels, and dividing by `scale` brings it into the layout's
    // units.
    const double visible_left = painter.clip.x / painter.scale;
    const double visible_width = painter.clip.width / painter.scale;
    // The column range covers only the visible part of the waveform. For example, with left 0,
    // width 2000 and 100 px in view, the range is columns 0 to 99.
    const double first = std::floor(std::max(visible_left - left, 0.0));
    const double end = std::ceil(std::min(visible_left + visible_width, static_cast<double>(left) + width) - left);
    const float centre = body.y + body.height / 2;
    // The amplitude uses 92% of the half-height, so full-scale peaks stop just short of the body's
    // edges.
    const float amp = body.height / 2 * 0.92f;
    for (double c = first; c < end; ++c) {
        auto [ta, tb] = span_of(c);
        auto run = column_peaks(ta, tb, peaks.size(), rate);
        // No run means this column and every later one lie past the peaks, so the loop stops.
        if (!run) break;
        auto [lo, hi] = reduce_column(peaks, run->first, run->second);
        // Peaks beyond ±1 are clamped so a bar cannot leave the body.
        lo = std::max(lo, -1.0f);
        hi = std::min(hi, 1.0f);
        const float top = centre - hi * amp;
        const float bottom = centre - lo * amp;
        // The height is at least 1 px so silent columns still leave a mark on the centre line.
        painter.fill_rect({left + static_cast<float>(c), top, 1, std::max(bottom - top, 1.0f)}, color, 0);
    }
}

// Shading that closes in from the body's top and bottom edges: nearly the
// whole body at the clip's end, nothing where the fade is done. `x_of(c)`
// places column c.
template <class XOf>
void shade_fade(Painter& painter, Rect body, float fade_width, Color color, XOf x_of) {
    // Written as a negation so a NaN width also returns.
    if (!(fade_width >= 1)) return;
    render::ClipScope scope(painter, body);
    for (float c = 0; c < fade_width; ++c) {
        // The height falls along a quarter sine from the edge. With `fade_width` 2, column 0 gets
        // (1 − sin π/8) ≈ 0.62 of the half-height and column 1 about 0.08.
        float h = (1 - std::sin((c + 0.5f) * (std::numbers::pi_v<float> / 2) / fade_width)) * body.height * 0.5f;
        float x = x_of(c);
        painter.fill_rect({x, body.y, 1, h}, color, 0);
        painter.fill_rect({x, body.bottom() - h, 1, h}, color, 0);
    }
}

// The song's tempo at the clip's start: the last segment starting at or
// before it, else the first.
double tempo_in_force(const model::TempoMap& map, units::Rational at) {
    // A map without segments falls back to its single `tempo`.
    if (map.segments.empty()) return map.tempo;
    double tempo = map.segments.front().tempo;
    for (const model::TempoSegment& segment : map.segments)
        if (segment.at <= at) tempo = segment.tempo;
    return tempo;
}

}  // namespace

// Summary: eight accumulators gather per-lane extremes. The tail of fewer than eight peaks goes
// into lane 0, and the lanes are then merged. Because every lane starts at 0, an empty range (i0
// == i1) gives {0, 0}.
Peak reduce_column(std::span<const Peak> peaks, std::size_t i0, std::size_t i1) {
    // Eight lanes kept apart so the compiler turns the main loop into
    // vector min and max over four pairs per register.
    float lo[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    float hi[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const Peak* p = peaks.data();
    std::size_t i = i0;
    for (; i + 8 <= i1; i += 8)
        for (std::size_t k = 0; k < 8; ++k) {
            lo[k] = std::min(lo[k], p[i + k].low);
            hi[k] = std::max(hi[k], p[i + k].high);
        }
    // The leftover peaks, fewer than eight, go into lane 0.
    for (; i < i1; ++i) {
        lo[0] = std::min(lo[0], p[i].low);
        hi[0] = std::max(hi[0], p[i].high);
    }
    // The eight lanes are merged into one pair.
    float low = lo[0], high = hi[0];
    for (std::size_t k = 1; k < 8; ++k) {
        low = std::min(low, lo[k]);
        high = std::max(high, hi[k]);
    }
    return {low, high};
}

// Worked example: at rate 100, a span of 1.234 to 1.25 s gives first 123 and last 125, so the run
// is [123, 125). A span shorter than one peak still gets one peak, i1 = i0 + 1, and the end never
// passes `count`.
std::optional<std::pair<std::size_t, std::size_t>> column_peaks(double ta, double tb, std::size_t count,
                                                                double rate) {
    if (!std::isfinite(ta) || ta < 0 || !std::isfinite(tb)) return std::nullopt;
    const double first = std::floor(ta * rate);
    // Also returns when the first index is at or past the end, which covers an empty peak list.
    if (!(first < static_cast<double>(count))) return std::nullopt;
    const auto i0 = static_cast<std::size_t>(first);
    const double last = std::floor(tb * rate);
    std::size_t i1 = i0 + 1;
    // The end moves past i0 + 1 only when the span reaches further, and it is capped at `count`
    // before the cast.
    if (last > static_cast<double>(i1)) i1 = last >= static_cast<double>(count) ? count : static_cast<std::size_t>(last);
    return std::pair{i0, std::min(i1, count)};
}

void draw_audio_preview(Painter& painter, const ArrangementView& view, const studio::ViewModel& model,
                        const model::ClipRecord& clip, const model::AudioReferenceRecord& audio,
                        const ClipGeometry& geometry) {
    const model::ProjectRecord& song = *model.project;
    const render::Theme& theme = model.theme;
    const ClipBox& box = geometry.box;
    const Rect body = box.body();
    const float ppb = view.pixels_per_beat;

    // Without an overview only the waveform is skipped. The fades, gain line and handles below are
    // drawn regardless.
    if (const studio::AudioOverview* overview = model.audio_overview(audio.recording)) {
        const studio::AudioOverview& o = *overview;
        // The clip follows a fixed tempo only when it is not `as_recorded` and has a tempo of its
        // own. Otherwise seconds come from the song's tempo map.
        const bool following = audio.following != model::AudioFollowing::as_recorded && audio.tempo.has_value();
        // Beats per second: 120 BPM gives 2.
        const double bps = (following ? *audio.tempo : tempo_in_force(song.tempo_map, clip.start)) / 60;
        if (ppb > 0 && o.sample_rate > 0) {
            // The recording time at the clip's left edge. For example, an offset of 48,000 samples
            // at 48 kHz plus a content offset of 2 beats at 2 beats/s gives 1 + 1 = 2 s.
            const double s0 = static_cast<double>(audio.offset) / o.sample_rate + rational::to_beats(clip.content_offset) / bps;
            const double start = rational::to_beats(clip.start);
            const double start_seconds = tempo_map::seconds_at_beat(song.tempo_map, start).seconds;
            // The recording's length in seconds as the peaks cover it, with the rate floored to
            // avoid dividing by zero. It is used only to mirror reversed clips.
            const double length_seconds =
                static_cast<double>(o.peaks.size()) / std::max(o.peaks_per_second, 1e-9);
            // Column c covers beats [c, c + 1) / ppb after the clip's start. A following clip maps
            // them linearly. Otherwise the tempo-map time is taken relative to the clip's start
            // time.
            auto span_of = [&](double c) {
                const double b0 = c / ppb, b1 = (c + 1) / ppb;
                double ta, tb;
                if (following) {
                    ta = b0 / bps + s0;
                    tb = b1 / bps + s0;
                } else {
                    ta = tempo_map::seconds_at_beat(song.tempo_map, start + b0).seconds - start_seconds + s0;
                    tb = tempo_map::seconds_at_beat(song.tempo_map, start + b1).seconds - start_seconds + s0;
                }
                // A reversed clip mirrors the span around the recording's end, and the bounds are
                // swapped to keep ta ≤ tb.
                if (audio.reversed) return std::pair{length_seconds - tb, length_seconds - ta};
                return std::pair{ta, tb};
            };
            draw_columns(painter, body, box.cx, box.cw, o.peaks, o.peaks_per_second,
                         with_alpha(geometry.track_color, 0.85f * geometry.factor), span_of);
        }
    }

    const Color shade = with_alpha(theme.surface_window, 0.55f);
    const double length = rational::to_beats(clip.length);
    // Each fade's width in pixels is capped by the clip's length and by the box's width.
    const float fade_in = std::min(static_cast<float>(std::min(rational::to_beats(clip.fade_in), length) * ppb), box.cw);
    const float fade_out =
        std::min(static_cast<float>(std::min(rational::to_beats(clip.fade_out), length) * ppb), box.cw);
    shade_fade(painter, body, fade_in, shade, [&](float c) { return box.cx + c; });
    // The fade-out is drawn with column 0 at the box's right edge, counting leftward.
    shade_fade(painter, body, fade_out, shade, [&](float c) { return box.cx + box.cw - c - 1; });

    const float y = gain_line_y(audio.gain, box);
    // The gain line is drawn only when it falls strictly inside the body.
    if (body.y < y && y < body.bottom())
        painter.fill_rect({box.cx + 2, y, box.cw - 4, 1}, with_alpha(theme.text_primary, 0.5f * geometry.factor), 0);

    const Color handle = with_alpha(theme.text_primary, 0.8f * geometry.factor);
    // Each handle is a 7 px square centred at the handle's x on the body's top edge.
    for (float hx : {fade_in_handle_x(clip, box, ppb), fade_out_handle_x(clip, box, ppb)})
        painter.fill_rect({hx - 3.5f, body.y - 3.5f, 7, 7}, handle, 1);
}

void draw_note_preview(Painter& painter, const model::ClipRecord& clip, const model::NoteMap& notes,
                       const ClipGeometry& geometry) {
    // With no notes, nothing is drawn and no clip scope is opened.
    if (notes.empty()) return;
    const ClipBox& box = geometry.box;
    render::ClipScope scope(painter, box.body());
    std::int32_t lo = notes.begin()->second.pitch, hi = lo;
    for (const auto& [id, note] : notes) {
        lo = std::min(lo, note.pitch);
        hi = std::max(hi, note.pitch);
    }
    const double centre = (static_cast<double>(lo) + hi) / 2;
    // The span is floored at 1200 pitch units so a narrow range of pitches is not stretched over
    // the full height.
    const double span = std::max(static_cast<double>(hi) - lo, 1200.0);
    const double length = rational::to_beats(clip.length);
    const double offset = rational::to_beats(clip.content_offset);
    for (const auto& [id, note] : notes) {
        const double rel = rational::to_beats(note.start) - offset;
        const double note_length = rational::to_beats(note.length);
        // Notes that end before the clip's content window or start at or after its end are
        // skipped.
        if (rel >= length || rel + note_length <= 0) continue;
        const float x = box.cx + static_cast<float>(rel / length * box.cw);
        // The centre pitch sits mid-body, and higher pitches go up. The 3 px top inset and 7 px
        // total keep the 2 px bars inside the body.
        const float y = box.body_top + 3 + static_cast<float>((0.5 - (note.pitch - centre) / span) * (box.body_height - 7));
        const float w = std::max(static_cast<float>(note_length / length * box.cw) - 1, 1.0f);
        // Opacity runs from 0.45 at velocity 0 to 1.0 at 127, times the track's factor.
        const float alpha = (static_cast<float>(note.velocity) * 0.55f / 127 + 0.45f) * geometry.factor;
        painter.fill_rect({x, y, w, 2}, with_alpha(geometry.track_color, alpha), 0);
    }
}

// The take's body starts below its name strip. Seconds are measured from the take's start through
// the tempo map and shifted by `peaks_offset_seconds`.
void draw_take_waveform(Painter& painter, const ArrangementView& view, const studio::ViewModel& model,
                        const studio::RecordingTake& take, Rect box, float strip, render::Color track_color) {
    const model::TempoMap& map = model.project->tempo_map;
    const double start = rational::to_beats(take.start);
    const double s = tempo_map::seconds_at_beat(map, start).seconds;
    const float ppb = view.pixels_per_beat;
    const Rect body{box.x, box.y + strip, box.width, box.height - strip};
    auto span_of = [&](double c) {
        return std::pair{tempo_map::seconds_at_beat(map, start + c / ppb).seconds + take.peaks_offset_seconds - s,
                         tempo_map::seconds_at_beat(map, start + (c + 1) / ppb).seconds + take.peaks_offset_seconds - s};
    };
    draw_columns(painter, body, box.x, box.width, take.peaks, take.peaks_per_second, track_color, span_of);
}

}  // namespace morvalet::arrangement
