#include "views/note_editor/body.hpp"

#include "views/note_editor/layout.hpp"
#include "views/note_editor/open_clip.hpp"
#include "views/note_editor/ruler.hpp"
#include "views/note_editor/view.hpp"

namespace morvalet::note_editor {

void draw_body(const NoteEditorView& view, const studio::ViewModel& model, render::Painter& painter, render::Rect rect,
               const OpenNotes& open, bool pads) {
    (void)open;
    (void)pads;
    const PianoRollLayout layout = PianoRollLayout::of(rect, view.piano_keys);
    draw_ruler(model, painter, layout.ruler, view.pixels_per_beat, view.scroll_x);
}

}  // namespace morvalet::note_editor
