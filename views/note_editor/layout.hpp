#pragma once
// How the note editor divides its rectangle and maps pitch and song time to
// pixels. Drawing and hit testing take their coordinates from here.
#include <cstdint>

#include "render/geometry.hpp"

namespace morvalet::model {
struct ClipRecord;
}

namespace morvalet::note_editor {

using render::Rect;

inline constexpr float header_height = 32;
inline constexpr float ruler_height = 16;
inline constexpr float velocity_lane_height = 56;
inline constexpr float row_height = 12;
inline constexpr float rows_height = 128 * row_height;  // every MIDI pitch, 127 on top

struct PianoRollLayout {
    Rect header;
    Rect key_column;
    Rect ruler;
    Rect notes;
    Rect lane_label;
    Rect velocity_lane;
    bool piano_keys = true;

    // The key column is 56 px wide with piano keys, 44 px with note names;
    // the velocity lane takes the bottom 56 px and the notes the rest. A NaN
    // in the view's size gives way to the other operand of each limit.
    static PianoRollLayout of(Rect view, bool piano_keys);

    friend bool operator==(const PianoRollLayout&, const PianoRollLayout&) = default;
};

// The height of the notes area of a view `height` px tall.
float notes_height(float height);

// The top of the row of MIDI pitch `semitone`.
float row_top(const Rect& notes, std::int32_t semitone, float scroll_y);

// x of song time `beats`: the product is rounded to float before the sum so
// that every caller lands on the same pixel.
float x_of_beat(double beats, float left, float pixels_per_beat, float scroll_x);

// Song time of the content's beat 0: the clip's start less its content
// offset.
double clip_origin(const model::ClipRecord& clip);

// The point lies in a usable rectangle: left and top edges inside, right and
// bottom outside, coordinates finite.
bool point_inside(const Rect& rect, float x, float y);

// The MIDI row of a pitch in cents (rounded down).
std::int32_t semitone_of(std::int32_t cents);

}  // namespace morvalet::note_editor
