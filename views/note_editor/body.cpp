#include "views/note_editor/body.hpp"

#include "views/note_editor/layout.hpp"
#include "views/note_editor/open_clip.hpp"
#include "views/note_editor/piano_roll.hpp"
#include "views/note_editor/step_view.hpp"
#include "views/note_editor/ruler.hpp"
#include "views/note_editor/view.hpp"

namespace morvalet::note_editor {

void draw_body(const NoteEditorView& view, const studio::ViewModel& model, render::Painter& painter, render::Rect rect,
               const OpenNotes& open, bool pads) {
    const PianoRollLayout layout = PianoRollLayout::of(rect, view.piano_keys);
    if (!pads) {
        draw_piano_roll(view, model, painter, layout, open);
        return;
    }
    // The pads keep the ruler over their own zoom until they are drawn.
    if (const std::optional<StepLayout> steps = step_view::layout(view, model, rect))
        draw_ruler(model, painter, steps->ruler, steps->pixels_per_beat, steps->scroll_x);
}

}  // namespace morvalet::note_editor
