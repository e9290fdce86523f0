#pragma once
// The note editor: the notes of one note clip as a piano roll (pitch rows
// against song time, with a velocity lane) or as pads (a beat grid of drum
// rows). The record keeps only the view's own state between frames; the
// song and the selection are read from the view model each frame.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "commands/clipboard.hpp"
#include "commands/edit_command.hpp"
#include "model/object_id.hpp"
#include "units/rational.hpp"
#include "views/interface/view.hpp"
#include "views/view_model/selection.hpp"

namespace morvalet::model {
struct ProjectRecord;
}

namespace morvalet::note_editor {

using model::ObjectId;
using render::Rect;

struct Point {
    float x = 0;
    float y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// The gestures a press starts. `begun` says the drag's gesture has been
// opened with its first step.
struct KeyPreview {
    std::int32_t pitch = 0;  // MIDI, the one sounding last
};
struct EmptyPress {
    Point press;
};
// A rubber band over the notes, in view coordinates.
struct Marquee {
    Point start;
    Point current;
    std::optional<studio::IdSet> base;  // kept selected whatever the band covers
};
struct DraggedNote {
    ObjectId note;
    units::Rational start;  // content time
    std::int32_t semitone = 0;
};
struct MoveNotes {
    std::optional<studio::Selection> pending_selection;  // applied at a release without a drag
    std::vector<DraggedNote> notes;
    std::optional<std::vector<command::CopiedNote>> copy;  // what an Alt drag pastes
    Point press;
    double anchor = 0;  // the pressed note's start, song beats
    std::int32_t pressed_semitone = 0;
    std::int32_t sounded_semitone = 0;
    bool copying = false;
    bool begun = false;
};
struct ResizeNotes {
    std::vector<command::edit::NoteLength> notes;  // lengths at the press
    double anchor = 0;                       // the pressed note's end, song beats
    float press_x = 0;
    bool begun = false;
};
struct VelocityDrag {
    std::vector<command::edit::NoteVelocity> notes;  // velocities at the press
    float press_y = 0;
    bool begun = false;
    std::uint8_t shown_velocity = 0;
};
// Painting (or erasing) pads, one pad at a time, as one gesture.
struct PaintPads {
    std::vector<std::int32_t> rows;  // frozen at the press, top row first
    std::vector<command::edit::NewNote> added;
    std::vector<ObjectId> removed;
    std::set<std::pair<std::int32_t, std::uint64_t>> visited;  // (semitone, column)
    std::size_t last_row = 0;
    std::uint64_t last_column = 0;
    ObjectId clip;
    bool erase = false;
    bool begun = false;
};
struct PadRowPreview {
    std::int32_t pitch = 0;  // MIDI, the one sounding last
};

using NoteDrag =
    std::variant<KeyPreview, EmptyPress, Marquee, MoveNotes, ResizeNotes, VelocityDrag, PaintPads, PadRowPreview>;

// True for a drag whose edit gesture is open: it must be ended, not dropped,
// or its provisional notes would stay and go into the next edit.
bool gesture_begun(const NoteDrag& drag);

// The header's controls in the order of the view's `header` states.
enum class HeaderControl : std::uint8_t { layout, key_style, quantize, grid, strength, swing, key };
inline constexpr std::size_t header_control_count = 7;

struct ControlState {
    bool hovered = false;
    bool pressed = false;
    friend bool operator==(const ControlState&, const ControlState&) = default;
};

// The header's three labels (key, swing, grid) and the key box's value as
// last measured, logical px; until then the widths of their English words
// (the value's: nothing beyond what the box holds).
struct HeaderLabels {
    float key = 18;
    float swing = 30;
    float grid = 21;
    float key_value = 0;
};

class NoteEditorView : public views::View {
public:
    std::optional<ObjectId> open_clip;  // the clip the view last followed
    std::optional<NoteDrag> drag;
    // The clip open when the drag began. A begun gesture outlives a change
    // of the open clip only until the next pointer event ends it.
    std::optional<ObjectId> drag_clip;
    std::optional<units::Rational> last_note_length;  // of the next drawn note
    float pixels_per_beat = 48;                       // within 2 … 640
    float scroll_x = 0;                               // px from song time 0
    std::map<ObjectId, bool> layouts;                 // per clip: true pads, false piano roll
    bool pointer_inside = false;
    Point last_pointer;  // where the pointer was last over the view
    float scroll_y = 0;      // piano roll: px from the top of pitch 127
    float pad_scroll_y = 0;  // pads
    bool piano_keys = true;  // key column: piano keys (56 px) or note names (44 px)
    std::array<ControlState, header_control_count> header{};
    HeaderLabels header_labels;  // written by each draw, read by the pointer and the hover help
    bool velocity_label_cut = false;  // likewise: the velocity lane's label was shortened
    bool focused = false;

    ControlState& control(HeaderControl which) { return header[static_cast<std::size_t>(which)]; }
    const ControlState& control(HeaderControl which) const { return header[static_cast<std::size_t>(which)]; }

    // Follows a newly opened clip: jumps to its start and centres its notes
    // (middle C without notes). Nothing when the open clip is the one
    // followed already, so the person's scrolling survives. `top` and
    // `height` are the view's.
    void sync_open_clip(const model::ProjectRecord& song, std::optional<ObjectId> clip, float top, float height);

    // Whether the clip shows as pads: its own choice, else whether its
    // track plays drums.
    bool shows_pads(const views::ViewModel& model, ObjectId clip) const;

    // The note under the pointer (its body or its velocity bar), for the
    // hover marks; `view` is the view's rectangle.
    std::optional<ObjectId> hovered_note(const model::ProjectRecord& song, const studio::Selection& selection,
                                         Rect view) const;

    void draw(const views::ViewModel& model, render::Painter& painter, Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, Rect rect,
                 views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, Rect rect, float x, float y) override;
    void drag_ended(const views::ViewModel& model, views::Actions& actions) override;
    std::optional<views::ViewPlace> saved_place() override;
    void restore_place(const views::ViewPlace& place) override;
    void hover_changed(bool hovered, views::Actions& actions) override;
};

}  // namespace morvalet::note_editor
