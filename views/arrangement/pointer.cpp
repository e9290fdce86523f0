// The arrangement's pointer input: presses by what lies under them, the
// drags they start, releases, right presses and the wheel. Every change is
// an action; a drag that changes the song is one gesture.
#include <algorithm>
#include <cmath>

#include "localization/localizer.hpp"
#include "model/device.hpp"
#include "model/names.hpp"
#include "model/project.hpp"
#include "views/add_track_menu.hpp"
#include "views/arrangement/input.hpp"
#include "views/arrangement/menus.hpp"
#include "views/arrangement/ruler.hpp"
#include "views/arrangement/view.hpp"
#include "views/helpers.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {
namespace {

using studio::Action;
using studio::GestureStep;
using units::Rational;
using views::Actions;
using views::PointerEvent;
using views::PointerKind;
namespace edit = command::edit;

// Pixels the pointer must travel from the press before a pending click turns into a marquee, or a
// clip move, trim, fade or tempo drag starts. Shorter moves leave the song untouched.
constexpr float threshold = 3;

// Selection changes go out as a GoToPlace action, never as a direct change to the model.
void select(Actions& actions, studio::Selection selection) {
    actions.push_back(Action{Action::GoToPlace{std::move(selection)}});
}
// Begin, Step, End and Cancel frame a drag's edits so that the song sees them as one gesture.
void begin(Actions& actions) { actions.push_back(Action{Action::Gesture{GestureStep{GestureStep::Begin{}}}}); }
void step(Actions& actions, command::EditCommand command) {
    actions.push_back(Action{Action::Gesture{GestureStep{GestureStep::Step{std::move(command)}}}});
}
void end(Actions& actions) { actions.push_back(Action{Action::Gesture{GestureStep{GestureStep::End{}}}}); }
void cancel(Actions& actions) { actions.push_back(Action{Action::Gesture{GestureStep{GestureStep::Cancel{}}}}); }
// A step, opening the gesture first when this is the drag's first change.
void step_once_begun(bool& started, Actions& actions, command::EditCommand command) {
    if (!started) {
        started = true;
        begin(actions);
    }
    step(actions, std::move(command));
}
void seek(Actions& actions, Rational at) {
    actions.push_back(Action{Action::CommandWithArgument{"transport.seek", {studio::CommandArgument::Position{at}}}});
}

// Volumes outside −60 to +12 dB, or not finite, push no edit.
bool usable_volume(double value) { return std::isfinite(value) && value >= -60 && value <= 12; }

// Maps the volume control's events onto a gesture. DragBegan opens it even when the value is
// unusable, so the later End still pairs with a Begin. Set is a single edit outside any gesture.
void volume_actions(widgets::ValueEvent event, const VolumeDrag& drag, Actions& actions) {
    using widgets::ValueEvent;
    const double value = drag.control.value;
    auto set = [&] { return edit::SetVolume{drag.track, static_cast<float>(value)}; };
    switch (event) {
    case ValueEvent::None: break;
    case ValueEvent::DragBegan:
        begin(actions);
        if (usable_volume(value)) step(actions, set());
        break;
    case ValueEvent::Changed:
        if (usable_volume(value)) step(actions, set());
        break;
    case ValueEvent::DragEnded: end(actions); break;
    case ValueEvent::DragCancelled: cancel(actions); break;
    case ValueEvent::Set:
        if (usable_volume(value)) actions.push_back(Action{Action::Edit{set()}});
        break;
    }
}

// Euclidean distance in pixels from the press point.
float distance(Point a, float x, float y) { return std::hypot(x - a.x, y - a.y); }

// Linear search by track; nullopt when the track has no row.
std::optional<std::size_t> row_index(const std::vector<TrackRow>& rows, ObjectId track) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].track == track) return i;
    return std::nullopt;
}

// The row under a y, by the rows' own spans.
std::optional<std::size_t> row_at(const std::vector<TrackRow>& rows, Rect tracks, float scroll_y, float y) {
    const float at = y - tracks.y + scroll_y;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].top <= at && at < rows[i].top + rows[i].total_height) return i;
    return std::nullopt;
}

// Keeps scanning to the end, so the last containing tag in list order wins when tags overlap. Null
// when none contains the point.
template <class Tag>
const Tag* last_containing(const std::vector<Tag>& tags, float x, float y) {
    const Tag* found = nullptr;
    for (const Tag& tag : tags)
        if (Rect::contains(tag.tag, x, y)) found = &tag;
    return found;
}

// Everything one pointer event needs, worked out once.
struct Context {
    ArrangementView& view;
    const views::ViewModel& model;
    const model::ProjectRecord& song;
    Rect rect;
    ArrangementLayout layout;
    std::vector<TrackRow> rows;
    Actions& actions;

    // With tracks.x 200, scroll_x 40, 80 px per beat and x 360, this gives (360 − 200 + 40) / 80 =
    // 2.5 beats. Positions left of beat zero give 0.
    double raw_beats(float x) const {
        return std::max((static_cast<double>(x) - layout.tracks.x + view.scroll_x) / view.pixels_per_beat, 0.0);
    }
    // Holding the primary modifier turns snapping off; otherwise the grid step for the current
    // zoom applies.
    std::optional<Rational> step_for(bool primary) const {
        if (primary) return std::nullopt;
        return snap_step(song.time_signature, view.pixels_per_beat);
    }
    std::optional<Rational> snapped(double beats, bool primary) const { return snap(beats, step_for(primary)); }
};

// A point is hit within 6 px either way. Its y leaves a 6 px margin at top and bottom: height 60
// at y 100 with fraction 0.5 puts it at 100 + 60 − 6 − 24 = 130.
void press_automation(Context& c, const LaneRect& lane, const PointerEvent& event) {
    const auto description = model::curve_description(c.song, lane.target);
    if (!description) return;
    const Rect& r = lane.rect;
    std::optional<ObjectId> hit;
    for (const model::PointRecord& point : model::curve_points(c.song, lane.target)) {
        const float px = x_of_beat(rational::to_beats(point.at), c.layout.tracks, c.view.scroll_x, c.view.pixels_per_beat);
        const float py = r.y + r.height - 6 - static_cast<float>(lane_fraction_of(*description, point.value)) * (r.height - 12);
        if (std::fabs(px - event.x) <= 6 && std::fabs(py - event.y) <= 6) {
            hit = point.id;
            break;
        }
    }
    // A single press on a point starts its drag and opens the gesture at once, with no threshold.
    // A double press on a point deletes it, and a double press on empty lane writes a new point. A
    // single press on empty lane does nothing.
    if (hit && event.clicks < 2) {
        c.view.point_drag = PointDrag{lane.target, *hit, r};
        begin(c.actions);
    } else if (hit) {
        c.actions.push_back(Action{Action::Edit{edit::DeleteAutomation{lane.target, {*hit}}}});
    } else if (event.clicks >= 2) {
        std::optional<Rational> b = beat_at_x(c.view.pixels_per_beat, c.view.scroll_x, c.layout.tracks.x, event.x,
                                              c.step_for(event.primary));
        if (!b) return;
        const double value =
            model::curve_value(c.song, lane.target, lane_value_at_y(*description, r.y, r.height, event.y));
        c.actions.push_back(Action{Action::Edit{edit::WriteAutomation{lane.target, {{*b, value}}}}});
    }
}

// The lane rectangle saved at the press maps y to a value. Each move pushes one step, and nothing
// goes out if the curve is gone or no beat is found.
void move_point(Context& c, const PointerEvent& event) {
    const PointDrag& drag = *c.view.point_drag;
    const auto description = model::curve_description(c.song, drag.target);
    std::optional<Rational> b = beat_at_x(c.view.pixels_per_beat, c.view.scroll_x, c.layout.tracks.x, event.x,
                                          c.step_for(event.primary));
    if (!description || !b) return;
    const double value =
        model::curve_value(c.song, drag.target, lane_value_at_y(*description, drag.lane.y, drag.lane.height, event.y));
    step(c.actions, edit::MoveAutomationPoint{drag.target, drag.point, *b, value});
}

// Without shift the track replaces the track selection. With shift it is toggled: erase returns
// zero when the track was absent, and then it is inserted.
void select_track(Context& c, ObjectId track, bool shift) {
    studio::Selection selection = views::clone_selection(c.model.selection);
    if (!shift) selection.tracks = {track};
    else if (!selection.tracks.erase(track)) selection.tracks.insert(track);
    select(c.actions, std::move(selection));
}

// Opens the rename field with the whole name selected, from anchor 0 to the caret at the end. A
// missing track opens nothing. commit_rename applies the text later.
void open_rename(Context& c, ObjectId track) {
    const model::TrackRecord* record = model::find_track(c.song, track);
    if (!record) return;
    widgets::TextField field;
    field.text = record->name;
    field.anchor = 0;
    field.caret = field.text.size();
    field.focused = true;
    c.view.rename_track = track;
    c.view.rename_field = std::move(field);
}

// Pressing an already selected clip without shift defers narrowing the selection to that clip
// until release, so a drag moves the whole selection. An unselected clip is selected at once, and
// shift toggles at once.
void press_clip_body(Context& c, const model::ClipRecord& clip, const PointerEvent& event) {
    const studio::Selection& now = c.model.selection;
    std::optional<studio::Selection> pending;
    studio::Selection selection = views::clone_selection(now);
    if (!event.shift) {
        if (now.clips.contains(clip.id)) {
            pending = views::clone_selection(now);
            pending->tracks = {clip.track};
            pending->clips = {clip.id};
        } else {
            selection.tracks = {clip.track};
            selection.clips = {clip.id};
            select(c.actions, views::clone_selection(selection));
        }
    } else {
        if (!selection.clips.erase(clip.id)) selection.clips.insert(clip.id);
        select(c.actions, views::clone_selection(selection));
    }

    // The drag covers the local selection. In the deferred case that is still the full current
    // selection.
    MoveClipsDrag drag;
    drag.pending_selection = std::move(pending);
    std::optional<std::size_t> first_row;
    std::optional<ObjectId> only_track;
    // Clips missing from the song are skipped. min_start ends as the earliest start and first_row
    // as the topmost row. single_track turns false once two selected clips sit on different
    // tracks.
    for (ObjectId id : selection.clips) {
        const model::ClipRecord* selected = model::find_clip(c.song, id);
        if (!selected) continue;
        if (drag.clips.empty() || selected->start < drag.min_start) drag.min_start = selected->start;
        drag.clips.push_back(id);
        if (auto row = row_index(c.rows, selected->track)) first_row = std::min(first_row.value_or(*row), *row);
        if (!only_track) only_track = selected->track;
        else if (*only_track != selected->track) drag.single_track = false;
    }
    // The copies are taken at the press so an alt-drag can paste them later.
    drag.copies = command::copy_clips(c.song, drag.clips);
    drag.first_row = first_row.value_or(0);
    drag.anchor_start = clip.start;
    // A clip whose track has no row anchors at row 0.
    drag.anchor_row = row_index(c.rows, clip.track).value_or(0);
    drag.press = {event.x, event.y};
    c.view.drag = std::move(drag);
}

void create_note_clip(Context& c, ObjectId track, const PointerEvent& event) {
    if (!model::track_instrument(c.song, track)) return;
    const double b = c.raw_beats(event.x);
    const Rational bar = model::bar_length(c.song);
    if (!(bar > Rational())) return;
    std::optional<Rational> start;
    if (!event.primary) {
        const double bars = std::floor(b / rational::to_beats(bar));
        if (std::isfinite(bars) && bars <= 1e12)
            start = rational::checked_mul(Rational::whole(static_cast<std::int64_t>(bars)), bar);
    } else if (std::optional<Rational> s = snap_step(c.song.time_signature, c.view.pixels_per_beat)) {
        const double steps = std::floor(b / rational::to_beats(*s));
        if (std::isfinite(steps) && steps <= 1e12)
            start = rational::checked_mul(Rational::whole(static_cast<std::int64_t>(steps)), *s);
    } else {
        start = snap(b, std::nullopt);
    }
    if (!start) return;
    std::string name = model::trim_name(localization::format_message(*c.model.localizer, "clip-name-notes"))
                           .value_or("Notes");
    c.actions.push_back(Action{Action::Edit{edit::CreateNotesClip{track, *start, bar, std::move(name), {}}}});
}

// Clears any earlier drag, so only the drag this press starts can be live.
void press(Context& c, const PointerEvent& event) {
    const ArrangementHit hit = hit_test(c.song, c.rows, c.rect, c.view.pixels_per_beat, c.view.scroll_x,
                                        c.view.scroll_y, event.x, event.y);
    c.view.drag.reset();
    const bool twice = event.clicks >= 2;
    const Rect& tracks = c.layout.tracks;
    const Point point{event.x, event.y};

    std::visit(
        [&](const auto& h) {
            using H = std::decay_t<decltype(h)>;
            // The menu anchors at a fixed box left of the tracks area, near the top of the view.
            if constexpr (std::is_same_v<H, ArrangementHit::AddTrackButton>) {
                add_track_menu::open(c.model, {tracks.x - 31, c.rect.y + 6, 26, 24}, c.actions);
            } else if constexpr (std::is_same_v<H, ArrangementHit::RulerUpper>) {
                // Only the anchor beat is recorded here; the loop changes on the first move.
                c.view.drag = LoopRangeDrag{c.raw_beats(event.x), false};
            } else if constexpr (std::is_same_v<H, ArrangementHit::RulerLower>) {
                // A double press on a tempo tag opens its overlay, and a single press starts
                // moving it. Anywhere else, the press seeks and then scrubs.
                const std::vector<TempoTag> tags = tempo_tags(c.song, c.layout.ruler, c.view.pixels_per_beat, c.view.scroll_x);
                if (const TempoTag* tag = last_containing(tags, event.x, event.y)) {
                    if (twice)
                        c.actions.push_back(
                            Action{Action::Overlay{studio::OverlayRequest::tempo_of_change(tag->change.id)}});
                    else
                        c.view.drag = MoveTempoChangeDrag{tag->change.id, event.x, false};
                    return;
                }
                if (auto b = snapped_beat(c.view, c.song, tracks, event.x, !event.primary)) seek(c.actions, *b);
                c.view.drag = ScrubDrag{};
            } else if constexpr (std::is_same_v<H, ArrangementHit::TrackHeader>) {
                const TrackRow* row = nullptr;
                float top = 0;
                // The row's top in window coordinates; row stays null when the header's track has
                // no row.
                if (auto i = row_index(c.rows, h.track)) {
                    row = &c.rows[*i];
                    top = tracks.y + row->top - c.view.scroll_y;
                }
                switch (h.part) {
                case HeaderPart::Name:
                    if (twice) open_rename(c, h.track);
                    else select_track(c, h.track, event.shift);
                    break;
                case HeaderPart::Background: select_track(c, h.track, event.shift); break;
                case HeaderPart::Mute:
                case HeaderPart::Solo:
                case HeaderPart::Arm: c.view.drag = HeaderButtonPress{h.track, h.part}; break;
                // The fader spans −60 to +6 dB on a linear scale. Its box lies 43 px left of the
                // tracks area and 26 px below the row top, 36 by 18. The press itself is fed to
                // the control so that it can begin the gesture.
                case HeaderPart::Volume: {
                    const model::TrackRecord* track = model::find_track(c.song, h.track);
                    if (!track || !row) break;
                    VolumeDrag drag{{}, h.track};
                    drag.control.min = -60;
                    drag.control.max = 6;
                    drag.control.default_value = 0;
                    drag.control.scale = widgets::ValueScale::Linear;
                    drag.control.value = track->mixer.volume;
                    const Rect box{tracks.x - 43, top + 26, 36, 18};
                    volume_actions(widgets::value::drag(drag.control, event, box, true).first, drag, c.actions);
                    c.view.drag = std::move(drag);
                    break;
                }
                // The resize starts from the stored height, or the default when the track was
                // never resized.
                case HeaderPart::ResizeEdge: {
                    auto height = c.view.track_heights.find(h.track);
                    c.view.drag = ResizeTrackDrag{
                        h.track, event.y, height == c.view.track_heights.end() ? default_track_height : height->second};
                    break;
                }
                }
            } else if constexpr (std::is_same_v<H, ArrangementHit::TrackLaneBottom>) {
                auto height = c.view.track_heights.find(h.track);
                c.view.drag = ResizeTrackDrag{
                    h.track, event.y, height == c.view.track_heights.end() ? default_track_height : height->second};
            } else if constexpr (std::is_same_v<H, ArrangementHit::Clip>) {
                const model::ClipRecord* clip = model::find_clip(c.song, h.clip);
                if (!clip) return;
                switch (h.part) {
                // A double press on a notes clip opens it in the editor, selects only it, and
                // clears the note selection. A double press on any other clip does nothing.
                case ClipPart::Body:
                    if (!twice) {
                        press_clip_body(c, *clip, event);
                    } else if (const model::ContentRecord* content = model::find_content(c.song, clip->content);
                               content && content->notes()) {
                        studio::Selection selection = views::clone_selection(c.model.selection);
                        selection.editor_clip = clip->id;
                        selection.tracks = {clip->track};
                        selection.clips = {clip->id};
                        selection.notes.clear();
                        select(c.actions, std::move(selection));
                    }
                    break;
                // Trims and fades record the press x and the starting value, and measure later
                // moves from there.
                case ClipPart::LeftEdge: c.view.drag = TrimStartDrag{clip->id, clip->start, event.x, false}; break;
                case ClipPart::RightEdge:
                    c.view.drag = TrimEndDrag{clip->id, clip->start, rational::to_beats(clip->end), event.x, false};
                    break;
                case ClipPart::FadeInHandle:
                case ClipPart::FadeOutHandle: {
                    const bool out = h.part == ClipPart::FadeOutHandle;
                    c.view.drag =
                        FadeDrag{clip->id, rational::to_beats(out ? clip->fade_out : clip->fade_in), event.x, out, false};
                    break;
                }
                // The clip's body box is captured at the press so moves can map y to a level
                // without recomputing the layout.
                case ClipPart::LevelLine: {
                    const auto i = row_index(c.rows, clip->track);
                    if (!i) break;
                    const TrackRow& row = c.rows[*i];
                    const ClipBox box = clip_box(rational::to_beats(clip->start), rational::to_beats(clip->end),
                                                 tracks.y + row.top - c.view.scroll_y, row.track_height, tracks,
                                                 c.view.scroll_x, c.view.pixels_per_beat);
                    c.view.drag = ClipLevelDrag{clip->id, box.cx, box.body_top, box.cw, box.body_height, false};
                    break;
                }
                }
            } else if constexpr (std::is_same_v<H, ArrangementHit::TrackLane>) {
                // A single press waits to learn whether it is a click or the start of a marquee.
                if (twice) create_note_clip(c, h.track, event);
                else c.view.drag = PendingClick{h.track, {point.x, point.y}};
            } else {
                if (tracks.usable() && Rect::contains(tracks, event.x, event.y))
                    c.view.drag = PendingClick{std::nullopt, {point.x, point.y}};
            }
        },
        hit.value);
}

void move(Context& c, const PointerEvent& event) {
    ArrangementView& view = c.view;
    const float ppb = view.pixels_per_beat;
    std::visit(
        [&](auto& d) {
            using D = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<D, ScrubDrag>) {
                // Each move seeks again, so the playhead follows the pointer.
                if (auto b = c.snapped(c.raw_beats(event.x), event.primary)) seek(c.actions, *b);
            } else if constexpr (std::is_same_v<D, LoopRangeDrag>) {
                // Taking the min and max lets the loop be dragged in either direction. With the
                // anchor at 4 and a drag to 2.3 on a quarter-beat grid, the range is 2.25 to 4.
                const double now = c.raw_beats(event.x);
                auto range = ordered_range(c.snapped(std::min(d.anchor, now), event.primary),
                                           c.snapped(std::max(d.anchor, now), event.primary));
                if (range)
                    step_once_begun(d.started, c.actions,
                                    edit::SetLoop{model::LoopRangeRecord{range->first, range->second}});
            } else if constexpr (std::is_same_v<D, PendingClick>) {
                // Past the threshold, the click becomes a marquee. Shift keeps the current clip
                // selection as its base.
                if (distance(d.press, event.x, event.y) < threshold) return;
                MarqueeDrag marquee{d.press, {event.x, event.y}, event.shift ? c.model.selection.clips : studio::IdSet{}};
                view.drag = std::move(marquee);
                update_marquee(view, c.model, c.layout, c.rows, c.actions);
            } else if constexpr (std::is_same_v<D, MarqueeDrag>) {
                d.current = {event.x, event.y};
                update_marquee(view, c.model, c.layout, c.rows, c.actions);
            } else if constexpr (std::is_same_v<D, MoveClipsDrag>) {
                // The threshold applies only before the first step; after that every move pushes a
                // step.
                if (!d.started && distance(d.press, event.x, event.y) < threshold) return;
                // The pressed clip's new start is its start plus the pointer's movement in beats,
                // snapped.
                auto n = c.snapped(rational::to_beats(d.anchor_start) + (event.x - d.press.x) / ppb, event.primary);
                if (!n) return;
                auto delta = rational::checked_sub(*n, d.anchor_start);
                if (!delta) return;
                // The delta is clamped so the earliest clip stops at beat 0. With min_start 2, a
                // delta of −4 becomes −2.
                const Rational lowest = rational::negate(d.min_start);
                if (*delta < lowest) delta = lowest;
                const auto row = row_at(c.rows, c.layout.tracks, view.scroll_y, event.y);
                // Whether to copy is fixed at the first step, from alt and whether copies were
                // taken. Pressing or releasing alt later changes nothing.
                if (!d.started) d.copying = event.alt && d.copies.has_value();
                if (!d.copying) {
                    std::optional<ObjectId> target;
                    // Clips change track only when they all sit on one track and the pointer has
                    // left the anchor row. Otherwise they move in time only.
                    if (d.single_track && row && *row != d.anchor_row) target = c.rows[*row].track;
                    step_once_begun(d.started, c.actions, edit::MoveClip{d.clips, *delta, target});
                    return;
                }
                // The pasted block starts at min_start + delta. The target row is shifted so the
                // topmost clip lands in the right place: with first_row 1, anchor_row 2 and the
                // pointer on row 4, the target is row 3. A row outside the list gives no target.
                auto position = rational::checked_add(d.min_start, *delta);
                if (!position || !d.copies) return;
                std::optional<ObjectId> target;
                if (row && *row != d.anchor_row) {
                    const auto shifted = static_cast<std::ptrdiff_t>(*row) -
                                         (static_cast<std::ptrdiff_t>(d.anchor_row) - static_cast<std::ptrdiff_t>(d.first_row));
                    if (shifted >= 0 && static_cast<std::size_t>(shifted) < c.rows.size())
                        target = c.rows[static_cast<std::size_t>(shifted)].track;
                }
                step_once_begun(d.started, c.actions, edit::PasteClips{*d.copies, *position, target});
            } else if constexpr (std::is_same_v<D, TrimStartDrag>) {
                const float dx = event.x - d.press_x;
                if (!d.started && std::fabs(dx) < threshold) return;
                auto n = c.snapped(rational::to_beats(d.start) + dx / ppb, event.primary);
                const model::ClipRecord* clip = model::find_clip(c.song, d.clip);
                // A clip gone since the press, or a start at or past its end,
                // gives nothing to push.
                if (!n || !clip || !(*n < clip->end)) return;
                // Each step trims to the new absolute start, not by a delta.
                step_once_begun(d.started, c.actions, edit::TrimClipStart{d.clip, *n});
            } else if constexpr (std::is_same_v<D, TrimEndDrag>) {
                const float dx = event.x - d.press_x;
                if (!d.started && std::fabs(dx) < threshold) return;
                // The length is measured from the start recorded at the press and must stay
                // positive.
                auto n = c.snapped(d.end + dx / ppb, event.primary);
                if (!n || !model::find_clip(c.song, d.clip)) return;
                auto length = rational::checked_sub(*n, d.clip_start);
                if (!length || !(*length > Rational())) return;
                step_once_begun(d.started, c.actions, edit::TrimClipLength{d.clip, *length});
            } else if constexpr (std::is_same_v<D, FadeDrag>) {
                const float dx = event.x - d.press_x;
                if (!d.started && std::fabs(dx) < threshold) return;
                const model::ClipRecord* clip = model::find_clip(c.song, d.clip);
                if (!clip) return;
                // A fade out grows as the pointer moves left, so dx is subtracted. The fade is
                // clamped to the clip's length minus the other fade: with length 4 and fade in 1,
                // a fade out dragged to 3.5 becomes 3.
                double f = d.fade_out ? d.length - dx / ppb : d.length + dx / ppb;
                const double other = rational::to_beats(d.fade_out ? clip->fade_in : clip->fade_out);
                f = std::clamp(f, 0.0, std::max(rational::to_beats(clip->length) - other, 0.0));
                auto fade = snap(f, std::nullopt);
                if (!fade) return;
                // Rounding to 1/960 must not carry the fade past its limit.
                auto room = rational::checked_sub(clip->length, d.fade_out ? clip->fade_in : clip->fade_out);
                if (room && *fade > *room) fade = std::max(*room, Rational());
                // Only the dragged side is set; the other stays nullopt in the command.
                edit::FadeClip command{d.clip, std::nullopt, std::nullopt};
                (d.fade_out ? command.fade_out : command.fade_in) = *fade;
                step_once_begun(d.started, c.actions, command);
            } else if constexpr (std::is_same_v<D, MoveTempoChangeDrag>) {
                if (!d.started && std::fabs(event.x - d.press_x) < threshold) return;
                auto n = c.snapped(c.raw_beats(event.x), event.primary);
                // A tempo change cannot be moved to beat 0 or before it.
                if (!n || !(*n > Rational())) return;
                step_once_begun(d.started, c.actions, edit::MoveTempoChange{d.tempo_change, *n});
            } else if constexpr (std::is_same_v<D, ClipLevelDrag>) {
                // t runs from 0 at 2 px above the body's bottom to 1 at 2 px below its top. That
                // maps to −24 up to +12 dB in 0.1 dB steps, so t 0.5 gives −6 dB.
                float t = (d.body_top + d.body_height - 2 - event.y) / std::max(d.body_height - 4, 1.0f);
                t = std::clamp(t, 0.0f, 1.0f);
                // −24 to +12 dB over the body, always inside the clip level range.
                const float level = std::clamp(std::round((t * 36 - 24) * 10) / 10, model::clip_level_lowest_db,
                                               model::clip_level_highest_db);
                step_once_begun(d.started, c.actions,
                                edit::SetRecordingSetting{{d.clip}, command::edit::recording::Level{level}});
            } else if constexpr (std::is_same_v<D, ResizeTrackDrag>) {
                // Resizing changes only view state and pushes no action. Heights stay between 36
                // and 200 px.
                view.track_heights[d.track] = std::clamp(event.y - d.press_y + d.start_height, 36.0f, 200.0f);
            } else if constexpr (std::is_same_v<D, VolumeDrag>) {
                // The fader box is recomputed on each move because the row may have scrolled since
                // the press.
                const auto i = row_index(c.rows, d.track);
                const float top = i ? c.layout.tracks.y + c.rows[*i].top - view.scroll_y : 0;
                const Rect box{c.layout.tracks.x - 43, top + 26, 36, 18};
                volume_actions(widgets::value::drag(d.control, event, box, true).first, d, c.actions);
            }
        },
        *view.drag);
}

// The drag arrives by value and is already cleared from the view.
void release(Context& c, ArrangementDrag drag, const PointerEvent& event) {
    std::visit(
        [&](auto& d) {
            using D = std::decay_t<decltype(d)>;
            if constexpr (std::is_same_v<D, LoopRangeDrag> || std::is_same_v<D, MoveTempoChangeDrag> ||
                          std::is_same_v<D, TrimStartDrag> || std::is_same_v<D, TrimEndDrag> ||
                          std::is_same_v<D, FadeDrag> || std::is_same_v<D, ClipLevelDrag>) {
                if (d.started) end(c.actions);
            } else if constexpr (std::is_same_v<D, MoveClipsDrag>) {
                // A press on a selected clip that never moved narrows the selection now, as
                // deferred at the press.
                if (d.started) end(c.actions);
                else if (d.pending_selection) select(c.actions, std::move(*d.pending_selection));
            } else if constexpr (std::is_same_v<D, PendingClick>) {
                // A click seeks, snapping unless the primary modifier is held. On a lane, it also
                // selects that lane's track.
                if (auto b = snapped_beat(c.view, c.song, c.layout.tracks, event.x, !event.primary))
                    seek(c.actions, *b);
                if (d.track) {
                    studio::Selection selection = views::clone_selection(c.model.selection);
                    selection.tracks = {*d.track};
                    select(c.actions, std::move(selection));
                }
            } else if constexpr (std::is_same_v<D, VolumeDrag>) {
                // The fader box is worked out as on a move.
                const auto i = row_index(c.rows, d.track);
                const float top = i ? c.layout.tracks.y + c.rows[*i].top - c.view.scroll_y : 0;
                const Rect box{c.layout.tracks.x - 43, top + 26, 36, 18};
                // A typing state the arrangement never feeds ends here too.
                d.control.edit.reset();
                volume_actions(widgets::value::drag(d.control, event, box, true).first, d, c.actions);
            } else if constexpr (std::is_same_v<D, HeaderButtonPress>) {
                // A header button acts only when released over the same part of the same track, so
                // moving off before release cancels it. Mute and solo toggle the track's current
                // state; arm goes through the track.arm command.
                const ArrangementHit hit = hit_test(c.song, c.rows, c.rect, c.view.pixels_per_beat, c.view.scroll_x,
                                                    c.view.scroll_y, event.x, event.y);
                const auto* header = std::get_if<ArrangementHit::TrackHeader>(&hit.value);
                const model::TrackRecord* track = model::find_track(c.song, d.track);
                if (!header || header->track != d.track || header->part != d.part || !track) return;
                if (d.part == HeaderPart::Mute)
                    c.actions.push_back(Action{Action::Edit{edit::Mute{d.track, !track->mixer.muted}}});
                else if (d.part == HeaderPart::Solo)
                    c.actions.push_back(Action{Action::Edit{edit::Solo{d.track, !track->mixer.soloed}}});
                else
                    c.actions.push_back(
                        Action{Action::CommandWithArgument{"track.arm", {studio::CommandArgument::Track{d.track}}}});
            }
        },
        drag);
}

// Markers are checked first, then tempo tags, then the rest of the ruler, then the tracks area. A
// right press on the ruler at beat 0, or where no beat is found, opens nothing.
void right_press(Context& c, const PointerEvent& event) {
    const float x = event.x, y = event.y;
    const Rect& ruler = c.layout.ruler;
    const auto markers = marker_tags(c.song, ruler, c.view.pixels_per_beat, c.view.scroll_x);
    if (const MarkerTag* tag = last_containing(markers, x, y)) {
        c.actions.push_back(marker_menu(c.model, tag->marker->id, x, y));
        return;
    }
    const auto tempos = tempo_tags(c.song, ruler, c.view.pixels_per_beat, c.view.scroll_x);
    if (const TempoTag* tag = last_containing(tempos, x, y)) {
        c.actions.push_back(tempo_change_menu(c.model, tag->change.id, x, y));
        return;
    }
    if (Rect::contains(ruler, x, y)) {
        auto b = snapped_beat(c.view, c.song, c.layout.tracks, x, !event.primary);
        if (b && *b > Rational()) c.actions.push_back(add_tempo_menu(c.model, *b, x, y));
        return;
    }
    const ArrangementHit hit =
        hit_test(c.song, c.rows, c.rect, c.view.pixels_per_beat, c.view.scroll_x, c.view.scroll_y, x, y);
    studio::Selection selection = views::clone_selection(c.model.selection);
    // A right press on a lane, or its bottom edge, selects that track alone before opening the
    // lane menu.
    if (const auto* lane = std::get_if<ArrangementHit::TrackLane>(&hit.value)) {
        selection.tracks = {lane->track};
        select(c.actions, std::move(selection));
        c.actions.push_back(lane_menu(c.model, x, y));
    } else if (const auto* bottom = std::get_if<ArrangementHit::TrackLaneBottom>(&hit.value)) {
        selection.tracks = {bottom->track};
        select(c.actions, std::move(selection));
        c.actions.push_back(lane_menu(c.model, x, y));
    } else if (const auto* header = std::get_if<ArrangementHit::TrackHeader>(&hit.value)) {
        // A track already in the selection keeps a multi-track selection, so the menu can act on
        // all of them.
        if (!selection.tracks.contains(header->track)) {
            selection.tracks = {header->track};
            select(c.actions, std::move(selection));
        }
        c.actions.push_back(track_menu(c.model, header->track, x, y));
    } else if (const auto* clip = std::get_if<ArrangementHit::Clip>(&hit.value)) {
        // The menu gets the local selection, because the select action has not reached the model
        // yet.
        if (!selection.clips.contains(clip->clip)) {
            const model::ClipRecord* record = model::find_clip(c.song, clip->clip);
            selection.clips = {clip->clip};
            if (record) selection.tracks = {record->track};
            select(c.actions, views::clone_selection(selection));
        }
        c.actions.push_back(clip_menu(c.model, selection.clips, x, y));
    }
}

// With the primary modifier, the wheel zooms around the pointer's x. Shift turns vertical wheel
// motion into horizontal scrolling. limit_scroll clamps both offsets afterwards.
void wheel(Context& c, const PointerEvent& event) {
    ArrangementView& view = c.view;
    if (event.primary) {
        zoom_around(view.pixels_per_beat, view.scroll_x, event.wheel_y, event.x, c.layout.tracks);
        return;
    }
    const float dx = event.shift ? event.wheel_y : event.wheel_x;
    const float dy = event.shift ? 0 : event.wheel_y;
    view.scroll_x += dx;
    view.scroll_y += dy;
    limit_scroll(view.scroll_x, view.scroll_y, view.pixels_per_beat, c.song, c.rows, c.layout.tracks);
}

}  // namespace

// The grid step rounded to 1/960 beat: a quarter-beat grid gives 240/960. A step that rounds below
// 1, or is not finite, gives nullopt, which means no snapping.
std::optional<Rational> snap_step(const model::TimeSignatureRecord& signature, float pixels_per_beat) {
    const double k = std::round(grid_line_step(signature, pixels_per_beat) * 960);
    if (!std::isfinite(k) || k > 1e15 || k < 1) return std::nullopt;
    return rational::exact(static_cast<std::int64_t>(k), 960);
}

// A null step makes beat_at_x return the unsnapped beat.
std::optional<Rational> snapped_beat(const ArrangementView& view, const model::ProjectRecord& song, Rect tracks,
                                     float x, bool snapping) {
    std::optional<Rational> step;
    if (snapping) step = snap_step(song.time_signature, view.pixels_per_beat);
    return beat_at_x(view.pixels_per_beat, view.scroll_x, tracks.x, x, step);
}

// nullopt when either end is missing, the start is negative, or the range is empty.
std::optional<std::pair<Rational, Rational>> ordered_range(std::optional<Rational> start, std::optional<Rational> end) {
    if (!start || !end || *start < Rational() || !(*start < *end)) return std::nullopt;
    return std::pair{*start, *end};
}

// The band is normalized from its two corners. Each clip box uses the drawn clip's insets: 2 px
// below the row top, track_height − 5 tall, and one pixel narrower than its beats, at least 1.
// Hits are added to the marquee's base clips.
void update_marquee(const ArrangementView& view, const views::ViewModel& model, const ArrangementLayout& layout,
                    const std::vector<TrackRow>& rows, Actions& actions) {
    const auto* marquee = view.drag ? std::get_if<MarqueeDrag>(&*view.drag) : nullptr;
    if (!marquee) return;
    const Rect band{std::min(marquee->start.x, marquee->current.x), std::min(marquee->start.y, marquee->current.y),
                    std::fabs(marquee->current.x - marquee->start.x), std::fabs(marquee->current.y - marquee->start.y)};
    studio::IdSet clips = marquee->base_clips;
    const Rect& tracks = layout.tracks;
    for (const TrackRow& row : rows)
        for (const model::ClipRecord* clip : model::clips_on_track(*model.project, row.track)) {
            const float x0 = x_of_beat(rational::to_beats(clip->start), tracks, view.scroll_x, view.pixels_per_beat);
            const float x1 = x_of_beat(rational::to_beats(clip->end), tracks, view.scroll_x, view.pixels_per_beat);
            const Rect box{x0, tracks.y + row.top - view.scroll_y + 2, std::max(x1 - x0 - 1, 1.0f),
                           std::max(row.track_height - 5, 1.0f)};
            const Rect overlap = Rect::intersection(box, band);
            if (overlap.width > 0 && overlap.height > 0) clips.insert(clip->id);
        }
    // The selection is pushed only when the set changed, so moves within the same clips send
    // nothing.
    if (views::id_sets_equal(clips, model.selection.clips)) return;
    studio::Selection selection = views::clone_selection(model.selection);
    selection.clips = std::move(clips);
    select(actions, std::move(selection));
}

// Rows are rebuilt on every event from track_heights, so a resize shows on the next event.
void ArrangementView::pointer(const views::ViewModel& model, const PointerEvent& event, Rect rect, Actions& actions) {
    Context c{*this, model, *model.project, rect, ArrangementLayout::of(rect), {}, actions};
    c.rows = track_rows(c.song, track_heights);
    switch (event.kind) {
    case PointerKind::Press: {
        hover_point = Point{event.x, event.y};
        // A lane takes its press whole: a rename open meanwhile stays open.
        for (const LaneRect& lane : visible_lanes(c.song, c.layout, c.rows, scroll_y))
            if (lane.rect.usable() && Rect::contains(lane.rect, event.x, event.y)) {
                drag.reset();
                press_automation(c, lane, event);
                return;
            }
        // Any other press but one on the name being edited commits the rename.
        if (rename_track) {
            const ArrangementHit hit =
                hit_test(c.song, c.rows, rect, pixels_per_beat, scroll_x, scroll_y, event.x, event.y);
            const auto* header = std::get_if<ArrangementHit::TrackHeader>(&hit.value);
            if (!header || header->track != *rename_track || header->part != HeaderPart::Name) commit_rename(actions);
        }
        press(c, event);
        break;
    }
    // Each drag is cleared from the view before its release handling runs, so a later event cannot
    // see it.
    case PointerKind::Release:
        if (point_drag) {
            point_drag.reset();
            end(actions);
        }
        if (drag) {
            ArrangementDrag taken = std::move(*drag);
            drag.reset();
            release(c, std::move(taken), event);
        }
        break;
    case PointerKind::Move:
        hover_point = Point{event.x, event.y};
        // A point drag takes precedence over any other drag.
        if (point_drag) move_point(c, event);
        else if (drag) move(c, event);
        break;
    case PointerKind::SecondaryPress: right_press(c, event); break;
    case PointerKind::Leave: hover_point.reset(); break;
    case PointerKind::Wheel: wheel(c, event); break;
    }
}

// A resize in progress returns to its starting height. No gesture action is pushed here.
void ArrangementView::drag_ended(const views::ViewModel&, Actions&) {
    if (drag)
        if (const auto* resize = std::get_if<ResizeTrackDrag>(&*drag)) track_heights[resize->track] = resize->start_height;
    drag.reset();
    point_drag.reset();
}

// A name that trim_name rejects pushes no edit, but the field still closes.
void ArrangementView::commit_rename(Actions& actions) {
    if (rename_track && rename_field)
        if (std::optional<std::string> name = model::trim_name(rename_field->text))
            actions.push_back(Action{Action::Edit{edit::RenameTrack{*rename_track, std::move(*name)}}});
    rename_track.reset();
    rename_field.reset();
}

}  // namespace morvalet::arrangement
