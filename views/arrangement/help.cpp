// The arrangement's keys and text for the rename field, its hover help and
// where an item dragged in from the browser would land.
#include <algorithm>

#include "devices/catalogue/catalogue.hpp"
#include "localization/localizer.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "views/arrangement/input.hpp"
#include "views/arrangement/model_words.hpp"
#include "views/arrangement/view.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::arrangement {
namespace {

using views::HoverHelp;
using views::PointerShape;


// Builds help with a localized title, a manual anchor and the rect it points at; description and
// keys stay empty for callers to fill.
HoverHelp titled(const views::ViewModel& model, std::string_view title, std::string_view anchor, Rect rect,
                 PointerShape pointer) {
    HoverHelp help;
    help.title = message_text(model, title);
    help.manual_anchor = std::string(anchor);
    help.anchor = rect;
    help.pointer = pointer;
    return help;
}

// Help that sets only the pointer shape and anchor, with no title; the anchor defaults to an empty
// rect.
HoverHelp shape(PointerShape pointer, Rect rect = {}) {
    HoverHelp help;
    help.pointer = pointer;
    help.anchor = rect;
    return help;
}

}  // namespace

// While a rename is open, every key is consumed so shortcuts cannot fire while typing; with none
// open it returns false, so other handlers see the key.
bool ArrangementView::key(const views::ViewModel&, const views::KeyEvent& event, views::Actions& actions) {
    if (!rename_field) return false;
    // Tab takes the keyboard out of the field, which settles it as leaving
    // it by a click does.
    if (event.key == views::Key::Tab) {
        commit_rename(actions);
        return true;
    }
    // Submit commits as Tab does; Cancel drops both the field and the track it renames without
    // emitting an action; edits and caret moves only change the field.
    switch (widgets::text_field::key(*rename_field, event, clipboard)) {
    case widgets::TextFieldResult::Submit: commit_rename(actions); break;
    case widgets::TextFieldResult::Cancel:
        rename_track.reset();
        rename_field.reset();
        break;
    case widgets::TextFieldResult::Unchanged:
    case widgets::TextFieldResult::Changed: break;
    }
    return true;
}

// Input-method text goes only to the rename field; with no field open, returning false lets it
// pass on.
bool ArrangementView::ime(const views::ViewModel&, const views::TextInput& input, views::Actions&) {
    if (!rename_field) return false;
    widgets::text_field::ime_input(*rename_field, input);
    return true;
}

void ArrangementView::hover_changed(bool hovered, views::Actions& actions) {
    // Leaving the view settles the rename as a press elsewhere does; commit_rename is called
    // whether or not a rename is open.
    if (!hovered) commit_rename(actions);
}

// Works in two passes. Automation lanes come first, because a lane lies inside the track area and
// its help must win over whatever hit_test reports beneath it. Then the hit under the pointer
// picks a title, a manual anchor, a highlight rect and a pointer shape.
views::HoverHelp ArrangementView::hover_help(const views::ViewModel& model, Rect rect, float x, float y) {
    const model::ProjectRecord& song = *model.project;
    const ArrangementLayout layout = ArrangementLayout::of(rect);
    const std::vector<TrackRow> rows = track_rows(song, track_heights);
    for (const LaneRect& lane : visible_lanes(song, layout, rows, scroll_y)) {
        // Skips lanes whose rect is unusable, lanes the pointer is not in, and lanes with no curve
        // description.
        if (!lane.rect.usable() || !Rect::contains(lane.rect, x, y)) continue;
        const auto description = model::curve_description(song, lane.target);
        if (!description) continue;
        HoverHelp help;
        help.title = lane_name(model, lane.target, *description);
        help.description = localization::format_message(*model.localizer, "automation-lane-hint", {{"key", "Ctrl"}});
        help.manual_anchor = "automation#automation-points";
        help.anchor = lane.rect;
        help.pointer = PointerShape::Hand;
        return help;
    }

    const Rect& tracks = layout.tracks;
    const ArrangementHit hit = hit_test(song, rows, rect, pixels_per_beat, scroll_x, scroll_y, x, y);
    // Clip handles anchor their help to an 8 × 8 square centred on the pointer, e.g. pointer (220,
    // 182) gives {216, 178, 8, 8}.
    const Rect at_pointer{x - 4, y - 4, 8, 8};
    return std::visit(
        [&](const auto& h) -> HoverHelp {
            using H = std::decay_t<decltype(h)>;
            if constexpr (std::is_same_v<H, ArrangementHit::AddTrackButton>) {
                // The add-track rect starts 31 px left of the track area and 6 px below the view's
                // top, 26 × 24, matching where it is drawn.
                return titled(model, "track-add", "tracks#add-track", {tracks.x - 31, rect.y + 6, 26, 24},
                              PointerShape::Hand);
            } else if constexpr (std::is_same_v<H, ArrangementHit::RulerUpper>) {
                HoverHelp help = titled(model, "transport-loop", "transport#loop",
                                        {tracks.x, rect.y, tracks.width, layout.ruler.height},
                                        PointerShape::ResizeHorizontal);
                // The loop help also lists the keys bound to the loop command.
                help.keys = command_keys(model, "transport.loop");
                return help;
            } else if constexpr (std::is_same_v<H, ArrangementHit::RulerLower>) {
                return shape(PointerShape::Hand);
            } else if constexpr (std::is_same_v<H, ArrangementHit::TrackHeader>) {
                // Finds the hovered track's row to get its on-screen top (scroll removed) and
                // nesting depth; if no row matches, both stay 0.
                float top = 0, depth = 0;
                for (const TrackRow& row : rows)
                    if (row.track == h.track) {
                        top = tracks.y + row.top - scroll_y;
                        depth = static_cast<float>(row.depth);
                    }
                // Buttons start 14 px in and shift 12 px per depth level; mute, solo and arm are
                // 18 px squares 20 px apart, 26 px below the row top. Example: vocal at depth 0
                // with top 164 puts arm at {54, 190, 18, 18}.
                const float bx = rect.x + 14 + 12 * depth;
                switch (h.part) {
                case HeaderPart::Mute:
                    return titled(model, "track-mute", "tracks#mute", {bx, top + 26, 18, 18}, PointerShape::Hand);
                case HeaderPart::Solo:
                    return titled(model, "track-solo", "tracks#solo", {bx + 20, top + 26, 18, 18}, PointerShape::Hand);
                case HeaderPart::Arm: {
                    // The arm text follows state: recording on this armed track, merely armed, or
                    // unarmed. An unarmed instrument track gets the notes description and any
                    // other track gets the default one, so another track reads as unarmed even
                    // while recording.
                    const bool armed = model.playback.armed_track == h.track;
                    std::string_view title = "track-arm", description = "track-arm-description";
                    if (armed && model.playback.recording) {
                        title = "track-recording";
                        description = "track-recording-description";
                    } else if (armed) {
                        title = "track-armed";
                        description = "track-armed-description";
                    } else if (model::track_instrument(song, h.track)) {
                        description = "track-arm-notes-description";
                    }
                    HoverHelp help =
                        titled(model, title, "samples#record", {bx + 40, top + 26, 18, 18}, PointerShape::Hand);
                    help.keys = command_keys(model, "track.arm");
                    help.description = message_text(model, description);
                    return help;
                }
                case HeaderPart::Volume:
                    // The volume box is 36 × 18 and ends 7 px left of the track area, at the same
                    // height as the buttons.
                    return titled(model, "track-volume", "tracks#volume", {tracks.x - 43, top + 26, 36, 18},
                                  PointerShape::ResizeVertical);
                case HeaderPart::ResizeEdge: return shape(PointerShape::ResizeVertical);
                // The name shows a text cursor whenever any rename field is open, whichever track
                // it belongs to.
                case HeaderPart::Name: return shape(rename_field ? PointerShape::Text : PointerShape::Arrow);
                case HeaderPart::Background: return shape(PointerShape::Arrow);
                }
                return shape(PointerShape::Arrow);
            } else if constexpr (std::is_same_v<H, ArrangementHit::Clip>) {
                switch (h.part) {
                case ClipPart::FadeInHandle:
                    return titled(model, "clip-handle-fade-in", "samples#fades", at_pointer,
                                  PointerShape::ResizeHorizontal);
                case ClipPart::FadeOutHandle:
                    return titled(model, "clip-handle-fade-out", "samples#fades", at_pointer,
                                  PointerShape::ResizeHorizontal);
                case ClipPart::LevelLine:
                    return titled(model, "clip-handle-level", "samples#clip-level", at_pointer,
                                  PointerShape::ResizeVertical);
                case ClipPart::Body: {
                    // The body shows Grabbing only while a clip move drag is held.
                    const bool moving = drag && std::holds_alternative<MoveClipsDrag>(*drag);
                    return shape(moving ? PointerShape::Grabbing : PointerShape::Grab);
                }
                case ClipPart::LeftEdge:
                case ClipPart::RightEdge: return shape(PointerShape::ResizeHorizontal);
                }
                return shape(PointerShape::Arrow);
            } else if constexpr (std::is_same_v<H, ArrangementHit::TrackLaneBottom>) {
                return shape(PointerShape::ResizeVertical);
            } else {
                return shape(PointerShape::Arrow);
            }
        },
        hit.value);
}

// Returns nothing outside the track area or when no beat can be computed. Otherwise it returns the
// snapped time and an x from that beat, clamped to the area's left edge. It also returns the width
// to the area's right edge and a track slot.
std::optional<views::DropTarget> ArrangementView::drop_target(const views::ViewModel& model, Rect rect, float x,
                                                              float y) {
    const model::ProjectRecord& song = *model.project;
    const ArrangementLayout layout = ArrangementLayout::of(rect);
    const Rect& tracks = layout.tracks;
    if (!Rect::contains(tracks, x, y)) return std::nullopt;
    const std::vector<TrackRow> rows = track_rows(song, track_heights);
    // Converts y into content coordinates by undoing the vertical scroll, so it compares directly
    // against row spans.
    const float at = y - tracks.y + scroll_y;
    const TrackRow* row = nullptr;
    for (const TrackRow& r : rows)
        if (r.top <= at && at < r.top + r.total_height) {
            row = &r;
            break;
        }
    // Snapping is forced on by the last argument, so drops land on the grid whatever modifiers are
    // held.
    const std::optional<units::Rational> time = snapped_beat(*this, song, tracks, x, true);
    if (!time) return std::nullopt;
    views::DropTarget target;
    target.time = *time;
    // A time scrolled off to the left still starts at the area's left edge, and the width never
    // goes negative.
    target.x = std::max(x_of_beat(rational::to_beats(*time), tracks, scroll_x, pixels_per_beat), tracks.x);
    target.width = std::max(tracks.x + tracks.width - target.x, 0.0f);
    target.pixels_per_beat = pixels_per_beat;
    // An existing track is offered only when the pointer is over a row whose track has no
    // instrument. Over an instrument track or below every row, a new track is proposed.
    if (row && !model::track_instrument(song, row->track)) {
        target.track = {views::DropTrack::Existing{row->track}};
        target.y = tracks.y + row->top - scroll_y;
        target.height = row->track_height;
    } else {
        target.track = {views::DropTrack::New{}};
        // The new slot sits just below the last row, e.g. five 64 px rows from 36 give 356; with
        // no rows it is the area's scrolled top.
        target.y = rows.empty() ? tracks.y - scroll_y : tracks.y + rows.back().top + rows.back().total_height - scroll_y;
        target.height = default_track_height;
    }
    return target;
}

}  // namespace morvalet::arrangement
