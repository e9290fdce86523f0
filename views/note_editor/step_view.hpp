#pragma once
// The pads: one row per pitch, one column per grid step across the clip, a
// pad lit when a note of its pitch starts within its step. Pressing an
// empty pad paints a note, a lit one erases its notes, and dragging goes on
// painting (or erasing) every pad crossed, as one gesture.
#include <cstdint>
#include <optional>
#include <vector>

#include "model/records.hpp"
#include "views/interface/view.hpp"
#include "views/note_editor/layout.hpp"
#include "views/note_editor/open_clip.hpp"
#include "views/note_editor/view.hpp"

namespace morvalet::note_editor {

inline constexpr float pad_row_height = 24;
inline constexpr std::uint64_t max_pad_columns = 4096;

struct StepLayout {
    bool available = false;  // 1 to 4096 columns
    units::Rational step_exact;
    double window_start = 0;  // the clip's start, song beats
    double step = 0;
    std::uint64_t columns = 0;
    double window_length = 0;
    std::vector<std::int32_t> rows;  // semitones, highest first
    OpenNotes open;
    float pixels_per_beat = 0;  // effective: a column is at least 8 px wide
    float scroll_x = 0;
    Rect header;
    Rect names_column;
    Rect ruler;
    Rect grid;
    Rect lane_label;     // empty, where the piano roll has its lane
    Rect velocity_lane;  // empty
    float pad_scroll_y = 0;
};

}  // namespace morvalet::note_editor

namespace morvalet::step_view {

using note_editor::NoteEditorView;
using note_editor::PaintPads;
using note_editor::Point;
using note_editor::StepLayout;
using note_editor::point_inside;
using render::Rect;

bool is_active(const std::map<model::ObjectId, bool>& layouts, const studio::ViewModel& model);

std::optional<StepLayout> layout(const NoteEditorView& view, const studio::ViewModel& model, Rect rect);

// The column of a note's pad (counted from the clip's content offset, a
// note before it in column 0), limited to 10^9.
std::uint64_t note_column(const model::NoteRecord& note, const model::ClipRecord& clip, double step);

std::vector<model::ObjectId> notes_in_pad(const model::NoteMap& notes, const model::ClipRecord& clip,
                                          const StepLayout& window, std::int32_t semitone, std::uint64_t column);

// On a row name or a pad that exists.
bool hit(const NoteEditorView& view, const studio::ViewModel& model, Rect rect, Point point);

void press(NoteEditorView& view, const studio::ViewModel& model, Rect rect, views::Actions& actions, Point point);
void paint_pad(PaintPads& drag, const StepLayout& layout, std::size_t row, std::uint64_t column,
               views::Actions& actions);
// A move while painting or sounding row names.
void move(NoteEditorView& view, const studio::ViewModel& model, Rect rect, views::Actions& actions, Point point);

}  // namespace morvalet::step_view
