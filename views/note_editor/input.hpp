#pragma once
// What lies under a point of the piano roll, and the small computations the
// note editor's drags share.
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "commands/edit_command.hpp"
#include "model/records.hpp"
#include "views/interface/view.hpp"
#include "views/note_editor/layout.hpp"
#include "views/note_editor/view.hpp"
#include "views/view_model/selection.hpp"

namespace morvalet::note_editor {

struct NoteHit {
    struct Key {
        std::int32_t pitch = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Note {
        ObjectId note;
        bool at_end = false;  // in the note's last min(width / 3, 5) px
        friend bool operator==(const Note&, const Note&) = default;
    };
    struct Empty {
        std::int32_t pitch = 0;
        friend bool operator==(const Empty&, const Empty&) = default;
    };
    struct VelocityBar {
        ObjectId note;
        friend bool operator==(const VelocityBar&, const VelocityBar&) = default;
    };
    struct VelocityLane {
        friend bool operator==(const VelocityLane&, const VelocityLane&) = default;
    };
    struct Ruler {
        friend bool operator==(const Ruler&, const Ruler&) = default;
    };
    struct Nothing {
        friend bool operator==(const Nothing&, const Nothing&) = default;
    };
    std::variant<Key, Note, Empty, VelocityBar, VelocityLane, Ruler, Nothing> value;
    friend bool operator==(const NoteHit&, const NoteHit&) = default;
};

// A note's box in the notes area: its row less a pixel at top and bottom,
// at least 2 px wide.
struct NoteBox {
    float x0 = 0;
    float x1 = 0;  // where its end lies, before the 1 px gap
    float width = 0;
    float top = 0;
};
NoteBox note_box(const model::NoteRecord& note, const Rect& notes, float pixels_per_beat, float scroll_x,
                 float scroll_y, double origin);

// `origin` is the clip's origin in song beats (start less content offset).
NoteHit hit_test(const PianoRollLayout& layout, float pixels_per_beat, float scroll_x, float scroll_y, double origin,
                 const model::NoteMap& notes, Point point);

// The pitch of the key column under y; with piano keys the right 40 % of a
// black key's row is the white key beside it, by the half of the row.
std::optional<std::int32_t> key_at(const Rect& notes, float scroll_y, float y, bool black_key_rule);

// round(beats × 960) / 960; none when that is not finite or beyond 10^15.
std::optional<units::Rational> beats_to_rational(double beats);

// Snapped to whole steps of `step` (round) when given, else to 1/960 beat.
std::optional<units::Rational> snap_beats(double beats, std::optional<units::Rational> step);

std::vector<command::edit::NoteVelocity> note_velocities(const std::vector<ObjectId>& ids,
                                                         const model::NoteMap& notes);
std::optional<std::vector<command::edit::NoteMove>> moved_notes(const std::vector<DraggedNote>& notes,
                                                                units::Rational delta, std::int32_t semitone_delta);
std::optional<std::vector<command::edit::NoteLength>> resized_lengths(
    const std::vector<command::edit::NoteLength>& notes, units::Rational delta);
std::optional<units::Rational> earliest_start(const std::vector<DraggedNote>& notes);

const model::NoteRecord* find_note(const model::NoteMap& notes, ObjectId id);
bool set_contains(const studio::IdSet& set, ObjectId id);

struct OpenNotes;

// A press on a note: Shift toggles it in the selection; a press on a note
// already selected keeps the selection (and selects the note alone at a
// release without a drag); any other selects it alone. Then a press in the
// note's last pixels starts resizing the selected notes, elsewhere moving
// them, with the pressed note sounding.
void press_note(NoteEditorView& view, const model::ProjectRecord& song, const studio::Selection& selection,
                const views::PointerEvent& event, ObjectId note, bool at_end, const OpenNotes& open,
                views::Actions& actions);

// A double press on the empty notes area: a note at the grid cell under
// the point (on 1/960 beat when `free`), as long as the last resized note,
// else one grid step, else a beat.
void draw_note(NoteEditorView& view, const model::ProjectRecord& song, const studio::Selection& selection, bool free,
               const OpenNotes& open, Point point, float notes_x, std::int32_t semitone, views::Actions& actions);

// Selects the notes the marquee's band covers, with its base set.
void update_marquee(NoteEditorView& view, const model::ProjectRecord& song, const studio::Selection& selection,
                    Rect rect, views::Actions& actions);

// A live preview of the semitone on the track: 0.3 s at velocity 0.8.
void preview_pitch(ObjectId track, std::int32_t semitone, views::Actions& actions);

}  // namespace morvalet::note_editor
