/*
 * Divides the note editor's rectangle into header, key column, ruler, notes area, velocity lane
 * label and lane, and maps pitch and song time to pixels. Drawing and hit testing both call these
 * functions, so they agree on where a row or a beat lies.
 */
#include "views/note_editor/layout.hpp"

#include <cmath>

#include "model/records.hpp"

namespace morvalet::note_editor {

PianoRollLayout PianoRollLayout::of(Rect view, bool piano_keys) {
    const float x = view.x;
    const float y = view.y;
    const float w = view.width;
    const float h = view.height;
    // fmin and fmax give the other operand when one is NaN.
    const float kw = std::fmin(w, piano_keys ? 56.0f : 44.0f);
    const float gw = std::fmax(w - kw, 0.0f);
    // Keys and notes start below the 32 px header and the 16 px ruler, i.e. 48 px down.
    const float top = y + header_height + ruler_height;
    // The lane never rises above the notes' top: a view 80 px high gives y + 24, so the lane
    // starts at y + 48 and the notes area gets height 0.
    const float lane_top = std::fmax(y + h - velocity_lane_height, top);
    const float gh = std::fmax(lane_top - top, 0.0f);
    PianoRollLayout layout;
    layout.header = {x, y, w, std::fmin(h, header_height)};
    layout.key_column = {x, top, kw, gh};
    layout.ruler = {x + kw, y + header_height, gw, ruler_height};
    layout.notes = {x + kw, top, gw, gh};
    layout.lane_label = {x, lane_top, kw, y + h - lane_top};
    layout.velocity_lane = {x + kw, lane_top, gw, y + h - lane_top};
    layout.piano_keys = piano_keys;
    return layout;
}

float notes_height(float height) {
    return std::fmax(0.0f, (height - velocity_lane_height) - (header_height + ruler_height));
}

float row_top(const Rect& notes, std::int32_t semitone, float scroll_y) {
    // Pitch 127 is the top row; semitone 60 lies 67 × 12 = 804 px lower.
    return notes.y + static_cast<float>(127 - semitone) * row_height - scroll_y;
}

float x_of_beat(double beats, float left, float pixels_per_beat, float scroll_x) {
    return left + static_cast<float>(beats * pixels_per_beat) - scroll_x;
}

double clip_origin(const model::ClipRecord& clip) {
    return rational::to_beats(clip.start) - rational::to_beats(clip.content_offset);
}

bool point_inside(const Rect& rect, float x, float y) {
    return rect.usable() && std::isfinite(x) && std::isfinite(y) && Rect::contains(rect, x, y);
}

std::int32_t semitone_of(std::int32_t cents) {
    // Division truncates toward zero, so negatives need one step down: -50 cents gives 0 with
    // remainder -50, hence -1.
    const std::int32_t q = cents / 100;
    return (cents % 100 < 0) ? q - 1 : q;
}

}  // namespace morvalet::note_editor
