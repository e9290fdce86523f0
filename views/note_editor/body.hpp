#pragma once
// The note editor's body below its header: the piano roll or the pads.
#include "render/geometry.hpp"

namespace morvalet::render {
struct Painter;
}
namespace morvalet::studio {
struct ViewModel;
}

namespace morvalet::note_editor {

class NoteEditorView;
struct OpenNotes;

// False when the piano roll's velocity label had to be shortened.
bool draw_body(const NoteEditorView& view, const studio::ViewModel& model, render::Painter& painter, render::Rect rect,
               const OpenNotes& open, bool pads);

}  // namespace morvalet::note_editor
