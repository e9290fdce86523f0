// The note editor's pointer input: the header's controls and menus, presses
// by what lies under them, the drags they start, releases, the context menu
// and the wheel. Every change of notes goes out as an edit or as the steps
// of one gesture.
#include <algorithm>
#include <cmath>

#include "commands/clipboard.hpp"
#include "localization/localizer.hpp"
#include "model/records.hpp"
#include "views/helpers.hpp"
#include "views/key_menu.hpp"
#include "views/note_editor/header.hpp"
#include "views/note_editor/input.hpp"
#include "views/note_editor/open_clip.hpp"
#include "views/note_editor/step_view.hpp"
#include "views/note_editor/view.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::note_editor {
namespace {

using studio::Action;
using studio::GestureStep;
using units::Rational;
using views::Actions;
using views::PointerEvent;
using views::PointerKind;
namespace edit = command::edit;

// Pixels the pointer must travel from its press before a press turns into a drag. Moving notes
// measures the straight-line distance, resizing only the horizontal distance, velocity only the
// vertical distance, and an empty press the straight-line distance before it becomes a marquee.
constexpr float threshold = 3;

// Navigation replaces the whole selection. Callers therefore clone the current selection and
// change one part, so every other part of it is kept.
void select(Actions& actions, studio::Selection selection) {
    actions.push_back(Action{Action::GoToPlace{std::move(selection)}});
}
// Closes the gesture that step_once_begun opened, so the steps sent so far are committed together.
void end_gesture(Actions& actions) { actions.push_back(Action{Action::Gesture{GestureStep{GestureStep::End{}}}}); }
// A step, opening the gesture first when this is the drag's first change.
void step_once_begun(bool& begun, Actions& actions, command::EditCommand command) {
    // The flag belongs to the drag itself, so a drag opens at most one gesture. end_drag and
    // release read the same flag to decide whether an End is owed.
    if (!begun) {
        begun = true;
        actions.push_back(Action{Action::Gesture{GestureStep{GestureStep::Begin{}}}});
    }
    actions.push_back(Action{Action::Gesture{GestureStep{GestureStep::Step{std::move(command)}}}});
}

// The straight-line pixel distance between the press point and the pointer.
float distance(Point a, float x, float y) { return std::hypot(x - a.x, y - a.y); }

// The step of the selected grid under the song's time signature. An empty result is passed on to
// snapping unchanged.
std::optional<Rational> grid_step_of(const studio::ViewModel& model) {
    const model::TimeSignatureRecord& signature = model.project->time_signature;
    return views::grid_step(model.selection.grid, signature.beat_unit, signature.beats_per_bar);
}

// Ends whatever drag is held; a begun gesture is committed, never left open.
void end_drag(NoteEditorView& view, Actions& actions) {
    // A drag that never crossed the threshold has sent no Begin, so it gets no End either.
    if (view.drag && gesture_begun(*view.drag)) end_gesture(actions);
    view.drag.reset();
    // Cleared together with the drag, so pointer() never compares a stale clip against the open
    // one.
    view.drag_clip.reset();
}

// Records the clip that was open at the press. pointer() ends the drag once the editor shows a
// different clip.
void start_drag(NoteEditorView& view, NoteDrag drag, const studio::ViewModel& model) {
    view.drag = std::move(drag);
    view.drag_clip = model.selection.editor_clip;
}

// Builds one menu entry from a label, the action it triggers and whether it shows a check mark.
studio::MenuEntry entry(std::string label, Action action, bool checked) {
    studio::MenuEntry e;
    e.label = std::move(label);
    e.checked = checked;
    e.action = std::move(action);
    return e;
}

// The flag is true for the header's menus, which are anchored to a control, and false for the
// context menu, which is anchored at the pointer.
void open_menu(Actions& actions, std::vector<studio::MenuEntry> entries, Rect anchor, bool header) {
    actions.push_back(Action{Action::Menu{studio::PopupMenu{std::move(entries), anchor, header}}});
}

// Each entry's index is the grid kind stored in selection.grid. Choosing an entry navigates to a
// copy of the selection that differs only in grid, and only the current kind is checked.
void grid_menu(const studio::ViewModel& model, Rect anchor, Actions& actions) {
    std::vector<studio::MenuEntry> entries;
    for (std::uint8_t kind = 0; kind < grid_names.size(); ++kind) {
        studio::Selection selection = views::clone_selection(model.selection);
        selection.grid = kind;
        entries.push_back(entry(std::string(grid_names[kind]), Action{Action::GoToPlace{std::move(selection)}},
                                kind == model.selection.grid));
    }
    open_menu(actions, std::move(entries), anchor, true);
}

// Strength lives in the selection, so choosing it is navigation rather than an edit. There are
// four fixed choices, and none is checked when the current value is another number.
void strength_menu(const studio::ViewModel& model, Rect anchor, Actions& actions) {
    std::vector<studio::MenuEntry> entries;
    for (std::uint8_t percent : {100, 75, 50, 25}) {
        studio::Selection selection = views::clone_selection(model.selection);
        selection.strength = percent;
        entries.push_back(entry(percent_text(percent), Action{Action::GoToPlace{std::move(selection)}},
                                percent == model.selection.strength));
    }
    open_menu(actions, std::move(entries), anchor, true);
}

// Swing is song data, so each entry is a SetSwing edit instead of a selection change. No entry is
// checked when the song's swing is not one of these seven values.
void swing_menu(const studio::ViewModel& model, Rect anchor, Actions& actions) {
    std::vector<studio::MenuEntry> entries;
    for (std::uint8_t percent : {0, 10, 20, 30, 50, 75, 100})
        entries.push_back(entry(percent_text(percent), Action{Action::Edit{edit::SetSwing{percent}}},
                                percent == model.project->swing));
    open_menu(actions, std::move(entries), anchor, true);
}

// The key list comes from key_menu_items. The extra entry clears the key with SetKey{nullopt} and
// is never shown checked here.
void key_menu(const studio::ViewModel& model, Rect anchor, Actions& actions) {
    studio::MenuEntry none =
        entry(localization::format_message(*model.localizer, "note-editor-key-none"),
              Action{Action::Edit{edit::SetKey{std::nullopt}}}, false);
    open_menu(actions, views::key_menu_items(*model.project, std::move(none)), anchor, true);
}

// Builds the right-click menu: an optional caption, a fixed list of command entries, and for a
// single note an undo entry. The menu is anchored at a 1 × 1 rect under the pointer.
void context_menu(const studio::ViewModel& model, const PointerEvent& event, Actions& actions) {
    struct Item {
        std::string_view label;
        std::string_view command;
    };
    static constexpr Item items[] = {
        {"note-editor-quantize", "note.quantize"}, {"note-editor-humanize", "note.humanize"},
        {"arrangement-copy", "edit.copy"},         {"arrangement-cut", "edit.cut"},
        {"arrangement-paste", "edit.paste"},       {"arrangement-delete", "edit.delete"},
    };
    std::vector<studio::MenuEntry> entries;
    // A single selected note gets a disabled caption naming its last recorded change. The caption
    // is left out when there is no history or last_change returns nothing.
    std::optional<ObjectId> only_note;
    if (model.selection.notes.size() == 1) only_note = *model.selection.notes.begin();
    if (only_note && model.history != nullptr) {
        if (std::optional<std::string> change = model.history->last_change({*only_note})) {
            studio::MenuEntry caption;
            caption.label = std::move(*change);
            caption.disabled = true;
            entries.push_back(std::move(caption));
        }
    }
    // Every item runs a named command. Its shortcut keys are filled in only when a shortcut table
    // is present.
    for (const Item& item : items) {
        studio::MenuEntry e =
            entry(localization::format_message(*model.localizer, item.label),
                  Action{Action::Command{std::string(item.command)}}, false);
        if (model.shortcut_labels != nullptr) e.keys = model.shortcut_labels->keys_for(item.command);
        entries.push_back(std::move(e));
    }
    // Undoing only this note's changes is offered just when exactly one note is selected.
    if (only_note)
        entries.push_back(entry(localization::format_message(*model.localizer, "history-undo-one-note"),
                                Action{Action::UndoMine{{*only_note}}}, false));
    open_menu(actions, std::move(entries), {event.x, event.y, 1, 1}, false);
}

// A press marks the control under the pointer as both hovered and pressed and clears both on every
// other control. A release clears pressed everywhere and updates hover. Leave clears hover. Wheel
// and secondary presses change nothing.
void update_header_states(NoteEditorView& view, const PointerEvent& event, Rect rect) {
    const HeaderRects rects = HeaderRects::of(rect, view.header_labels);
    for (std::size_t i = 0; i < header_control_count; ++i) {
        ControlState& state = view.header[i];
        const bool hit = point_inside(rects.control(static_cast<HeaderControl>(i)), event.x, event.y);
        switch (event.kind) {
        case PointerKind::Press:
            state.hovered = hit;
            state.pressed = hit;
            break;
        case PointerKind::Release:
            state.pressed = false;
            state.hovered = hit;
            break;
        case PointerKind::Move: state.hovered = hit; break;
        case PointerKind::Leave: state.hovered = false; break;
        case PointerKind::SecondaryPress:
        case PointerKind::Wheel: break;
        }
    }
}

// The zoom by Ctrl + wheel keeping the beat under the pointer in place;
// false when the factor is unusable.
bool zoom(float dy, float p0, float scroll, float anchor, float& pixels_per_beat, float& scroll_x) {
    // f = exp(−0.002 · dy). For example, dy 100 gives f ≈ 0.819, which zooms out, and dy −100
    // gives f ≈ 1.221, which zooms in. The result is clamped to 2 … 640 pixels a beat.
    const double f = std::exp(static_cast<double>(dy) * -0.002);
    // A huge dy overflows to infinity or underflows to 0, and a NaN dy gives NaN. In all three
    // cases false is returned and both outputs are left as they were.
    if (!std::isfinite(f) || f == 0) return false;
    const double p1 = std::clamp(p0 * f, 2.0, 640.0);
    // The beat under the anchor is (scroll + anchor) / p0. The new scroll puts that same beat
    // under the anchor: p0 48, scroll 96, anchor 48 gives beat 3, and at p1 96 the scroll becomes
    // 3 · 96 − 48 = 240. The floor at 0 can shift the beat when zooming out near the start.
    scroll_x = static_cast<float>(std::max(p1 * (static_cast<double>(scroll) + anchor) / p0 - anchor, 0.0));
    pixels_per_beat = static_cast<float>(p1);
    return true;
}

void wheel(NoteEditorView& view, const studio::ViewModel& model, const PointerEvent& event, Rect rect) {
    // With Shift held, the vertical wheel scrolls sideways and vertical scrolling is dropped.
    const float horizontal = event.shift ? event.wheel_y : event.wheel_x;
    const float vertical = event.shift ? 0 : event.wheel_y;
    // The pad view keeps its own layout values. They are written back into the view so that
    // zooming and scrolling start from what was last drawn, and a failed zoom still restores them.
    if (step_view::is_active(view.layouts, model)) {
        const std::optional<StepLayout> pads = step_view::layout(view, model, rect);
        if (!pads) return;
        const float p0 = pads->pixels_per_beat;
        if (event.primary) {
            const float a = std::fmax(event.x, pads->grid.x) - pads->grid.x;
            if (!zoom(event.wheel_y, p0, pads->scroll_x, a, view.pixels_per_beat, view.scroll_x)) {
                view.pixels_per_beat = p0;
                view.scroll_x = pads->scroll_x;
            }
            return;
        }
        view.pixels_per_beat = p0;
        view.scroll_x = std::fmax(pads->scroll_x + horizontal, 0.0f);
        // The furthest the pads can scroll: all rows' height less the visible grid, or 0 when
        // every row fits.
        const float most = std::fmax(static_cast<float>(pads->rows.size()) * pad_row_height - pads->grid.height, 0.0f);
        const float scrolled = std::fmin(std::fmax(pads->pad_scroll_y + vertical, 0.0f), most);
        // A NaN scroll position is reset to 0 instead of being stored.
        view.pad_scroll_y = std::isnan(scrolled) ? 0 : scrolled;
        return;
    }
    const PianoRollLayout roll = PianoRollLayout::of(rect, view.piano_keys);
    if (event.primary) {
        const float a = event.x - roll.notes.x;
        // When the zoom is unusable, pixels_per_beat and scroll_x stay exactly as they were.
        zoom(event.wheel_y, view.pixels_per_beat, view.scroll_x, a, view.pixels_per_beat, view.scroll_x);
        return;
    }
    view.scroll_x = std::fmax(view.scroll_x + horizontal, 0.0f);
    // The vertical scroll is kept between 0 and the rows' total height less the visible notes
    // area.
    view.scroll_y =
        std::fmin(std::fmax(view.scroll_y + vertical, 0.0f), std::fmax(rows_height - roll.notes.height, 0.0f));
}

void move_notes(MoveNotes& drag, const OpenNotes& open, const PointerEvent& event, float pixels_per_beat,
                std::optional<Rational> step, Actions& actions) {
    if (!drag.begun && distance(drag.press, event.x, event.y) < threshold) return;
    // t is the beat where the pressed note's start would land: the pixel offset converted to
    // beats, added to the anchor (the note's start in song beats), and floored at 0.
    const double t = std::max((event.x - drag.press.x) / static_cast<double>(pixels_per_beat) + drag.anchor, 0.0);
    const std::optional<Rational> snapped = snap_beats(t, step);
    const std::optional<Rational> lowest_start = earliest_start(drag.notes);
    if (!snapped || !lowest_start) return;
    // The offset may not move the earliest dragged note before the content start. With an anchor
    // of 2 and an earliest start of 1, a snapped target of 0.5 gives −1.5, which becomes −1.
    const double delta_beats = std::max(rational::to_beats(*snapped) - drag.anchor, -rational::to_beats(*lowest_start));
    const std::optional<Rational> delta = beats_to_rational(delta_beats);
    if (!delta) return;

    // Finds the range of pitches among the dragged notes, so the pitch shift can keep all of them
    // within 0 … 127.
    std::int32_t lowest = 127;
    std::int32_t highest = 0;
    for (const DraggedNote& note : drag.notes) {
        lowest = std::min(lowest, note.semitone);
        highest = std::max(highest, note.semitone);
    }
    // Notes spanning more than the 128 rows (only from a damaged song)
    // leave no room to move in.
    if (-lowest > 127 - highest) return;
    // Moving up raises the pitch, one semitone for each row height travelled, rounded. With notes
    // from 60 to 70, the shift is clamped to −60 … 57.
    const double rows = std::round((drag.press.y - event.y) / row_height);
    if (!std::isfinite(rows)) return;
    const auto semitone_delta = static_cast<std::int32_t>(
        std::clamp(rows, static_cast<double>(-lowest), static_cast<double>(127 - highest)));

    // Copy mode is fixed at the first step, from Alt and whether a copy was made at the press.
    // Pressing or releasing Alt later does not switch modes.
    if (!drag.begun) drag.copying = event.alt && drag.copy.has_value();
    command::EditCommand command;
    // Every step is built from the positions at the press plus the total offset, not from the
    // previous step.
    if (drag.copying) {
        const std::optional<Rational> position = rational::checked_add(*lowest_start, *delta);
        if (!position) return;
        // The copy is pasted at the earliest start plus the offset, transposed by the pitch shift.
        command = edit::PasteNotes{open.content, views::repitch_notes(*drag.copy, semitone_delta), *position};
    } else {
        std::optional<std::vector<edit::NoteMove>> moves = moved_notes(drag.notes, *delta, semitone_delta);
        if (!moves) return;
        command = edit::MoveNotes{open.content, std::move(*moves)};
    }
    step_once_begun(drag.begun, actions, std::move(command));
    // A pitch is sounded only when the pressed note's pitch changes, so purely sideways moves stay
    // silent.
    const std::int32_t sounding = drag.pressed_semitone + semitone_delta;
    if (sounding != drag.sounded_semitone) {
        drag.sounded_semitone = sounding;
        preview_pitch(open.track->id, sounding, actions);
    }
}

void resize_notes(NoteEditorView& view, ResizeNotes& drag, const OpenNotes& open, const PointerEvent& event,
                  std::optional<Rational> step, Actions& actions) {
    if (!drag.begun && std::fabs(event.x - drag.press_x) < threshold) return;
    // t is the beat where the pressed note's end would land. The anchor is that note's end in song
    // beats.
    const double t =
        std::max((event.x - drag.press_x) / static_cast<double>(view.pixels_per_beat) + drag.anchor, 0.0);
    const std::optional<Rational> snapped = snap_beats(t, step);
    if (!snapped || drag.notes.empty()) return;
    Rational shortest = drag.notes.front().length;
    for (const edit::NoteLength& note : drag.notes) shortest = std::min(shortest, note.length);
    // The shortest note may shrink to one grid step, or to 1/960 beat without snapping. With a
    // step of 1/4 and a shortest length of 1, lower is −0.75. With a shortest length of 1/8, lower
    // is 0, so the notes can only grow.
    const bool snapping = step && *step > Rational{};
    const double smallest = snapping ? rational::to_beats(*step) : 1.0 / 960;
    const double lower = std::min(smallest - rational::to_beats(shortest), 0.0);
    const std::optional<Rational> delta = beats_to_rational(std::max(rational::to_beats(*snapped) - drag.anchor, lower));
    if (!delta) return;
    std::optional<std::vector<edit::NoteLength>> lengths = resized_lengths(drag.notes, *delta);
    if (!lengths) return;
    // A step that would leave any note at zero or negative length is dropped entirely.
    for (const edit::NoteLength& length : *lengths)
        if (!(length.length > Rational{})) return;
    // The first dragged note's new length becomes the length of the next note drawn by
    // double-click.
    view.last_note_length = lengths->front().length;
    step_once_begun(drag.begun, actions, edit::ResizeNotes{open.content, std::move(*lengths)});
}

void drag_velocity(VelocityDrag& drag, const OpenNotes& open, const PointerEvent& event, Rect rect,
                   Actions& actions) {
    if (!drag.begun && std::fabs(event.y - drag.press_y) < threshold) return;
    const float bottom = rect.y + rect.height;
    // The lane's top lies velocity_lane_height above the bottom, but never closer than 48 px to
    // the top of the rect.
    const float top = std::fmax(bottom - velocity_lane_height, rect.y + 48);
    // The lane's height less 3 px (at least 1) spans the full 127 steps. On an 83 px lane, 40 px
    // up gives round(40 / 80 · 127) = 64.
    const double d = std::round((drag.press_y - event.y) / std::fmax(bottom - top - 3, 1.0f) * 127);
    if (!std::isfinite(d) || drag.notes.empty()) return;
    std::vector<edit::NoteVelocity> velocities = drag.notes;
    // d is added to each note's velocity at the press and clamped to 1 … 127, so the differences
    // between the notes last until a note hits a limit.
    for (edit::NoteVelocity& note : velocities)
        note.velocity = static_cast<std::uint8_t>(std::clamp(note.velocity + d, 1.0, 127.0));
    drag.shown_velocity = velocities.front().velocity;
    step_once_begun(drag.begun, actions, edit::SetVelocity{open.content, std::move(velocities)});
}

// Hit-tests the press in the piano roll and starts the matching drag: a key preview, a note move
// or resize, an empty press (or a drawn note on double-click), or a velocity drag.
void press_in_piano_roll(NoteEditorView& view, const studio::ViewModel& model, const PointerEvent& event, Rect rect,
                         const OpenNotes& open, Actions& actions) {
    const PianoRollLayout roll = PianoRollLayout::of(rect, view.piano_keys);
    const NoteHit hit = hit_test(roll, view.pixels_per_beat, view.scroll_x, view.scroll_y, clip_origin(*open.clip),
                                 *open.notes, {event.x, event.y});
    if (const auto* key = std::get_if<NoteHit::Key>(&hit.value)) {
        preview_pitch(open.track->id, key->pitch, actions);
        start_drag(view, NoteDrag{KeyPreview{key->pitch}}, model);
    } else if (const auto* note = std::get_if<NoteHit::Note>(&hit.value)) {
        press_note(view, *model.project, model.selection, event, note->note, note->at_end, open, actions);
        // press_note sets view.drag itself, so the clip is recorded here afterwards.
        if (view.drag) view.drag_clip = model.selection.editor_clip;
    } else if (const auto* empty = std::get_if<NoteHit::Empty>(&hit.value)) {
        // A single click waits to become a marquee or a deselect. A double click draws a note, and
        // the primary modifier passed as free turns off grid snapping.
        if (event.clicks < 2)
            start_drag(view, NoteDrag{EmptyPress{{event.x, event.y}}}, model);
        else
            draw_note(view, *model.project, model.selection, event.primary, open, {event.x, event.y}, roll.notes.x,
                      empty->pitch, actions);
    } else if (const auto* bar = std::get_if<NoteHit::VelocityBar>(&hit.value)) {
        std::vector<ObjectId> ids;
        // Dragging the bar of a selected note changes every selected note; dragging any other bar
        // changes only that note.
        if (set_contains(model.selection.notes, bar->note))
            ids = views::ids_of_set(model.selection.notes);
        else
            ids = {bar->note};
        const model::NoteRecord* pressed = find_note(*open.notes, bar->note);
        // The shown velocity starts at the pressed note's velocity, or 0 when the note cannot be
        // found.
        start_drag(view,
                   NoteDrag{VelocityDrag{note_velocities(ids, *open.notes), event.y, false,
                                         pressed != nullptr ? pressed->velocity : std::uint8_t{0}}},
                   model);
    }
}

void press(NoteEditorView& view, const studio::ViewModel& model, const PointerEvent& event, Rect rect,
           Actions& actions) {
    // A drag left over without its release: a begun gesture is committed
    // rather than left open under the next one.
    end_drag(view, actions);
    const HeaderRects header = HeaderRects::of(rect, view.header_labels);
    auto on = [&](const Rect& control) { return point_inside(control, event.x, event.y); };
    // The header menus are checked before the clip lookup, so they open even when no clip is open.
    if (on(header.grid)) return grid_menu(model, header.grid, actions);
    if (on(header.strength)) return strength_menu(model, header.strength, actions);
    if (on(header.swing)) return swing_menu(model, header.swing, actions);
    if (on(header.key)) return key_menu(model, header.key, actions);
    const std::optional<OpenNotes> open = open_clip_notes(*model.project, model.selection);
    if (on(header.layout)) {
        // The layout choice is stored per clip id and flips whatever the clip currently shows.
        if (open) view.layouts[open->clip->id] = !view.shows_pads(model, open->clip->id);
        return;
    }
    // In the pad view, presses outside the quantize button go to step_view, and the piano roll's
    // own controls are never tested.
    if (step_view::is_active(view.layouts, model)) {
        if (on(header.quantize)) {
            actions.push_back(Action{Action::Command{"note.quantize"}});
        } else if (open) {
            step_view::press(view, model, rect, actions, {event.x, event.y});
            if (view.drag) view.drag_clip = model.selection.editor_clip;
        }
        return;
    }
    if (on(header.key_style)) {
        view.piano_keys = !view.piano_keys;
        return;
    }
    if (on(header.quantize)) {
        actions.push_back(Action{Action::Command{"note.quantize"}});
        return;
    }
    if (open) press_in_piano_roll(view, model, event, rect, *open, actions);
}

void move(NoteEditorView& view, const studio::ViewModel& model, const PointerEvent& event, Rect rect,
          Actions& actions) {
    if (!view.drag) return;
    // Pad drags are handled before the clip lookup, because step_view works out its own state.
    if (std::holds_alternative<PaintPads>(*view.drag) || std::holds_alternative<PadRowPreview>(*view.drag)) {
        step_view::move(view, model, rect, actions, {event.x, event.y});
        return;
    }
    const std::optional<OpenNotes> open = open_clip_notes(*model.project, model.selection);
    if (!open) return;
    // Holding the primary modifier drops the grid, so moves and resizes go unsnapped.
    const std::optional<Rational> step = event.primary ? std::nullopt : grid_step_of(model);
    NoteDrag& drag = *view.drag;
    if (auto* preview = std::get_if<KeyPreview>(&drag)) {
        const PianoRollLayout roll = PianoRollLayout::of(rect, view.piano_keys);
        // Only when the piano-style keys are shown, a pointer in the right 40% of the key column
        // counts as on the keys and is passed to key_at as such.
        const bool on_keys = view.piano_keys && event.x >= rect.x && event.x < rect.x + roll.key_column.width &&
                             (event.x - rect.x) / roll.key_column.width >= 0.6f;
        const std::optional<std::int32_t> pitch = key_at(roll.notes, view.scroll_y, event.y, on_keys);
        if (pitch && *pitch != preview->pitch) {
            preview->pitch = *pitch;
            preview_pitch(open->track->id, *pitch, actions);
        }
    } else if (auto* empty = std::get_if<EmptyPress>(&drag)) {
        if (distance(empty->press, event.x, event.y) < threshold) return;
        std::optional<studio::IdSet> base;
        // With Shift, the marquee adds to the current selection; without it, the marquee starts
        // from nothing.
        if (event.shift) base = model.selection.notes;
        drag = NoteDrag{Marquee{empty->press, {event.x, event.y}, std::move(base)}};
        update_marquee(view, *model.project, model.selection, rect, actions);
    } else if (auto* marquee = std::get_if<Marquee>(&drag)) {
        marquee->current = {event.x, event.y};
        update_marquee(view, *model.project, model.selection, rect, actions);
    } else if (auto* moving = std::get_if<MoveNotes>(&drag)) {
        move_notes(*moving, *open, event, view.pixels_per_beat, step, actions);
    } else if (auto* resizing = std::get_if<ResizeNotes>(&drag)) {
        resize_notes(view, *resizing, *open, event, step, actions);
    } else if (auto* velocity = std::get_if<VelocityDrag>(&drag)) {
        drag_velocity(*velocity, *open, event, rect, actions);
    }
}

void release(NoteEditorView& view, const studio::ViewModel& model, Actions& actions) {
    if (!view.drag) return;
    // The drag is moved out and cleared first, so the view holds no drag while the actions for its
    // end are chosen.
    NoteDrag drag = std::move(*view.drag);
    view.drag.reset();
    view.drag_clip.reset();
    // A press on empty space that never moved clears the note selection. Nothing is sent when no
    // notes are selected.
    if (std::holds_alternative<EmptyPress>(drag)) {
        if (!model.selection.notes.empty()) {
            studio::Selection selection = views::clone_selection(model.selection);
            selection.notes.clear();
            select(actions, std::move(selection));
        }
    } else if (auto* moving = std::get_if<MoveNotes>(&drag)) {
        // A move that never began applies the deferred selection, so clicking one note of a
        // selection narrows it to that note.
        if (moving->begun)
            end_gesture(actions);
        else if (moving->pending_selection)
            select(actions, std::move(*moving->pending_selection));
    } else if (gesture_begun(drag)) {
        end_gesture(actions);
    }
}

}  // namespace

void press_note(NoteEditorView& view, const model::ProjectRecord& song, const studio::Selection& selection,
                const PointerEvent& event, ObjectId note_id, bool at_end, const OpenNotes& open, Actions& actions) {
    const model::NoteRecord* pressed = find_note(*open.notes, note_id);
    if (pressed == nullptr) return;
    studio::IdSet selected = selection.notes;
    std::optional<studio::Selection> pending;
    // Shift toggles the note and keeps the rest of the selection.
    if (event.shift) {
        if (!selected.erase(note_id)) selected.insert(note_id);
        studio::Selection toggled = views::clone_selection(selection);
        toggled.notes = selected;
        select(actions, std::move(toggled));
    } else if (set_contains(selected, note_id)) {
        pending = views::clone_selection(selection);
        pending->notes = {note_id};
    } else {
        selected = {note_id};
        studio::Selection only = views::clone_selection(selection);
        only.notes = selected;
        select(actions, std::move(only));
    }
    // A Shift-press that removed the note from the selection starts no drag.
    if (!set_contains(selected, note_id)) return;

    const double origin = clip_origin(*open.clip);
    std::vector<ObjectId> dragged;
    // The dragged notes follow the note map's order, not the order of the selection.
    for (const auto& [id, note] : *open.notes)
        if (selected.contains(id)) dragged.push_back(id);
    // Pressing a note's end resizes all selected notes, and no pitch is sounded.
    if (at_end) {
        ResizeNotes resize;
        for (const ObjectId& id : dragged) resize.notes.push_back({id, open.notes->at(id).length});
        resize.anchor = origin + rational::to_beats(pressed->start) + rational::to_beats(pressed->length);
        resize.press_x = event.x;
        view.drag = NoteDrag{std::move(resize)};
        return;
    }
    const std::int32_t semitone = semitone_of(pressed->pitch);
    preview_pitch(open.track->id, semitone, actions);
    MoveNotes moving;
    moving.pending_selection = std::move(pending);
    for (const ObjectId& id : dragged) {
        const model::NoteRecord& note = open.notes->at(id);
        moving.notes.push_back({id, note.start, semitone_of(note.pitch)});
    }
    // The copy is taken at the press, so an Alt-drag pastes the notes as they were before the
    // drag.
    moving.copy = command::copy_notes(song, open.content, dragged);
    moving.press = {event.x, event.y};
    moving.anchor = origin + rational::to_beats(pressed->start);
    moving.pressed_semitone = semitone;
    moving.sounded_semitone = semitone;
    view.drag = NoteDrag{std::move(moving)};
}

void draw_note(NoteEditorView& view, const model::ProjectRecord& song, const studio::Selection& selection, bool free,
               const OpenNotes& open, Point point, float notes_x, std::int32_t semitone, Actions& actions) {
    // b is the beat under the pointer, counted from the song's start, since the scroll is added
    // back in.
    const double b = (static_cast<double>(point.x) - notes_x + view.scroll_x) / view.pixels_per_beat;
    const std::optional<Rational> grid =
        views::grid_step(selection.grid, song.time_signature.beat_unit, song.time_signature.beats_per_bar);
    std::optional<Rational> start;
    if (!free && grid && *grid > Rational{}) {
        // The start snaps down to the grid cell containing b. With a grid of 1/4 and b 2.6, cells
        // is 10 and the start is 10/4 = 2.5.
        const double cells = std::floor(b / rational::to_beats(*grid));
        // Cell counts beyond 1e12 are rejected before they are turned into a 64-bit integer.
        if (!std::isfinite(cells) || std::fabs(cells) > 1e12) return;
        start = rational::checked_mul(*grid, rational::exact(static_cast<std::int64_t>(cells), 1));
    } else {
        start = beats_to_rational(b);
    }
    if (!start) return;
    const std::optional<Rational> content_start = beats_to_rational(rational::to_beats(*start) - clip_origin(*open.clip));
    // A note that would start before the clip's content is not drawn.
    if (!content_start || *content_start < Rational{}) return;
    // The length is the last resized length, else the grid step, else one beat.
    const Rational length = view.last_note_length.value_or(grid.value_or(rational::exact(1, 1)));
    if (semitone < 0 || semitone > 127) return;
    // The pitch is stored as the semitone × 100, so semitone 64 becomes 6400, and the velocity is
    // 100.
    actions.push_back(Action{Action::Edit{edit::AddNotes{
        open.content, {{*content_start, length, static_cast<std::uint32_t>(semitone) * 100, 100}}}}});
    preview_pitch(open.track->id, semitone, actions);
}

void update_marquee(NoteEditorView& view, const model::ProjectRecord& song, const studio::Selection& selection,
                    Rect rect, Actions& actions) {
    const auto* marquee = view.drag ? std::get_if<Marquee>(&*view.drag) : nullptr;
    const std::optional<OpenNotes> open = open_clip_notes(song, selection);
    if (marquee == nullptr || !open) return;
    const PianoRollLayout roll = PianoRollLayout::of(rect, view.piano_keys);
    const float left = std::fmin(marquee->start.x, marquee->current.x);
    const float right = std::fmax(marquee->start.x, marquee->current.x);
    const float top = std::fmin(marquee->start.y, marquee->current.y);
    const float bottom = std::fmax(marquee->start.y, marquee->current.y);
    // The marquee starts from the base (set with Shift), so the notes it adds join the ones
    // already selected.
    studio::IdSet chosen = marquee->base.value_or(studio::IdSet{});
    const double origin = clip_origin(*open->clip);
    for (const auto& [id, note] : *open->notes) {
        const float row = row_top(roll.notes, semitone_of(note.pitch), view.scroll_y) + 1;
        // Notes are first rejected by their 10 px row band, before their boxes are computed.
        if (!(std::fmin(bottom, row + 10) - std::fmax(top, row) > 0)) continue;
        const NoteBox box = note_box(note, roll.notes, view.pixels_per_beat, view.scroll_x, view.scroll_y, origin);
        const float overlap_x = std::fmin(right, box.x0 + box.width) - std::fmax(left, box.x0);
        const float overlap_y = std::fmin(bottom, box.top + 10) - std::fmax(top, box.top);
        // Both overlaps must be strictly positive, so boxes that only touch the marquee's edge are
        // not chosen.
        if (overlap_x > 0 && overlap_y > 0) chosen.insert(id);
    }
    // A selection is sent only when it differs, so moving within the same set of notes sends
    // nothing.
    if (views::id_sets_equal(chosen, selection.notes)) return;
    studio::Selection changed = views::clone_selection(selection);
    changed.notes = std::move(chosen);
    select(actions, std::move(changed));
}

void NoteEditorView::pointer(const views::ViewModel& model, const PointerEvent& event, Rect rect, Actions& actions) {
    // A drag whose clip is no longer open ends first, its gesture committed.
    if (drag && drag_clip != model.selection.editor_clip) end_drag(*this, actions);
    // The open clip is synced before any handling, so layouts and hit tests see the clip being
    // shown.
    sync_open_clip(*model.project, model.selection.editor_clip, rect.y, rect.height);
    update_header_states(*this, event, rect);
    switch (event.kind) {
    case PointerKind::Press:
        pointer_inside = true;
        last_pointer = {event.x, event.y};
        focused = true;
        press(*this, model, event, rect, actions);
        break;
    case PointerKind::Move:
        pointer_inside = true;
        last_pointer = {event.x, event.y};
        move(*this, model, event, rect, actions);
        break;
    case PointerKind::Release: release(*this, model, actions); break;
    case PointerKind::SecondaryPress:
        // The context menu opens only when a clip with notes is open.
        if (open_clip_notes(*model.project, model.selection)) context_menu(model, event, actions);
        break;
    case PointerKind::Wheel: wheel(*this, model, event, rect); break;
    case PointerKind::Leave: pointer_inside = false; break;
    }
}

}  // namespace morvalet::note_editor
