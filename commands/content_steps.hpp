#pragma once
// Steps the clip, note and recording kinds share: finding a notes content,
// the rule a new note keeps, and exact time arithmetic that refuses instead
// of wrapping.
#include <cstdint>

#include "base/result.hpp"
#include "commands/edit_context.hpp"
#include "commands/field_value.hpp"
#include "model/records.hpp"

namespace morvalet::command {

// The notes of `content`: Missing(content) when it is gone, NotNotes(content)
// when it is a recording.
base::Result<const model::NoteMap*, EditError> notes_of(const model::ProjectRecord& project,
                                                        ObjectId content);

// A note a command puts in the song starts at 0 or later, has a length, and
// keeps a pitch and a velocity the stored song can hold (0 to 12700 cents,
// velocity 1 to 127).
bool note_fits(units::Rational start, units::Rational length, std::int64_t pitch,
               std::uint8_t velocity);

// A recording a command puts in the song is used from its first frame or
// later, at a finite gain, with a following mode, own tempo and
// transposition the stored song can hold.
bool recording_fits(const model::AudioReferenceRecord& recording);

// A content copied in from outside the song (the clipboard) holds only notes
// and a recording that fit.
bool content_fits(const model::ContentRecord& content);

// The assign step for edits that may change one field more than once (a note
// or clip listed twice): the value it changes from is the one an earlier
// assign of this edit left, so each recorded assign undoes exactly, and an
// assign that changes nothing more is left out.
EditOutcome assign_in_edit(EditContext& context, const Field& field, FieldValue value);

// Exact sums and differences, refused with `error` when they do not fit.
base::Result<units::Rational, EditError> add_or(units::Rational a, units::Rational b,
                                                EditError error);
base::Result<units::Rational, EditError> sub_or(units::Rational a, units::Rational b,
                                                EditError error);
base::Result<units::Rational, EditError> mul_or(units::Rational a, units::Rational b,
                                                EditError error);

inline bool is_negative(units::Rational value) { return value.numerator() < 0; }
inline bool is_positive(units::Rational value) { return value.numerator() > 0; }

}  // namespace morvalet::command
