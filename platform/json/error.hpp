#pragma once
// The one failure of the JSON engine: a one-line text and, when known, the
// place in the stored text where reading had got to. Record readers build
// their rule failures with the same type, so every reading failure of a
// stored object looks alike.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace morvalet::platform::json {

struct Position {
    std::size_t line = 1;    // counted from 1
    std::size_t column = 0;  // bytes from the start of the line, up to and including the byte at fault

    friend bool operator==(const Position&, const Position&) = default;
};

struct ReadError {
    std::string text;
    std::optional<Position> position;

    friend bool operator==(const ReadError&, const ReadError&) = default;
};

// "{text} at line {line} column {column}", or the text alone without a position.
std::string describe(const ReadError& error);

template <class T>
using Result = base::Result<T, ReadError>;
using Status = base::Status<ReadError>;

// The failure texts shared by the engine and the record readers built on it.
// `found` values come from the `found_*` helpers below.

// "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string name_list(std::span<const std::string_view> names);

std::string invalid_type_text(std::string_view found, std::string_view expected);
std::string invalid_value_text(std::string_view found, std::string_view expected);
// "invalid length {count}, expected {length_text}".
std::string invalid_length_text(std::size_t count, std::string_view length_text);
std::string missing_field_text(std::string_view name);
std::string duplicate_field_text(std::string_view name);
std::string unknown_field_text(std::string_view name, std::span<const std::string_view> names);
std::string unknown_variant_text(std::string_view name, std::span<const std::string_view> names);

// "{expected} with {count} elements", or "... with 1 element".
std::string length_text(std::string_view expected, std::size_t count);

// How a value found in the text is named in "invalid type" and "invalid
// value" failures.
inline constexpr std::string_view found_null = "null";
inline constexpr std::string_view found_sequence = "sequence";
inline constexpr std::string_view found_map = "map";
inline constexpr std::string_view found_unit_variant = "unit variant";
std::string found_boolean(bool value);
std::string found_integer(std::string_view digits);  // "integer `300`"
std::string found_float(double value);               // "floating point `1.5`"
std::string found_string(std::string_view text);     // string "text", quotes and controls escaped

// The texts of malformed JSON.
namespace text {
inline constexpr std::string_view eof_in_list = "EOF while parsing a list";
inline constexpr std::string_view eof_in_object = "EOF while parsing an object";
inline constexpr std::string_view eof_in_string = "EOF while parsing a string";
inline constexpr std::string_view eof_in_value = "EOF while parsing a value";
inline constexpr std::string_view expected_colon = "expected `:`";
inline constexpr std::string_view expected_list_comma_or_end = "expected `,` or `]`";
inline constexpr std::string_view expected_object_comma_or_end = "expected `,` or `}`";
inline constexpr std::string_view expected_ident = "expected ident";
inline constexpr std::string_view expected_value = "expected value";
inline constexpr std::string_view key_must_be_a_string = "key must be a string";
inline constexpr std::string_view invalid_escape = "invalid escape";
inline constexpr std::string_view invalid_number = "invalid number";
inline constexpr std::string_view number_out_of_range = "number out of range";
inline constexpr std::string_view invalid_code_point = "invalid unicode code point";
inline constexpr std::string_view control_character =
    "control character (\\u0000-\\u001F) found while parsing a string";
inline constexpr std::string_view lone_leading_surrogate = "lone leading surrogate in hex escape";
inline constexpr std::string_view unexpected_end_of_hex_escape = "unexpected end of hex escape";
inline constexpr std::string_view trailing_comma = "trailing comma";
inline constexpr std::string_view trailing_characters = "trailing characters";
inline constexpr std::string_view recursion_limit = "recursion limit exceeded";
}  // namespace text

}  // namespace morvalet::platform::json
