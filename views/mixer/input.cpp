// The mixer's pointer, keys, typed text and the ends of drags and hovers.
#include <cmath>

#include "commands/field.hpp"
#include "model/project.hpp"
#include "views/helpers.hpp"
#include "views/history_popup.hpp"
#include "views/mixer/view.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"
#include "widgets/text_field.hpp"

namespace morvalet::mixer {
namespace mixer_input {

using studio::Action;
using studio::GestureStep;

// Same wrapper over render::Rect::contains as in the help code.
bool inside(const Rect& rect, float x, float y) { return render::Rect::contains(rect, x, y); }

// Turns a control's event into actions. A drag is bracketed by Gesture Begin and End or Cancel,
// with a Step for each valid value, and Set becomes a single Edit. An invalid value drops only its
// Step or Edit, never Begin, End or Cancel, so a gesture stays balanced. For example, DragBegan
// with pan 1.5 yields just Begin.
void push_value_result(widgets::ValueEvent event, views::Actions& actions, bool valid, command::EditCommand edit) {
    // Each call wraps one step and appends it. edit is moved at most once, because no case uses it
    // twice.
    auto gesture = [&](GestureStep step) { actions.push_back(Action{Action::Gesture{std::move(step)}}); };
    switch (event) {
    case widgets::ValueEvent::None: return;
    case widgets::ValueEvent::DragBegan:
        gesture(GestureStep{GestureStep::Begin{}});
        if (valid) gesture(GestureStep{GestureStep::Step{std::move(edit)}});
        return;
    case widgets::ValueEvent::Changed:
        if (valid) gesture(GestureStep{GestureStep::Step{std::move(edit)}});
        return;
    case widgets::ValueEvent::DragEnded: gesture(GestureStep{GestureStep::End{}}); return;
    case widgets::ValueEvent::DragCancelled: gesture(GestureStep{GestureStep::Cancel{}}); return;
    case widgets::ValueEvent::Set:
        if (valid) actions.push_back(Action{Action::Edit{std::move(edit)}});
        return;
    }
}

// Pushes a Menu action holding the earlier-values popup for that field on that track, anchored at
// the control that was pressed.
void open_history(const studio::ViewModel& model, command::FieldKind kind, ObjectId track, Rect anchor,
                  views::Actions& actions) {
    actions.push_back(Action{Action::Menu{history::earlier_values_popup(model, command::Field::of(kind, track), track,
                                                                        "history-undo-one-track", anchor)}});
}

// The controls of a strip in the order keys look for them: the fader, then
// the knob on track strips.
template <typename Visit>
bool each_control(StripState& state, StripKind kind, Visit visit) {
    // The fader is always offered first. The bool tells the visitor whether it is handling the
    // pan. Master strips never reach the pan, and the search stops at the first control that
    // reports the key used.
    if (visit(state.volume, false)) return true;
    return kind == StripKind::Track && visit(state.pan.control, true);
}

}  // namespace mixer_input

void push_pan_result(widgets::ValueEvent event, ObjectId track, views::Actions& actions, double value) {
    // Pan is valid only when finite and within −1 … 1; it is then narrowed to float for SetPan.
    const bool valid = std::isfinite(value) && std::fabs(value) <= 1;
    mixer_input::push_value_result(event, actions, valid, command::edit::SetPan{track, static_cast<float>(value)});
}

void push_volume_result(widgets::ValueEvent event, ObjectId track, views::Actions& actions, double value) {
    // Volume is valid from −60 to +12 dB. The bounds sit a hair past both ends, so a value just
    // outside through rounding still counts, while −60.1 or 12.1 is dropped.
    const bool valid = std::isfinite(value) && value >= -60.000002 && value <= 12.0000005;
    mixer_input::push_value_result(event, actions, valid,
                                   command::edit::SetVolume{track, static_cast<float>(value)});
}

// Wheels scroll, and a primary press on the overs row forgets them. Otherwise every strip's knob,
// fader and buttons see the event, so a drag begun on one strip still gets moves and releases
// wherever the pointer goes. Layouts use the current scroll_x so hits match what is drawn.
void MixerView::pointer(const views::ViewModel& model, const views::PointerEvent& event, Rect rect,
                        views::Actions& actions) {
    using mixer_input::inside;
    const model::ProjectRecord& song = *model.project;
    if (event.kind == views::PointerKind::Wheel) {
        // The larger axis scrolls, so (30, 5) moves by 30. clamp_scroll keeps the result in range,
        // and a NaN or infinite delta leaves scroll_x unchanged.
        const float d = std::fabs(event.wheel_y) > std::fabs(event.wheel_x) ? event.wheel_y : event.wheel_x;
        if (std::isfinite(d)) scroll_x = clamp_scroll(song, rect.width, scroll_x + d);
        return;
    }
    const bool press = event.kind == views::PointerKind::Press || event.kind == views::PointerKind::SecondaryPress;
    // Only presses are cut off outside the view. Moves and releases still pass, so a drag can end
    // outside it.
    if (press && !inside(rect, event.x, event.y)) return;
    const std::vector<StripLayout> layouts = strip_layouts(song, rect, scroll_x);
    // Only a primary press forgets the overs, and it returns before any strip sees the event.
    if (const std::optional<MeterPanelLayout> panel = meter_panel_layout(layouts, rect);
        panel && event.kind == views::PointerKind::Press && inside(panel->overs, event.x, event.y)) {
        actions.push_back(studio::Action{studio::Action::Command{"mixer.forget-overs"}});
        return;
    }
    for (const StripLayout& strip : layouts) {
        // The state is kept per track in strips across calls; control values, focus and drag state
        // live there between events.
        StripState& state = strip_state(*this, *model.localizer, *strip.track);
        const ObjectId track = strip.track->id;
        const bool on_track = strip.kind == StripKind::Track;
        const Rect knob = strip.knob_hit();
        const Rect fader = strip.fader_hit();
        if (on_track) {
            // The knob sees every event on track strips, including a secondary press, before the
            // history check below.
            const widgets::ValueEvent result = widgets::value::drag(state.pan.control, event, knob, true).first;
            push_pan_result(result, track, actions, state.pan.control.value);
        }
        // A secondary press on the fader or the knob opens the history and returns. The fader
        // drag, the selection and all later strips never see it.
        if (event.kind == views::PointerKind::SecondaryPress) {
            if (inside(fader, event.x, event.y)) {
                mixer_input::open_history(model, command::FieldKind::track_volume, track, fader, actions);
                return;
            }
            if (on_track && inside(knob, event.x, event.y)) {
                mixer_input::open_history(model, command::FieldKind::track_pan, track, knob, actions);
                return;
            }
        }
        const widgets::ValueEvent result = widgets::value::drag(state.volume, event, fader, true).first;
        push_volume_result(result, track, actions, state.volume.value);
        // Keys go to the control under the pointer.
        state.volume.focused = inside(fader, event.x, event.y);
        if (on_track) state.pan.control.focused = inside(knob, event.x, event.y);

        if (on_track) {
            // button_pointer reports a finished click, which a release elsewhere is not. The edit
            // asks for the opposite of the song's stored flag.
            if (widgets::button_pointer(state.mute, event, *strip.mute))
                actions.push_back(
                    studio::Action{studio::Action::Edit{command::edit::Mute{track, !strip.track->mixer.muted}}});
            if (widgets::button_pointer(state.solo, event, *strip.solo))
                actions.push_back(
                    studio::Action{studio::Action::Edit{command::edit::Solo{track, !strip.track->mixer.soloed}}});
        } else if (widgets::button_pointer(state.mono, event, *strip.mono)) {
            actions.push_back(studio::Action{studio::Action::Command{"mixer.mono"}});
        }

        // Only a primary press on a track strip selects. The master's mono check yields just its
        // command.
        if (on_track && event.kind == views::PointerKind::Press && inside(strip.strip, event.x, event.y)) {
            // Only the tracks change: the grid, the strength and the open
            // clip stay as the person chose them.
            studio::Selection selection = views::clone_selection(model.selection);
            // Clips and notes are cleared; strength, grid and the editor clip come through from
            // the clone unchanged.
            selection.tracks = {track};
            selection.clips.clear();
            selection.notes.clear();
            actions.push_back(studio::Action{studio::Action::GoToPlace{std::move(selection)}});
        }
    }
}

// Keys need no geometry, so layouts are built on an empty rect at scroll 0 just to visit each
// strip in order. A control takes keys only while focused, typing or dragging. The first control
// that uses the key returns true; false lets the key go on to the shortcuts.
bool MixerView::key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) {
    const std::vector<StripLayout> layouts = strip_layouts(*model.project, {0, 0, 0, 0}, 0);
    for (const StripLayout& strip : layouts) {
        StripState& state = strip_state(*this, *model.localizer, *strip.track);
        const ObjectId track = strip.track->id;
        const bool used = mixer_input::each_control(state, strip.kind, [&](widgets::ValueControl& control, bool pan) {
            if (!control.focused && !control.edit && control.drag == widgets::DragState::Idle) return false;
            const bool was_typing = control.edit.has_value();
            const widgets::ValueEvent result = widgets::value::key(control, event, clipboard);
            if (pan)
                push_pan_result(result, track, actions, control.value);
            else
                push_volume_result(result, track, actions, control.value);
            // While a field was open before the key, the key counts as used even when it produced
            // nothing, so typing takes every key. Otherwise the key counts only if it produced an
            // event.
            return was_typing || result != widgets::ValueEvent::None;
        });
        if (used) return true;
    }
    return false;
}

// Typed text goes to the first open field in the stored strips, volume before pan. With no open
// field the text is not taken.
bool MixerView::ime(const views::ViewModel&, const views::TextInput& input, views::Actions&) {
    for (auto& [track, state] : strips) {
        for (widgets::ValueControl* control : {&state.volume, &state.pan.control}) {
            if (!control->edit) continue;
            widgets::text_field::ime_input(*control->edit, input);
            return true;
        }
    }
    return false;
}

// Every control still dragging gets its press_value back and goes idle, undoing the drag locally.
// No actions are pushed.
void MixerView::drag_ended(const views::ViewModel&, views::Actions&) {
    for (auto& [track, state] : strips) {
        for (widgets::ValueControl* control : {&state.volume, &state.pan.control}) {
            if (control->drag == widgets::DragState::Idle) continue;
            control->value = control->press_value;
            control->drag = widgets::DragState::Idle;
        }
    }
}

// Leaving the view drops open fields without an edit and unfocuses every control, so later keys
// pass on.
void MixerView::hover_changed(bool hovered, views::Actions&) {
    if (hovered) return;
    for (auto& [track, state] : strips) {
        for (widgets::ValueControl* control : {&state.volume, &state.pan.control}) {
            control->edit.reset();
            control->focused = false;
        }
    }
}

// Every stored strip counts, shown or scrolled away, so an off-screen meter that is still moving
// keeps frames coming.
bool MixerView::animating(const views::ViewModel&, double) {
    // The peak line falls a second after the level may have: both must be
    // at the floor before the frames can stop.
    for (const auto& [track, state] : strips)
        for (const ChannelMeter* meter : {&state.left, &state.right})
            if (meter->level_db > meter_floor_db || meter->peak_db > meter_floor_db) return true;
    return false;
}

}  // namespace morvalet::mixer
