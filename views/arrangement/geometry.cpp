/*
 * Turns the arrangement's rectangle and pixel positions into track rows, lanes, beats and hit
 * parts, all with fixed pixel sizes: a 176 px header column, a 36 px ruler, 64 px tracks and 44 px
 * lanes. track_rows stacks the rows once from the song and the heights. visible_lanes, hit_test
 * and limit_scroll then read those rows, so they must come from the same song and heights.
 * automation_lanes is asked again by track_rows and visible_lanes, so a row's lane count and its
 * drawn lanes agree. clip_box is the one source of a clip's pixels for both the hit test and the
 * fade and gain positions.
 */
#include "views/arrangement/geometry.hpp"

#include <algorithm>
#include <cmath>

#include "devices/catalogue/catalogue.hpp"
#include "devices/catalogue/description.hpp"
#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::arrangement {
namespace {

using devices::catalogue::ContinuousRange;

// A target with an entry but no points counts as having no curve, so it gets no lane.
bool has_curve(const model::ProjectRecord& song, const model::AutomationTarget& target) {
    auto it = song.automation.find(target);
    return it != song.automation.end() && !it->second.empty();
}

// Half-open on both axes, as every hit box here is.
bool inside(float x, float y, float left, float top, float width, float height) {
    return x >= left && x < left + width && y >= top && y < top + height;
}

}  // namespace

// Each side is capped at 176 and 36 px, so a smaller view is all header or all ruler. For example,
// 800 × 400 at the origin gives tracks {176, 36, 624, 364}.
ArrangementLayout ArrangementLayout::of(Rect view) {
    // std::min(NaN, c) would give NaN; the view's own size stands then.
    float hw = view.width < 176 ? view.width : (std::isnan(view.width) ? view.width : 176.0f);
    float rh = view.height < 36 ? view.height : (std::isnan(view.height) ? view.height : 36.0f);
    return {
        {view.x, view.y, hw, rh},
        {view.x + hw, view.y, view.width - hw, rh},
        {view.x, view.y + rh, hw, view.height - rh},
        {view.x + hw, view.y + rh, view.width - hw, view.height - rh},
    };
}

// For example, 2 beats at 22 px a beat with no scroll and tracks at x 176 give 220.
float x_of_beat(double beats, Rect tracks, float scroll_x, float pixels_per_beat) {
    float offset = static_cast<float>(beats * static_cast<double>(pixels_per_beat));
    return tracks.x + offset - scroll_x;
}

std::optional<units::Rational> snap(double b, std::optional<units::Rational> step) {
    // NaN fails the test too but is kept, so the finiteness checks below turn it into none instead
    // of 0.
    if (!(b >= 0)) b = std::isnan(b) ? b : 0;
    // A step of zero or less falls back to the 1/960 grid. For example, 1.3 beats with a step of
    // 1/4 rounds 5.2 to 5 and gives 5/4; with no step it gives 1248/960.
    if (step && step->numerator() > 0) {
        double size = static_cast<double>(step->numerator()) / static_cast<double>(step->denominator());
        double k = std::round(b / size);
        // The bound keeps the cast to int64 defined; checked_mul can still give none.
        if (!std::isfinite(k) || std::fabs(k) > 1e12) return std::nullopt;
        return rational::checked_mul(units::Rational::whole(static_cast<std::int64_t>(k)), *step);
    }
    double k = std::round(b * 960);
    if (!std::isfinite(k) || k > 1e15) return std::nullopt;
    return rational::exact(static_cast<std::int64_t>(k), 960);
}

// The inverse of x_of_beat. For example, x 264 with tracks at 176, no scroll and 22 px a beat
// gives 4 beats before snapping.
std::optional<units::Rational> beat_at_x(float pixels_per_beat, float scroll_x, float tracks_x, float x,
                                         std::optional<units::Rational> grid_step) {
    return snap((static_cast<double>(x) - tracks_x + scroll_x) / pixels_per_beat, grid_step);
}

// Volume and pan come first, then each device in devices_on_track order.
std::vector<model::AutomationTarget> automation_lanes(const model::ProjectRecord& song, ObjectId track) {
    std::vector<model::AutomationTarget> lanes;
    for (const char* key : {"volume", "pan"}) {
        model::AutomationTarget target{track, model::ParameterName::builtin(key)};
        if (has_curve(song, target)) lanes.push_back(target);
    }
    for (const model::DeviceRecord* device : model::devices_on_track(song, track)) {
        const auto* kind = devices::catalogue::description(static_cast<devices::catalogue::DeviceKind>(device->kind));
        // A device without a catalogue description is skipped whole, its plug-in knobs included.
        if (!kind) continue;
        for (const devices::catalogue::ParameterDescription& parameter : kind->parameters) {
            auto name = model::ParameterName::from_text(parameter.key);
            // Parameter keys that ParameterName rejects get no lane.
            if (!name) continue;
            model::AutomationTarget target{device->id, *name};
            if (has_curve(song, target)) lanes.push_back(target);
        }
        // A plug-in's knobs, in the plug-in's order.
        if (device->plugin)
            for (const model::PluginKnob& knob : device->plugin->knobs) {
                model::AutomationTarget target{device->id, device::plugin_parameter_name(knob.id)};
                if (has_curve(song, target)) lanes.push_back(target);
            }
    }
    return lanes;
}

// Rows follow tracks_in_order without the master, each top being the sum of the heights above it.
// For example, a 64 px track with two lanes is 152 px tall, so the next row starts at 152.
std::vector<TrackRow> track_rows(const model::ProjectRecord& song, const TrackHeights& track_heights) {
    std::vector<TrackRow> rows;
    float top = 0;
    for (const model::TrackRecord* track : model::tracks_in_order(song)) {
        if (track->id == song.master) continue;
        TrackRow row;
        row.track = track->id;
        // Walk up to the master; a parent that cannot be found ends the walk.
        // The song's tree is acyclic, but a bound keeps a broken one finite.
        const model::TrackRecord* at = track;
        // A track whose parent is the master, or which has no parent, keeps depth 0. The guard
        // allows one more step than there are tracks.
        for (std::size_t guard = 0; guard <= song.tracks.size() && at->parent && *at->parent != song.master; ++guard) {
            const model::TrackRecord* parent = model::find_track(song, *at->parent);
            if (!parent) break;
            ++row.depth;
            at = parent;
        }
        auto height = track_heights.find(track->id);
        row.track_height = height == track_heights.end() ? default_track_height : height->second;
        row.lane_count = static_cast<std::int64_t>(automation_lanes(song, track->id).size());
        row.total_height = row.track_height + lane_height * static_cast<float>(row.lane_count);
        row.top = top;
        top += row.total_height;
        rows.push_back(row);
    }
    return rows;
}

// A lane's y is the row's top, shifted by the scroll, plus its track part and 44 px for each lane
// before it. For example, lanes under a 64 px first row with no scroll start at 36 + 64 = 100.
std::vector<LaneRect> visible_lanes(const model::ProjectRecord& song, const ArrangementLayout& layout,
                                    const std::vector<TrackRow>& rows, float scroll_y) {
    std::vector<LaneRect> lanes;
    const Rect& tracks = layout.tracks;
    for (const TrackRow& row : rows) {
        // Rows without lanes skip the second automation_lanes call.
        if (row.lane_count == 0) continue;
        std::vector<model::AutomationTarget> targets = automation_lanes(song, row.track);
        for (std::size_t j = 0; j < targets.size(); ++j) {
            float y = tracks.y + row.top - scroll_y + row.track_height + lane_height * static_cast<float>(j);
            // A lane that only touches the area's edge is still kept.
            if (tracks.y <= y + lane_height && tracks.y + tracks.height >= y)
                lanes.push_back({targets[j], {tracks.x, y, tracks.width, lane_height}});
        }
    }
    return lanes;
}

// y maps linearly onto the range between 6 px below the top and 6 px above the bottom. For a lane
// at 100 that is 44 high, y 138 is the minimum and y 106 the maximum. The divisor is at least 1
// for lanes up to 12 px high. A range that is not continuous gives 0.
double lane_value_at_y(const devices::catalogue::ParameterDescription& description, float lane_top, float lane_h,
                       float y) {
    const auto* range = std::get_if<ContinuousRange>(&description.range);
    if (!range) return 0;
    double t = (static_cast<double>(lane_top) + lane_h - 6 - y) / std::max(static_cast<double>(lane_h) - 12, 1.0);
    t = std::clamp(t, 0.0, 1.0);
    double low = range->shown_minimum, high = range->shown_maximum;
    // Logarithmic spacing is used only when the low end is positive.
    double v = range->logarithmic && low > 0 ? low * std::pow(high / low, t) : low + t * (high - low);
    if (range->whole_numbers) v = std::round(v);
    return v;
}

// For example, −24 in a linear range −60…12 gives 36 / 72 = 0.5, drawn at y 122 in a lane from 100
// to 144.
double lane_fraction_of(const devices::catalogue::ParameterDescription& description, double value) {
    const auto* range = std::get_if<ContinuousRange>(&description.range);
    if (!range) return 0;
    double low = range->shown_minimum, high = range->shown_maximum;
    double t = range->logarithmic && value > 0 && low > 0 ? std::log(value / low) / std::log(high / low)
                                                          : (value - low) / (high - low);
    // Equal ends or a zero in the log give a non-finite t, which is drawn as 0.
    if (!std::isfinite(t)) return 0;
    return std::clamp(t, 0.0, 1.0);
}

// In quarter-note beats: 4/4 gives 4 and 6/8 gives 6 × 4 / 8 = 3.
double bar_beats(const model::TimeSignatureRecord& signature) {
    return signature.beats_per_bar * 4.0 / static_cast<double>(units::note_value_divisor(signature.beat_unit));
}

// Steps go from a quarter of the signature's beat up to one beat. Past that they jump to whole
// bars and double from there. At 22 px a beat in 4/4, 0.25 and 0.5 beats give 5.5 and 11 px, so 1
// beat (22 px) is chosen. At 2 px a beat, the 4-beat bar gives 8 px and 8 beats is chosen.
double grid_line_step(const model::TimeSignatureRecord& signature, float pixels_per_beat) {
    double beat = 4.0 / static_cast<double>(units::note_value_divisor(signature.beat_unit));
    double bar = bar_beats(signature);
    double ppb = pixels_per_beat;
    double step = beat / 4;
    while (step < beat && step * ppb < 12) step *= 2;
    if (step * ppb < 12) {
        step = bar;
        // A zoom that never reaches 12 px would double for ever; the zoom
        // limits keep it far from that, so 64 doublings bound a broken one.
        for (int i = 0; i < 64 && step * ppb < 12; ++i) step *= 2;
    }
    return step;
}

// For example, 4-beat bars at 5 px a beat are 20 px apart, so every 2nd bar is labelled. The
// 62-step cap keeps k within int64.
std::int64_t bar_label_step(double bar, float pixels_per_beat) {
    std::int64_t k = 1;
    for (int i = 0; i < 62 && static_cast<double>(k) * bar * pixels_per_beat < 40; ++i) k *= 2;
    return k;
}

// The width is one pixel short of the next beat position, but never less than 1. For example, 4
// beats at 22 px give 87. The box starts 2 px below the row and is 5 px shorter than the track
// part (64 gives 59). The name strip takes up to 16 px of that.
ClipBox clip_box(double start, double end, float row_top, float track_height, Rect tracks, float scroll_x,
                 float pixels_per_beat) {
    ClipBox box;
    box.cx = x_of_beat(start, tracks, scroll_x, pixels_per_beat);
    box.cw = std::max(x_of_beat(end, tracks, scroll_x, pixels_per_beat) - box.cx - 1, 1.0f);
    box.top = row_top + 2;
    box.height = std::max(track_height - 5, 1.0f);
    box.strip = std::min(box.height, 16.0f);
    box.body_top = box.top + box.strip;
    box.body_height = std::max(box.height - box.strip, 0.0f);
    return box;
}

// The fade is capped at the clip's length and the handle at the box's right edge, so a long fade
// on a narrow box stays on the clip. The fade-out handle is capped the same way at the left edge.
float fade_in_handle_x(const model::ClipRecord& clip, const ClipBox& box, float pixels_per_beat) {
    double fade = rational::to_beats(std::min(clip.fade_in, clip.length));
    return std::min(box.cx + static_cast<float>(fade * pixels_per_beat), box.cx + box.cw);
}

float fade_out_handle_x(const model::ClipRecord& clip, const ClipBox& box, float pixels_per_beat) {
    double fade = rational::to_beats(std::min(clip.fade_out, clip.length));
    return std::max(box.cx + box.cw - static_cast<float>(fade * pixels_per_beat), box.cx);
}

// Gains −24…+12 map linearly to 0…1, drawn between 2 px above the body's bottom and 2 px below its
// top. For example, gain 0 lies two thirds of the way up.
float gain_line_y(float gain, const ClipBox& box) {
    float g = std::clamp((gain + 24) / 36, 0.0f, 1.0f);
    return box.body_top + box.body_height - 2 - g * std::max(box.body_height - 4, 0.0f);
}

// Checks run in a fixed order: the add-track button, the ruler (upper 18 px or lower), the row
// under y, then its header or its clips. A point below every row finds nothing, even in the header
// column.
ArrangementHit hit_test(const model::ProjectRecord& song, const std::vector<TrackRow>& rows, Rect view,
                        float pixels_per_beat, float scroll_x, float scroll_y, float px, float py) {
    const ArrangementLayout layout = ArrangementLayout::of(view);
    const float ruler_x = layout.ruler.x;
    if (px >= ruler_x - 31 && px < ruler_x - 5 && py >= view.y + 6 && py < view.y + 30)
        return {ArrangementHit::AddTrackButton{}};
    if (px >= ruler_x && px < view.right() && py >= view.y && py < layout.tracks.y) {
        if (py < view.y + 18) return {ArrangementHit::RulerUpper{}};
        return {ArrangementHit::RulerLower{}};
    }
    const TrackRow* row = nullptr;
    float top_r = 0;
    // Rows ascend by top, so the first match is the only one.
    for (const TrackRow& r : rows) {
        float top = layout.tracks.y + r.top - scroll_y;
        if (py >= top && py < top + r.total_height) {
            row = &r;
            top_r = top;
            break;
        }
    }
    if (!row) return {ArrangementHit::Nothing{}};

    if (px >= view.x && px < ruler_x && Rect::contains(layout.headers, px, py)) {
        using H = HeaderPart;
        // The buttons start 14 px in and move 12 px right for each level of depth.
        const float bx = view.x + 14 + 12 * static_cast<float>(row->depth);
        H part = H::Background;
        // This is tested first, so any y from 4 px above the track part's bottom to the row's end
        // is the resize edge, whatever x is.
        if (py >= top_r + row->track_height - 4) part = H::ResizeEdge;
        else if (inside(px, py, bx, top_r + 26, 18, 18)) part = H::Mute;
        else if (inside(px, py, bx + 20, top_r + 26, 18, 18)) part = H::Solo;
        else if (model::find_track(song, row->track) && inside(px, py, bx + 40, top_r + 26, 18, 18)) part = H::Arm;
        else if (inside(px, py, ruler_x - 43, top_r + 26, 36, 18)) part = H::Volume;
        else if (inside(px, py, bx, top_r + 4, std::max(ruler_x - bx - 7, 0.0f), 18)) part = H::Name;
        return {ArrangementHit::TrackHeader{row->track, part}};
    }

    if (!Rect::contains(layout.tracks, px, py)) return {ArrangementHit::Nothing{}};
    std::optional<ArrangementHit::Clip> found;
    // Each clip under the point replaces the previous match, so the last overlapping clip in
    // clips_on_track order wins.
    for (const model::ClipRecord* clip : model::clips_on_track(song, row->track)) {
        ClipBox box = clip_box(rational::to_beats(clip->start), rational::to_beats(clip->end), top_r, row->track_height,
                               layout.tracks, scroll_x, pixels_per_beat);
        if (!inside(px, py, box.cx, box.top, box.cw, box.height)) continue;
        // The edge zones are a third of the width but at most 6 px, so a 9 px clip has 3 px edges.
        const float margin = std::min(box.cw / 3, 6.0f);
        std::optional<ClipPart> part;
        const model::ContentRecord* content = model::find_content(song, clip->content);
        // Only audio clips have fade handles and a gain line. A handle counts within 5.5 px of the
        // body's top, and the fade-in wins where both handles meet.
        if (const model::AudioReferenceRecord* audio = content ? content->audio() : nullptr) {
            auto near_handle = [&](float hx) {
                return std::fabs(px - hx) <= 5.5f && std::fabs(py - box.body_top) <= 5.5f;
            };
            if (near_handle(fade_in_handle_x(*clip, box, pixels_per_beat))) part = ClipPart::FadeInHandle;
            else if (near_handle(fade_out_handle_x(*clip, box, pixels_per_beat))) part = ClipPart::FadeOutHandle;
            else if (std::fabs(py - gain_line_y(audio->gain, box)) <= 3 && px > box.cx + margin &&
                     px < box.cx + box.cw - margin)
                part = ClipPart::LevelLine;
        }
        if (!part) {
            if (px < box.cx + margin) part = ClipPart::LeftEdge;
            else if (px > box.cx + box.cw - margin) part = ClipPart::RightEdge;
            else part = ClipPart::Body;
        }
        found = ArrangementHit::Clip{clip->id, *part};
    }
    if (found) return {*found};
    // As for the header, the track part's last 4 px and any lanes below them count as the bottom.
    if (py >= top_r + row->track_height - 4) return {ArrangementHit::TrackLaneBottom{row->track}};
    return {ArrangementHit::TrackLane{row->track}};
}

// The pointer's offset a is taken from the track area's left edge, and b is the beat under it,
// which the new scroll keeps in place. For example, 22 px a beat, no scroll and a pointer at 286
// give a = 110 and b = 5. Doubling to 44 px gives a scroll of 5 × 44 − 110 = 110.
void zoom_around(float& pixels_per_beat, float& scroll_x, float wheel_dy, float pointer_x, Rect tracks) {
    float factor = std::exp(-0.002f * wheel_dy);
    if (factor == 0 || !std::isfinite(factor)) return;
    float a = std::max(pointer_x, tracks.x) - tracks.x;
    float b = (scroll_x + a) / pixels_per_beat;
    pixels_per_beat = std::clamp(pixels_per_beat * factor, 2.0f, 640.0f);
    scroll_x = std::max(b * pixels_per_beat - a, 0.0f);
}

// For example, a 4/4 song ending at beat 8 at 22 px a beat allows (8 + 64) × 22 − 624 = 960 px of
// horizontal scroll in a 624 px area.
void limit_scroll(float& scroll_x, float& scroll_y, float pixels_per_beat, const model::ProjectRecord& song,
                  const std::vector<TrackRow>& rows, Rect tracks) {
    double end = rational::to_beats(model::song_end(song)) + 16 * bar_beats(song.time_signature);
    float max_x = std::max(static_cast<float>(end * pixels_per_beat) - tracks.width, 0.0f);
    float content = 0;
    for (const TrackRow& row : rows) content += row.total_height;
    float max_y = std::max(content + 40 - tracks.height, 0.0f);
    scroll_x = std::clamp(scroll_x, 0.0f, max_x);
    scroll_y = std::clamp(scroll_y, 0.0f, max_y);
}

}  // namespace morvalet::arrangement
