/*
 * Finds what lies under a point of the piano roll and does the small arithmetic the note editor's
 * drags share. hit_test checks the key column, the ruler, the notes area and the velocity lane in
 * that order. It places notes with note_box and key_at, which use layout's row_top and x_of_beat,
 * so hits land where the notes are drawn. Beats become exact rationals in 1/960 beat ticks.
 * moved_notes and resized_lengths either build a command for every dragged note or fail as a
 * whole.
 */
#include "views/note_editor/input.hpp"

#include <cmath>

#include "views/view_model/action.hpp"

namespace morvalet::note_editor {
namespace {

// The double modulo maps negative pitches into 0..11 as well, e.g. -1 gives ((-1 % 12) + 12) % 12
// = 11, a white key.
bool is_black_key(std::int32_t pitch) {
    const std::int32_t pitch_class = ((pitch % 12) + 12) % 12;
    return pitch_class == 1 || pitch_class == 3 || pitch_class == 6 || pitch_class == 8 || pitch_class == 10;
}

// Row 0 is pitch 127, so row 5.7 floors to 5 and gives pitch 122; the negated test also turns a
// NaN row into none.
std::optional<std::int32_t> pitch_of_row(double row) {
    const double pitch = 127 - std::floor(row);
    if (!(pitch >= 0 && pitch <= 127)) return std::nullopt;
    return static_cast<std::int32_t>(pitch);
}

}  // namespace

NoteBox note_box(const model::NoteRecord& note, const Rect& notes, float pixels_per_beat, float scroll_x,
                 float scroll_y, double origin) {
    const double start = origin + rational::to_beats(note.start);
    NoteBox box;
    box.x0 = x_of_beat(start, notes.x, pixels_per_beat, scroll_x);
    box.x1 = x_of_beat(start + rational::to_beats(note.length), notes.x, pixels_per_beat, scroll_x);
    // End less start less the 1 px gap, but never under 2 px, so a very short note stays visible
    // and hittable; x0 100 and x1 130 give 29.
    box.width = std::fmax(box.x1 - box.x0 - 1, 2.0f);
    // semitone_of rounds the cents down, so a pitch of 6050 cents sits in row 60; the +1 is the
    // pixel left free at the row's top.
    box.top = row_top(notes, semitone_of(note.pitch), scroll_y) + 1;
    return box;
}

std::optional<std::int32_t> key_at(const Rect& notes, float scroll_y, float y, bool black_key_rule_applies) {
    // Fractional row index, e.g. y 30 px below the notes' top with no scroll gives row 2.5, pitch
    // 125.
    const double row = (static_cast<double>(y) - notes.y + scroll_y) / row_height;
    std::optional<std::int32_t> pitch = pitch_of_row(row);
    if (!pitch || !black_key_rule_applies || !is_black_key(*pitch)) return pitch;
    // The upper half of a black key's row (fraction under 0.5) gives the key above, the lower half
    // the key below; row 2.5 has fraction 0.5 and so gives pitch - 1.
    const std::int32_t beside = row - std::trunc(row) < 0.5 ? *pitch + 1 : *pitch - 1;
    if (beside < 0 || beside > 127) return std::nullopt;
    return beside;
}

NoteHit hit_test(const PianoRollLayout& layout, float pixels_per_beat, float scroll_x, float scroll_y, double origin,
                 const model::NoteMap& notes, Point point) {
    if (point_inside(layout.key_column, point.x, point.y)) {
        // The right 40 % of the column; at 56 px wide that is an offset of 33.6 px or more.
        const bool right_part = (point.x - layout.key_column.x) / layout.key_column.width >= 0.6f;
        const std::optional<std::int32_t> pitch =
            key_at(layout.notes, scroll_y, point.y, layout.piano_keys && right_part);
        if (!pitch) return {NoteHit::Nothing{}};
        return {NoteHit::Key{*pitch}};
    }
    if (point_inside(layout.ruler, point.x, point.y)) return {NoteHit::Ruler{}};
    if (point_inside(layout.notes, point.x, point.y)) {
        std::optional<NoteHit::Note> found;
        // Every match overwrites `found`, so where boxes overlap the last one in the map's order
        // wins.
        for (const auto& [id, note] : notes) {
            // The row first: it rules out most notes without their times.
            const float top = row_top(layout.notes, semitone_of(note.pitch), scroll_y) + 1;
            // 10 px is the box height: the 12 px row less a pixel at top and bottom.
            if (!(top <= point.y && point.y < top + 10)) continue;
            const NoteBox box = note_box(note, layout.notes, pixels_per_beat, scroll_x, scroll_y, origin);
            // at_end covers the last min(width / 3, 5) px: a 29 px box has 5, so x beyond x0 + 24
            // counts as its end.
            if (box.x0 <= point.x && point.x < box.x0 + box.width && box.top <= point.y && point.y < box.top + 10)
                found = NoteHit::Note{id, point.x > box.x0 + box.width - std::fmin(box.width / 3, 5.0f)};
        }
        if (found) return {*found};
        // An empty point still reports its row's pitch, so a note can be drawn there.
        const std::optional<std::int32_t> pitch =
            pitch_of_row((static_cast<double>(point.y) - layout.notes.y + scroll_y) / row_height);
        if (!pitch) return {NoteHit::Nothing{}};
        return {NoteHit::Empty{*pitch}};
    }
    if (point_inside(layout.velocity_lane, point.x, point.y)) {
        const Rect& lane = layout.velocity_lane;
        // Velocity 0..127 spans the lane less 3 px: a 56 px lane gives 53 / 127, about 0.42 px per
        // step; fmax keeps the scale above 0 in a lane under 4 px high.
        const float scale = std::fmax(lane.height - 3, 1.0f) / 127;
        std::optional<ObjectId> nearest;
        float nearest_distance = 0;
        for (const auto& [id, note] : notes) {
            const NoteBox box = note_box(note, layout.notes, pixels_per_beat, scroll_x, scroll_y, origin);
            // A bar is at least 3 px wide and, unlike the note box, includes its right edge.
            if (!(box.x0 <= point.x && point.x <= box.x0 + std::fmax(box.x1 - box.x0 - 1, 3.0f))) continue;
            const float top = lane.y + lane.height - static_cast<float>(note.velocity) * scale;
            const float distance = std::fabs(top - point.y);
            // The bar whose top lies nearest the point vertically wins; on a tie the first one
            // found stays.
            if (!nearest || distance < nearest_distance) {
                nearest = id;
                nearest_distance = distance;
            }
        }
        if (nearest) return {NoteHit::VelocityBar{*nearest}};
        return {NoteHit::VelocityLane{}};
    }
    return {NoteHit::Nothing{}};
}

std::optional<units::Rational> beats_to_rational(double beats) {
    // 960 ticks per beat: 0.3 beats gives 288 ticks, i.e. 288/960.
    const double ticks = std::round(beats * 960);
    // The bound keeps the tick count inside the int64 range before the cast; NaN and infinities
    // fail here too.
    if (!std::isfinite(ticks) || std::fabs(ticks) > 1e15) return std::nullopt;
    return rational::exact(static_cast<std::int64_t>(ticks), 960);
}

std::optional<units::Rational> snap_beats(double beats, std::optional<units::Rational> step) {
    // A missing, zero or negative step falls back to plain tick rounding.
    if (step && *step > units::Rational{}) {
        // Step 1/4 and 0.6 beats give 2.4 steps, rounded to 2, i.e. 1/2 beat.
        const double count = std::round(beats / rational::to_beats(*step));
        if (!std::isfinite(count) || std::fabs(count) > 1e12) return std::nullopt;
        return rational::checked_mul(*step, rational::exact(static_cast<std::int64_t>(count), 1));
    }
    return beats_to_rational(beats);
}

std::vector<command::edit::NoteVelocity> note_velocities(const std::vector<ObjectId>& ids,
                                                         const model::NoteMap& notes) {
    std::vector<command::edit::NoteVelocity> velocities;
    // Ids absent from the map are skipped, so the result can be shorter than `ids`.
    for (const ObjectId& id : ids)
        if (const model::NoteRecord* note = find_note(notes, id)) velocities.push_back({id, note->velocity});
    return velocities;
}

std::optional<std::vector<command::edit::NoteMove>> moved_notes(const std::vector<DraggedNote>& notes,
                                                                units::Rational delta, std::int32_t semitone_delta) {
    std::vector<command::edit::NoteMove> moves;
    moves.reserve(notes.size());
    for (const DraggedNote& note : notes) {
        // A single overflowing start fails the whole move, so no partial command is built.
        const std::optional<units::Rational> start = rational::checked_add(note.start, delta);
        if (!start) return std::nullopt;
        // The sum is taken in 64 bits so it cannot overflow before the 0..127 check; the result
        // goes out in cents (× 100).
        const std::int64_t semitone = std::int64_t{note.semitone} + semitone_delta;
        if (semitone < 0 || semitone > 127) return std::nullopt;
        moves.push_back({note.note, *start, static_cast<std::uint32_t>(semitone * 100)});
    }
    return moves;
}

std::optional<std::vector<command::edit::NoteLength>> resized_lengths(
    const std::vector<command::edit::NoteLength>& notes, units::Rational delta) {
    std::vector<command::edit::NoteLength> lengths;
    lengths.reserve(notes.size());
    for (const command::edit::NoteLength& note : notes) {
        // As with moves, one failed sum drops every length.
        const std::optional<units::Rational> length = rational::checked_add(note.length, delta);
        if (!length) return std::nullopt;
        lengths.push_back({note.note, *length});
    }
    return lengths;
}

std::optional<units::Rational> earliest_start(const std::vector<DraggedNote>& notes) {
    std::optional<units::Rational> earliest;
    for (const DraggedNote& note : notes)
        if (!earliest || note.start < *earliest) earliest = note.start;
    return earliest;
}

const model::NoteRecord* find_note(const model::NoteMap& notes, ObjectId id) {
    const auto found = notes.find(id);
    return found == notes.end() ? nullptr : &found->second;
}

bool set_contains(const studio::IdSet& set, ObjectId id) { return set.contains(id); }

void preview_pitch(ObjectId track, std::int32_t semitone, views::Actions& actions) {
    if (semitone < 0) return;  // no live note has a negative pitch
    // The pitch goes out in cents: semitone 60 becomes 6000.
    actions.push_back(studio::Action{studio::Action::Note{
        studio::NoteEvent::preview(static_cast<std::uint32_t>(semitone) * 100, 0.8f, track)}});
}

}  // namespace morvalet::note_editor
