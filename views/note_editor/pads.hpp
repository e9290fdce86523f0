#pragma once
// Drawing the pads: the lit pads of the open clip over per-beat
// backgrounds, bar lines, the playhead, the hovered pad and the row names.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "render/geometry.hpp"
#include "views/view_model/selection.hpp"

namespace morvalet::render {
struct Painter;
}
namespace morvalet::studio {
struct ViewModel;
}

namespace morvalet::note_editor {

class NoteEditorView;
struct StepLayout;

struct PadHit {
    struct Row {
        std::size_t row = 0;
        friend bool operator==(const Row&, const Row&) = default;
    };
    struct Cell {
        std::size_t row = 0;
        std::uint64_t column = 0;
        friend bool operator==(const Cell&, const Cell&) = default;
    };
    struct Nothing {
        friend bool operator==(const Nothing&, const Nothing&) = default;
    };
    std::variant<Nothing, Row, Cell> value;
    friend bool operator==(const PadHit&, const PadHit&) = default;
};

// The row name or pad under a point of the pads laid out by `layout`, with
// `row_count` rows. A point in the grid left of the window's start counts
// as column 0; a non-finite point or size hits nothing.
PadHit pad_cell_at(const StepLayout& layout, std::size_t row_count, float x, float y);

// What one pad shows: the loudest of its notes, selected when any is.
struct PadContent {
    bool selected = false;
    std::uint8_t velocity = 0;
    friend bool operator==(const PadContent&, const PadContent&) = default;
};
using PadContents = std::map<std::pair<std::size_t, std::uint64_t>, PadContent>;  // (row, column)

// The pads the open clip's notes light; notes whose pitch has no row, or
// that start past the last column, light nothing.
PadContents pad_contents(const StepLayout& layout, const studio::IdSet& selected_notes);

// The message naming the drum sound of a General MIDI percussion pitch
// (35 … 81), none for any other pitch.
std::optional<std::string_view> drum_row_message(std::int32_t pitch);

// A row's name: its drum sound on a track that plays drums, else the
// pitch's note name as the song's key spells it, with its octave ("C4").
std::string pad_row_name(const studio::ViewModel& model, bool drums, std::int32_t pitch);

// The pads body below the header; `rect` is the view's.
void draw_pads(const NoteEditorView& view, const studio::ViewModel& model, render::Painter& painter,
               render::Rect rect);

}  // namespace morvalet::note_editor
