// The note editor's arrow keys, hover help and the end of a drag that left
// the view.
#include <cmath>

#include "localization/localizer.hpp"
#include "views/note_editor/header.hpp"
#include "views/note_editor/input.hpp"
#include "views/note_editor/layout.hpp"
#include "views/note_editor/open_clip.hpp"
#include "views/note_editor/step_view.hpp"
#include "views/note_editor/view.hpp"
#include "views/view_model/action.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::note_editor {
namespace {

using views::HoverHelp;
using views::PointerShape;

}  // namespace

// Up and Down, alone or with Shift, transpose the selected notes of the open clip by a semitone or
// an octave; any other key, a modifier other than Shift, no focus or nothing to move returns false
// so the key can go elsewhere.
bool NoteEditorView::key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) {
    std::int32_t step = 0;
    if (event.key == views::Key::ArrowUp) step = 1;
    if (event.key == views::Key::ArrowDown) step = -1;
    if (step == 0 || !focused || event.alt || event.primary) return false;
    if (event.shift) step *= 12;
    const std::optional<OpenNotes> open = open_clip_notes(*model.project, model.selection);
    if (!open) return false;
    std::vector<ObjectId> ids;
    // The selection may hold notes of other clips; only those in this clip are kept, in selection
    // order.
    for (const ObjectId& id : model.selection.notes)
        if (open->notes->contains(id)) ids.push_back(id);
    if (ids.empty()) return false;
    // The preview sounds the first kept note at its new pitch: 6000 cents moved up one gives
    // semitone 61.
    const std::int32_t first_pitch = open->notes->at(ids.front()).pitch;
    // The amount is in cents, so Shift+Down sends -1200.
    actions.push_back(studio::Action{studio::Action::Edit{command::edit::TransposeNotes{open->content, ids, step * 100}}});
    const std::int64_t sounding = std::int64_t{semitone_of(first_pitch)} + step;
    // Outside 0..127 the preview is skipped while the transpose is still sent.
    if (sounding >= 0 && sounding <= 127) preview_pitch(open->track->id, static_cast<std::int32_t>(sounding), actions);
    return true;
}

views::HoverHelp NoteEditorView::hover_help(const views::ViewModel& model, Rect rect, float x, float y) {
    // With pads active the key style control gets an empty rect, so its help is never shown.
    const bool pads = step_view::is_active(layouts, model);
    struct Control {
        Rect rect;
        std::string_view title;
        std::string_view anchor;
        bool quantize = false;
    };
    const HeaderRects header = HeaderRects::of(rect, header_labels);
    // The first control containing the point wins; only quantize also lists its shortcut keys.
    const Control controls[] = {
        {header.layout, "note-editor-layout", "note-editor#add-note"},
        {pads ? Rect{} : header.key_style, "note-editor-key-style", "note-editor#keyboard"},
        {header.quantize, "note-editor-quantize", "note-editor#quantize", true},
        {header.strength, "note-editor-strength", "note-editor#quantize-strength"},
        {header.swing, "note-editor-swing-description", "note-editor#swing"},
        {header.key, "note-editor-key-description", "note-editor#key"},
        {header.grid, "note-editor-grid", "note-editor#grid"},
    };
    for (const Control& control : controls) {
        if (!point_inside(control.rect, x, y)) continue;
        HoverHelp help;
        help.title = localization::format_message(*model.localizer, control.title);
        // Without shortcut labels the keys stay empty.
        if (control.quantize && model.shortcut_labels != nullptr)
            help.keys = model.shortcut_labels->keys_for("note.quantize");
        help.manual_anchor = std::string(control.anchor);
        help.anchor = control.rect;
        help.pointer = PointerShape::Hand;
        return help;
    }

    HoverHelp help;
    const std::optional<OpenNotes> open = open_clip_notes(*model.project, model.selection);
    if (!open) return help;
    // With pads the step view's own hit decides the pointer, not the piano roll.
    if (pads) {
        if (step_view::hit(*this, model, rect, {x, y})) help.pointer = PointerShape::Hand;
        return help;
    }
    const PianoRollLayout layout = PianoRollLayout::of(rect, piano_keys);
    if (velocity_label_cut && point_inside(layout.lane_label, x, y)) {
        // The label the column showed shortened, whole.
        help.title = localization::format_message(*model.localizer, "note-editor-velocity");
        help.anchor = layout.lane_label;
        return help;
    }
    // The same hit test as a press, so the shape tells what a press there would do.
    const NoteHit hit = hit_test(layout, pixels_per_beat, scroll_x, scroll_y, clip_origin(*open->clip), *open->notes,
                                 {x, y});
    if (std::holds_alternative<NoteHit::Key>(hit.value)) {
        help.pointer = PointerShape::Hand;
    } else if (const auto* note = std::get_if<NoteHit::Note>(&hit.value)) {
        // A note's end shows resizing; elsewhere on a note, an ongoing move shows grabbing and
        // otherwise grab.
        if (note->at_end)
            help.pointer = PointerShape::ResizeHorizontal;
        else if (drag && std::holds_alternative<MoveNotes>(*drag))
            help.pointer = PointerShape::Grabbing;
        else
            help.pointer = PointerShape::Grab;
    } else if (std::holds_alternative<NoteHit::VelocityBar>(hit.value)) {
        help.pointer = PointerShape::ResizeVertical;
    }
    return help;
}

// Drops the drag, its clip and the last note length without sending any action.
void NoteEditorView::drag_ended(const views::ViewModel&, views::Actions&) {
    drag.reset();
    drag_clip.reset();
    last_note_length.reset();
}

// Uses the last pointer position the view kept; a note counts as hovered through its box or its
// velocity bar.
std::optional<ObjectId> NoteEditorView::hovered_note(const model::ProjectRecord& song,
                                                     const studio::Selection& selection, Rect view) const {
    if (!pointer_inside) return std::nullopt;
    const std::optional<OpenNotes> open = open_clip_notes(song, selection);
    if (!open) return std::nullopt;
    const NoteHit hit = hit_test(PianoRollLayout::of(view, piano_keys), pixels_per_beat, scroll_x, scroll_y,
                                 clip_origin(*open->clip), *open->notes, last_pointer);
    if (const auto* note = std::get_if<NoteHit::Note>(&hit.value)) return note->note;
    if (const auto* bar = std::get_if<NoteHit::VelocityBar>(&hit.value)) return bar->note;
    return std::nullopt;
}

}  // namespace morvalet::note_editor
