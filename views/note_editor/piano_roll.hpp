#pragma once
// The piano roll body: pitch rows shaded by the song's key, grid lines, the
// clip's span, the notes, the marquee, the key column and the velocity
// lane.
#include <vector>

#include "model/records.hpp"

namespace morvalet::render {
struct Painter;
}
namespace morvalet::studio {
struct ViewModel;
}

namespace morvalet::note_editor {

class NoteEditorView;
struct OpenNotes;
struct PianoRollLayout;

// The notes loudest first; equal velocities keep note-id order, so quieter
// bars are drawn over louder ones.
std::vector<const model::NoteRecord*> notes_by_velocity(const model::NoteMap& notes);

// False when the velocity lane's label had to be shortened.
bool draw_piano_roll(const NoteEditorView& view, const studio::ViewModel& model, render::Painter& painter,
                     const PianoRollLayout& layout, const OpenNotes& open);

}  // namespace morvalet::note_editor
