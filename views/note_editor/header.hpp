#pragma once
// The note editor's header bar: the layout and key-style toggles, the clip
// and track names, the note count, the key, swing, grid and strength boxes
// and the Quantize button. Its controls are placed from the view's two
// edges; the name area between them shrinks to nothing in a narrow view.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "render/geometry.hpp"
#include "units/key.hpp"
#include "views/note_editor/view.hpp"

namespace morvalet::localization {
struct Localizer;
}

namespace morvalet::note_editor {

struct OpenNotes;

// The names of the grid kinds 0 to 6 as the header and its menu show them.
inline constexpr std::array<std::string_view, 7> grid_names = {"Bar", "Beat", "1/8", "1/16", "1/32", "1/8T", "Off"};

struct HeaderRects {
    Rect layout;
    Rect key_style;
    Rect name_area;
    Rect counts;
    Rect key_label;
    Rect key;
    Rect swing_label;
    Rect swing;
    Rect grid_label;
    Rect grid;
    Rect strength;
    Rect quantize;

    // A label too long for its place, and a key value too long for its
    // box, push the controls left of them further left, into the room of
    // the names; the value comes first, and where there is not room enough
    // for the labels too, the labels that need more are left out (their
    // rectangles empty).
    static HeaderRects of(Rect view, const HeaderLabels& labels = {});
    // The rectangle of one of the seven controls with a pressed and hovered
    // state.
    Rect control(HeaderControl which) const;
};

// "50 %".
std::string percent_text(std::uint32_t percent);
// The tonic as the key spells it and "major" or "minor" ("E♭ major"), or
// "note-editor-key-none".
std::string key_text(const localization::Localizer& localizer, std::optional<units::KeyRecord> key);
// "note-editor-selected" with the selected notes of this content, or
// "note-editor-notes" with all of them when none of them is selected.
std::string counts_text(const localization::Localizer& localizer, const model::NoteMap& notes,
                        const studio::IdSet& selected);

// The three labels' widths in the view model's language.
HeaderLabels measure_header_labels(const render::Painter& painter, const studio::ViewModel& model);

void draw_header(render::Painter& painter, const NoteEditorView& view, const studio::ViewModel& model, Rect rect,
                 const OpenNotes& open, bool pads);

}  // namespace morvalet::note_editor
