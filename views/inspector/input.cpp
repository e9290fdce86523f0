// The inspector's pointer events, keys, typed text, cancelled drags and the
// loss of the keyboard focus.
#include <algorithm>
#include <cmath>

#include "commands/field.hpp"
#include "model/project.hpp"
#include "views/history_popup.hpp"
#include "views/inspector/controls.hpp"
#include "views/inspector/layout.hpp"
#include "views/inspector/values.hpp"
#include "views/inspector/view.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"
#include "widgets/text_field.hpp"

namespace morvalet::inspector {
namespace input_parts {

using studio::Action;

// Works out the command field and the object whose undo history gives a knob's earlier values,
// then pushes a menu action with that popup anchored at the knob's rectangle. Volume and pan read
// the track and its track undo entry. A send reads the send object. A device parameter reads the
// device and uses the device undo entry.
void open_knob_history(const views::ViewModel& model, const ControlTarget& target, ObjectId track, Rect anchor,
                       views::Actions& actions) {
    command::Field field = command::Field::of(command::FieldKind::track_volume, track);
    ObjectId object = track;
    std::string_view undo = "history-undo-one-track";
    switch (target.kind) {
    case ControlTarget::Kind::Volume: break;
    case ControlTarget::Kind::Pan: field = command::Field::of(command::FieldKind::track_pan, track); break;
    case ControlTarget::Kind::Send:
        field = command::Field::of(command::FieldKind::send_level, target.object);
        object = target.object;
        break;
    case ControlTarget::Kind::Parameter:
        field = command::Field::device_parameter(target.object, target.parameter);
        object = target.object;
        undo = "history-undo-one-device";
        break;
    }
    actions.push_back(Action{Action::Menu{history::earlier_values_popup(model, field, object, undo, anchor)}});
}

// A control counts as busy while it has focus, holds a typed edit or is in any drag state but
// Idle. Only busy controls are offered keys.
bool busy(const widgets::ValueControl& control) {
    return control.focused || control.edit || control.drag != widgets::DragState::Idle;
}

}  // namespace input_parts

// The state is refreshed from the readings before anything else, so the layout and the controls
// see current values.
void InspectorView::pointer(const views::ViewModel& model, const views::PointerEvent& event, Rect rect,
                            views::Actions& actions) {
    const model::TrackRecord* track = inspected_track(model);
    if (!track) return;
    const InspectorReadings data = readings(model);
    refresh(state, model, data, *track);
    // The header is 36 px tall, or the whole pane if that is shorter, the same rule the layout
    // uses.
    const float hh = std::min(rect.height, 36.0f);
    if (event.kind == views::PointerKind::Wheel) {
        // Non-finite wheel steps are dropped. Scroll stays within [0, content height minus visible
        // body]. Example: a 900 px pane, 36 px header and 1200 px of content allow scroll from 0
        // to 336.
        if (std::isfinite(event.wheel_y))
            state.scroll = std::min(std::max(state.scroll + event.wheel_y, 0.0f),
                                    std::max(state.content_height - (rect.height - hh), 0.0f));
        return;
    }
    // Rebuilt for every event from the current state, so hit tests match what the last draw
    // placed.
    InspectorLayout layout = inspector::layout(state, *model.project, track->id, rect);
    // A secondary press on a knob opens its history and ends handling of the event there.
    if (event.kind == views::PointerKind::SecondaryPress)
        for (const KnobCell& cell : layout.knobs)
            if (Rect::contains(cell.rect, event.x, event.y)) {
                input_parts::open_knob_history(model, cell.target, track->id, cell.rect, actions);
                return;
            }
    if (event.kind == views::PointerKind::Press && event.y < rect.y + hh) {
        // Nothing scrolled behind the header takes a press there.
        layout.knobs.clear();
        layout.segmented_rows.clear();
        layout.displays.clear();
        layout.group_tabs.clear();
        layout.drop_down_rows.clear();
        layout.toggle_rows.clear();
        layout.more_buttons.clear();
        layout.device_cards.clear();
        layout.instrument_button.reset();
        layout.add_effect = {};
    }
    // What remains of the layout goes to the shared control handling.
    pointer_controls(state, model, data, event, *track, layout, actions);
}

// Keys are tried in order: a name edit takes every key, then Escape closes the palette, then Tab
// moves focus, then busy knobs.
bool InspectorView::key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) {
    const model::TrackRecord* track = inspected_track(model);
    if (!track) return false;
    if (state.name_edit) {
        // Submit commits the new name and Cancel drops the edit. Either way the key counts as
        // handled.
        switch (widgets::text_field::key(*state.name_edit, event, clipboard)) {
        case widgets::TextFieldResult::Submit: commit_name_edit(state, track->id, actions); break;
        case widgets::TextFieldResult::Cancel: state.name_edit.reset(); break;
        default: break;
        }
        return true;
    }
    if (event.key == views::Key::Escape && state.palette_open) {
        state.palette_open = false;
        return true;
    }
    if (event.key == views::Key::Tab) {
        std::vector<ControlTarget> order;
        // After a draw, the Tab order is the knob order of the layout at the last drawn rectangle.
        // Before any draw it comes from the track's own control list.
        if (state.drawn) {
            for (const KnobCell& cell : inspector::layout(state, *model.project, track->id, state.last_rect).knobs)
                order.push_back(cell.target);
        } else {
            order = controls_of_track(*model.project, track->id);
        }
        // With nothing to focus, Tab is still taken so it doesn't move focus elsewhere.
        if (order.empty()) return true;
        std::optional<std::size_t> current;
        // If several controls report focus, the last one in order counts as current.
        for (std::size_t i = 0; i < order.size(); ++i)
            if (const auto found = state.controls.find(order[i]); found != state.controls.end() && found->second.control.focused)
                current = i;
        std::size_t next = 0;
        // The order wraps both ways. With 4 knobs, Shift-Tab from index 0 gives (0+4-1)%4 = 3, and
        // with none focused it gives the last. Tab from 3 gives 0, and with none focused it gives
        // the first.
        if (event.shift)
            next = current ? (*current + order.size() - 1) % order.size() : order.size() - 1;
        else
            next = current ? (*current + 1) % order.size() : 0;
        // Focus ends up only on the record for order[next]. A target without a record leaves every
        // control unfocused.
        for (auto& [target, knob] : state.controls) {
            knob.control.focused = target == order[next];
            knob.control.focus_visible = knob.control.focused;
        }
        return true;
    }
    for (auto& [target, knob] : state.controls) {
        widgets::ValueControl& control = knob.control;
        if (!input_parts::busy(control)) continue;
        const bool owns_keys = control.focused || control.edit.has_value();
        const bool typed = control.edit.has_value();
        // The value before the key is kept so the step can be worked out from it. `!typed` marks a
        // keyboard step rather than a typed entry.
        const double before = control.value;
        const widgets::ValueEvent outcome = widgets::value::key(control, event, clipboard);
        if (outcome == widgets::ValueEvent::Set)
            control.value = knob_step_value(target, *model.project, before, control.value, !typed);
        // A cancelled drag also closes the open gesture.
        if (outcome == widgets::ValueEvent::DragCancelled) state.gesture_open = false;
        apply_value_outcome(outcome, target, track->id, control.value, actions);
        // A control that is only dragging, and whose key brought no outcome, lets later controls
        // and the caller have the key.
        if (owns_keys || outcome != widgets::ValueEvent::None) return true;
    }
    return false;
}

// A name edit gets the composed text first. Otherwise the first knob holding a typed edit gets it.
bool InspectorView::ime(const views::ViewModel&, const views::TextInput& input, views::Actions&) {
    if (state.name_edit) {
        widgets::text_field::ime_input(*state.name_edit, input);
        return true;
    }
    for (auto& [target, knob] : state.controls)
        if (knob.control.edit) {
            widgets::text_field::ime_input(*knob.control.edit, input);
            return true;
        }
    return false;
}

void InspectorView::drag_ended(const views::ViewModel&, views::Actions&) {
    // The window takes back an open gesture itself; only the marks go here.
    for (auto& [target, knob] : state.controls) {
        widgets::ValueControl& control = knob.control;
        if (control.drag == widgets::DragState::Idle) continue;
        // Each dragging control goes back to the value it had when pressed.
        control.drag = widgets::DragState::Idle;
        control.value = control.press_value;
    }
    state.move.armed = false;
    state.equalizer.active = false;
    state.gesture_open = false;
}

// Leaving the pane clears knob focus and drops typed knob edits without applying them. The name
// edit goes through commit_name_edit for the inspected track.
void InspectorView::hover_changed(bool hovered, views::Actions& actions) {
    if (hovered) return;
    for (auto& [target, knob] : state.controls) {
        knob.control.focused = false;
        knob.control.focus_visible = false;
        knob.control.edit.reset();
    }
    if (state.track) commit_name_edit(state, *state.track, actions);
}

views::HoverHelp InspectorView::hover_help(const views::ViewModel& model, Rect rect, float x, float y) {
    // Readings are fetched fresh for each query, so loads and levels are current.
    return inspector_hover_help(state, model, readings(model), rect, x, y);
}

}  // namespace morvalet::inspector
