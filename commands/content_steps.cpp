/*
 * Implements the shared content helpers. Lookups turn a missing content or a recording into the
 * matching error. The range checks combine per-field rules into one yes or no. The chained assign
 * reads back through the edit's own operations before falling back to the song. The arithmetic
 * wrappers turn an empty result from the checked rational helpers into the error the caller chose.
 */
#include "commands/content_steps.hpp"

#include <cmath>

#include "commands/shared_steps.hpp"
#include "commands/storable_values.hpp"
#include "model/project.hpp"

namespace morvalet::command {

base::Result<const model::NoteMap*, EditError> notes_of(const model::ProjectRecord& project,
                                                        ObjectId content) {
    auto const* record = model::find_content(project, content);
    if (!record) return base::fail(EditError::missing(content));
    auto const* notes = record->notes();
    if (!notes) return base::fail(EditError::not_notes(content));
    return notes;
}

bool note_fits(units::Rational start, units::Rational length, std::int64_t pitch,
               std::uint8_t velocity) {
    return !is_negative(start) && is_positive(length) && pitch >= 0 && pitch <= 12700 &&
           velocity >= 1 && velocity <= 127;
}

bool recording_fits(const model::AudioReferenceRecord& recording) {
    return recording.offset >= 0 && std::isfinite(recording.gain) &&
           recording.following <= model::AudioFollowing::repitched &&
           (!recording.tempo || storable_tempo(*recording.tempo)) &&
           recording.transposition >= -24 && recording.transposition <= 24;
}

bool content_fits(const model::ContentRecord& content) {
    if (auto const* recording = content.audio()) return recording_fits(*recording);
    // A content that is not a recording is read as a note map. Each note must also carry the id it
    // is stored under.
    for (auto const& [id, note] : *content.notes())
        if (note.id != id || !note_fits(note.start, note.length, note.pitch, note.velocity))
            return false;
    return true;
}

EditOutcome assign_in_edit(EditContext& context, const Field& field, FieldValue value) {
    // Scans the edit's operations newest first, so the value changed from is the one the latest
    // assign of this field left.
    for (auto op = context.operations.rbegin(); op != context.operations.rend(); ++op) {
        auto const* earlier = std::get_if<operation::Assign>(&*op);
        if (!earlier || earlier->field != field) continue;
        auto stored = storable_value(std::move(value));
        if (!stored) return base::fail(EditError::out_of_range());
        // Example: an earlier assign took the field from 1 to 2. Asking for 3 records 2 to 3;
        // asking for 2 records nothing.
        if (field_values_equal(earlier->to, *stored)) return {};
        auto from = earlier->to;
        context.operations.emplace_back(
            operation::Assign{field, std::move(from), std::move(*stored)});
        return {};
    }
    // With no earlier assign of this field in the edit, assign_if_changed decides against the song
    // itself.
    return assign_if_changed(context, field, std::move(value));
}

base::Result<units::Rational, EditError> add_or(units::Rational a, units::Rational b,
                                                EditError error) {
    // A checked operation that does not fit gives no value, which becomes the caller's chosen
    // error.
    auto const sum = rational::checked_add(a, b);
    if (!sum) return base::fail(error);
    return *sum;
}

base::Result<units::Rational, EditError> sub_or(units::Rational a, units::Rational b,
                                                EditError error) {
    auto const difference = rational::checked_sub(a, b);
    if (!difference) return base::fail(error);
    return *difference;
}

base::Result<units::Rational, EditError> mul_or(units::Rational a, units::Rational b,
                                                EditError error) {
    auto const product = rational::checked_mul(a, b);
    if (!product) return base::fail(error);
    return *product;
}

}  // namespace morvalet::command
