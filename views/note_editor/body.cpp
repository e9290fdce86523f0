/*
 * Chooses the note editor's body. It draws the piano roll, laid out from the rect and the view's
 * piano-keys flag, or it draws the pads. Only the piano roll can report a shortened label; the
 * pads always yield true.
 */
#include "views/note_editor/body.hpp"

#include "views/note_editor/layout.hpp"
#include "views/note_editor/open_clip.hpp"
#include "views/note_editor/pads.hpp"
#include "views/note_editor/piano_roll.hpp"
#include "views/note_editor/view.hpp"

namespace morvalet::note_editor {

bool draw_body(const NoteEditorView& view, const studio::ViewModel& model, render::Painter& painter, render::Rect rect,
               const OpenNotes& open, bool pads) {
    const PianoRollLayout layout = PianoRollLayout::of(rect, view.piano_keys);
    if (!pads) return draw_piano_roll(view, model, painter, layout, open);
    draw_pads(view, model, painter, rect);
    return true;
}

}  // namespace morvalet::note_editor
