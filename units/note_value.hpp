#pragma once
// Note values of time signatures and note-value lengths.
#include <cstdint>
#include <optional>
#include <string_view>

#include "units/rational.hpp"

namespace morvalet::units {

enum class NoteValue : std::uint8_t { half, quarter, eighth, sixteenth };

// The stored names, by ordinal.
inline constexpr std::string_view note_value_names[] = {"half", "quarter", "eighth", "sixteenth"};

// The divisor of the whole note: 2, 4, 8 or 16.
constexpr std::uint64_t note_value_divisor(NoteValue value) {
    return std::uint64_t{2} << static_cast<std::uint8_t>(value);
}

std::optional<NoteValue> note_value_from_ordinal(std::uint8_t ordinal);

// The note value whose divisor is `divisor` (2, 4, 8 or 16); none for others.
std::optional<NoteValue> note_value_from_divisor(std::uint64_t divisor);

}  // namespace morvalet::units

namespace morvalet::rational {

// `count` notes of `value`, in beats: one note of divisor d lasts 4/d beats.
units::Rational note_values_length(units::NoteValue value, std::uint8_t count);

}  // namespace morvalet::rational
