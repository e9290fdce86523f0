/*
 * Maps ordinals and whole-note divisors back to NoteValue, and turns a count of one note value
 * into an exact length in beats through rational::from_parts.
 */
#include "units/note_value.hpp"

namespace morvalet::units {

std::optional<NoteValue> note_value_from_ordinal(std::uint8_t ordinal) {
    // Ordinals 0 to 3 are the four enumerators; 4 and above give none.
    if (ordinal > static_cast<std::uint8_t>(NoteValue::sixteenth)) return std::nullopt;
    return static_cast<NoteValue>(ordinal);
}

std::optional<NoteValue> note_value_from_divisor(std::uint64_t divisor) {
    for (const NoteValue value : {NoteValue::half, NoteValue::quarter, NoteValue::eighth, NoteValue::sixteenth})
        if (note_value_divisor(value) == divisor) return value;
    return std::nullopt;
}

}  // namespace morvalet::units

namespace morvalet::rational {

units::Rational note_values_length(units::NoteValue value, std::uint8_t count) {
    if (count == 0) return units::Rational();
    // 4/d for d in 2, 4, 8, 16 is 2, 1, 1/2 or 1/4; times a byte always fits.
    const std::uint64_t divisor = units::note_value_divisor(value);
    // Example: three eighths give 12/8, which from_parts reduces to 3/2; the numerator is at most
    // 4·255 = 1020.
    const auto result = rational::from_parts({static_cast<std::int64_t>(4 * count), divisor});
    return *result;
}

}  // namespace morvalet::rational
